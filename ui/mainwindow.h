#pragma once

#include "ui/controlwidgets.h"
#include "window/controls.h"
#include "window/useractions.h"
#include "window/window.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace tovik::ui {

class Binder;

// The calculator window on screen, a passive view of the model: one widget
// per control of the control table (built by createControl), each kept in
// step with the model by the binder for its kind, which forwards what a
// person does through the user actions. The window builds and wires them,
// orders the tabs and sets the colours; it keeps no state of the calculator
// and computes nothing.
class MainWindow : public QWidget {
  Q_OBJECT

public:
  MainWindow(const Window& model, UserActions& user, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The widget that shows a control; the window itself for frmMain.
  QWidget* widget(Id id) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  Binder& binder(Id id) const { return *binders_[static_cast<std::size_t>(id)]; }
  void arrangeTabOrder();
  void applyColours();
  void focusMoved(QWidget* now);
  std::optional<Id> controlOf(const QObject* object) const;

  const Window& model_;
  UserActions& user_;
  Subscription modelChanges_;
  ControlWidgets widgets_{};
  std::array<std::unique_ptr<Binder>, controlCount> binders_;
};

} // namespace tovik::ui
