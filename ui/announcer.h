#pragma once

#include "ui/mainwindow.h"
#include "window/controls.h"
#include "window/window.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>

// Tells a screen reader what the window answers away from the focus: the
// result, with its caption and unit ("Average Video Bit Rate 1392 KBits/s"),
// or the problems that stand, each apart. A screen reader reads only the
// focused control's changes by itself, and the focus stays in the input that
// was committed, or moves on with Tab.
//
// Enter in an input, and Restore defaults, are always answered; leaving a
// box, a pick from the list, a check box or a mode switch only when what the
// window shows changed. A problem in the values the window opens with is told
// once the window is active and its focused box presented.
namespace tovik::ui {

class Announcer : public QObject {
public:
  // Speaks through short-lived children of `window`, which a screen reader
  // finds among the window's children never. Created after the window's
  // logic has loaded the model.
  Announcer(const Window& model, MainWindow& window);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void changed(Id id, Property property);
  // Announces once the action under way is done.
  void schedule();
  void announce();
  // What the window answers now, in the pieces a listener hears apart.
  QStringList answer() const;

  const Window& model_;
  MainWindow& window_;
  Subscription modelChanges_;
  // The answer last heard (or shown at start), so that a change is told.
  QStringList heard_;
  bool pending_ = false;
  // Set by Enter and Restore defaults: answered even when nothing changed.
  bool asked_ = false;
  // Said before the answer (what Restore defaults did).
  QString lead_;
  // The window opened with a problem, not yet told.
  bool startProblem_ = false;
  // Restore defaults was pressed, and changed an input since.
  bool restoring_ = false;
  bool restoredChange_ = false;
};

// Puts in place the accessible interfaces of the window and its notices: a
// screen reader walking the window finds its controls, never a notice, and
// hears a notice as a notification. Called before the window is made, so
// that no interface of Qt's is taken for it first; calling it again does
// nothing.
void installAnnouncerInterfaces();

} // namespace tovik::ui
