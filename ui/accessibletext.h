#pragma once

#include <QAccessibleInterface>
#include <QObject>
#include <QString>

// What a screen reader reads of a text box (every QLineEdit, the combo box's
// text field included): its whole text, and the character, word or line
// around any offset, the end of the text too. Qt's own interface for line
// edits never returns from a word asked for at the end of the text, which
// screen readers ask for whenever the cursor stands there.
namespace tovik::ui {

// The interface of every QLineEdit, for the accessibility factory; null for
// any other object.
QAccessibleInterface* lineEditInterface(const QString& className, QObject* object);

} // namespace tovik::ui
