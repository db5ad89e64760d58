#pragma once

#include "ui/controlwidgets.h"
#include "window/controls.h"
#include "window/useractions.h"
#include "window/window.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

#include <memory>

// Keeps one control's widget and the model in step, one kind of binder for
// each kind of control. A binder mirrors each property the model announces
// onto its widget, and forwards every change of the widget that it did not
// make itself (a person's keys, mouse, paste, undo or drop; an assistive
// tool's text edits and actions) to the model's user actions, then shows
// what the model kept. Binders are plain objects: the window's event filter
// hands each its widget's events.
namespace tovik::ui {

// What every binder works with: the model to show, the user actions to
// forward to, and the widgets of all controls (a label fits itself among its
// neighbours and names the inputs it captions).
struct View {
  const Window& model;
  UserActions& user;
  const ControlWidgets& widgets;
};

class Binder {
public:
  Binder(View view, Id id) : view_(view), id_(id) {}
  virtual ~Binder() = default;
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  // Shows one property of the control as the model holds it.
  virtual void mirror(Property property);
  // An event on the widget; true when it ends here.
  virtual bool filter(QEvent& event);

protected:
  QWidget* widget() const { return widgetOf(id_); }
  QWidget* widgetOf(Id id) const { return view_.widgets[static_cast<std::size_t>(id)]; }
  // The window: the context of every connection, so that it can cut them all.
  QWidget* window() const { return widget()->window(); }
  const Control& model() const { return view_.model[id_]; }
  UserActions& user() const { return view_.user; }

  // While the binder changes its widget itself: what the widget signals
  // meanwhile comes from the model and goes back to it no more.
  [[nodiscard]] QScopedValueRollback<bool> mirroringScope() {
    return QScopedValueRollback<bool>(mirroring_, true);
  }
  bool mirroring() const { return mirroring_; }
  // While the binder hands a change of the widget to the model: it shows the
  // model's answer afterwards, once.
  [[nodiscard]] QScopedValueRollback<bool> forwardingScope() {
    return QScopedValueRollback<bool>(forwarding_, true);
  }
  bool forwarding() const { return forwarding_; }

  View view_;
  Id id_;

private:
  bool mirroring_ = false;
  bool forwarding_ = false;
};

// The binder for a control, whose widget (and its container's) already exist.
std::unique_ptr<Binder> bind(View view, const ControlRow& row);

} // namespace tovik::ui
