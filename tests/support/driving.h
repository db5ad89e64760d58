#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// A person's hands on a window's widgets, found by their controls' names.
namespace tovik::testing {

// The widget of `window` that shows the control `name`; ends the program
// when there is none, since every test after that would say nothing.
template <class W = QWidget> W* control(QWidget& window, const QString& name) {
  W* const found = window.findChild<W*>(name);
  if (found == nullptr) {
    qFatal("the window has no %s", qPrintable(name));
  }
  return found;
}

// Shows a window and waits until it holds the keyboard focus.
bool showAndWait(QWidget& window);

// A click of the left mouse button.
void click(QWidget* widget);

// Clicks into a box (a combo box's text field), selects what it holds and
// types over it, committing nothing.
void typeInto(QWidget* box, const QString& text);

// Steps of a table: "txtSize=10" types 10 into txtSize and presses Enter,
// "optAudio" clicks optAudio, "optVideo:Right" clicks optVideo and presses
// the right arrow key on it.
void perform(QWidget& window, const QStringList& steps);

} // namespace tovik::testing
