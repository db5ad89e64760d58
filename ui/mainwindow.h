#pragma once

#include "ui/accessibility.h"
#include "window/controls.h"
#include "window/frmmain.h"
#include "window/useractions.h"
#include "window/window.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <optional>

namespace tovik::ui {

// The calculator window on screen, a passive view of frmMain: one widget per
// control of the control table (built by createControl), each mirroring its
// control's state as the model announces changes, and each forwarding what a
// person does to the model's user actions. It keeps no state of the
// calculator and computes nothing; what its keys mean and where a label
// grows are decided in keys.h and legibility.h.
class MainWindow : public QWidget {
  Q_OBJECT

public:
  explicit MainWindow(frmMain& form, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The widget that shows a control; the window itself for frmMain.
  QWidget* widget(Id id) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void connectActions(const ControlRow& row);
  void arrangeTabOrder();
  void applyColours();

  void mirror(Id id, Property property);
  void mirrorText(Id id);
  void fitLabel(Id id);
  void mirrorValue(Id id);
  void keepOptionStop(Id id);
  void mirrorEnabled(Id id);
  void mirrorList(Id id);
  void mirrorPicture(Id id);
  void showModelInInputs();

  void typed(Id id, const QString& text);
  void focusMoved(QWidget* now);
  void stepOption(Id from, bool forward);
  void stepList(Id combo, Arrow arrow);
  std::optional<Id> controlOf(const QObject* object) const;

  frmMain& form_;
  Subscription modelChanges_;
  ControlWidgets widgets_{};
};

} // namespace tovik::ui
