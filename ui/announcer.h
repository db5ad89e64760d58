#pragma once

#include "window/controls.h"
#include "window/frmmain.h"
#include "window/window.h"

#include <QObject>
#include <QString>
#include <QWidget>

// Tells a screen reader what a person's action changed away from the focus:
// a new result, with its caption and unit ("Average Video Bit Rate 1392
// KBits/s"), and a detail line that now says something. A screen reader reads
// only the focused control's changes by itself, and the focus stays in the
// input that was committed. Created after the window is loaded, so the state
// it starts with is never announced.
namespace tovik::ui {

class Announcer : public QObject {
public:
  // Speaks through a child of `window`, made on the first announcement.
  Announcer(frmMain& form, QWidget& window);

private:
  void changed(Id id, Property property);
  void announce();
  QString resultPhrase() const;
  QString detail() const;

  const Window& model_;
  QWidget& window_;
  Subscription modelChanges_;
  // What was last heard of each, so that only a change is told.
  QString result_;
  QString detail_;
  bool pending_ = false;
  QWidget* notice_ = nullptr;
};

} // namespace tovik::ui
