#pragma once

#include "platform/qt/qtlauncher.h"
#include "platform/qt/qtmessageboxes.h"
#include "platform/settingsstore.h"
#include "ui/mainwindow.h"
#include "window/frmmain.h"

#include <memory>

namespace tovik::app {

// The whole program but its event loop: the platform services, the window's
// logic and its view, loaded and ready to be shown. Needs a QApplication.
class Calculator {
public:
  Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;
  ~Calculator();

  ui::MainWindow& window() { return *window_; }

private:
  std::unique_ptr<SettingsStore> store_;
  QtMessageBoxes boxes_;
  QtLauncher launcher_;
  frmMain form_;
  std::unique_ptr<ui::MainWindow> window_;
};

} // namespace tovik::app
