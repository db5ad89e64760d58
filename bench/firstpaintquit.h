#pragma once

#include <QObject>
#include <QTimer>

class QEvent;
class QWidget;

// Ends the event loop right after a window's first paint, so a run measures
// start-up up to a painted window and nothing after it. The program under
// measurement gets no hook: this watches its window from outside.
class FirstPaintQuit final : public QObject {
public:
  explicit FirstPaintQuit(QWidget& window);

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool painted_ = false;
  QTimer watchdog_;
};
