#include "firstpaintquit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {
// A window that never paints must fail the run, not hang the script.
constexpr int watchdogMs = 20000;
constexpr int exitNoPaint = 3;
} // namespace

FirstPaintQuit::FirstPaintQuit(QWidget& window) {
  window.installEventFilter(this);
  watchdog_.setSingleShot(true);
  QObject::connect(&watchdog_, &QTimer::timeout, [] {
    std::fputs("firstpaint: the window did not paint\n", stderr);
    QCoreApplication::exit(exitNoPaint);
  });
  watchdog_.start(watchdogMs);
}

bool FirstPaintQuit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && !painted_) {
    painted_ = true;
    watchdog_.stop();
    // The window's children paint and the backing store is flushed to the
    // screen in the same pass as this event; a zero timer runs only after that.
    // exit() rather than quit(): quit() first closes the windows, and close
    // handling is not part of start-up.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  }
  return QObject::eventFilter(watched, event);
}
