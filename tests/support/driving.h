#pragma once

#include "window/controls.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// A person's hands on the calculator window's widgets, each found through its
// control's Id: the window's own widget(Id), as the control table declares it.
namespace tovik::testing {

// The control the table names so; ends the program when it names none.
Id idNamed(const QString& name);

// The control's name in the table, for messages.
QString nameOf(Id id);

// The widget that shows the control `id` in the calculator window (a
// ui::MainWindow; the window itself for frmMain).
QWidget* widgetOf(QWidget& window, Id id);

// That widget as a W; ends the program when `window` is no calculator window
// or the widget is no W, since every test after that would say nothing.
template <class W = QWidget> W* control(QWidget& window, Id id) {
  W* const found = qobject_cast<W*>(widgetOf(window, id));
  if (found == nullptr) {
    qFatal("the window shows %s on no widget of that class", qPrintable(nameOf(id)));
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

// Steps of a table, naming controls as the control table does: "txtSize=10"
// types 10 into txtSize and presses Enter, "optAudio" clicks optAudio,
// "optVideo:Right" clicks optVideo and presses the right arrow key on it.
void perform(QWidget& window, const QStringList& steps);

} // namespace tovik::testing
