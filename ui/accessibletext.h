#pragma once

// What a screen reader reads of a text box (every QLineEdit, the combo box's
// text field included): its whole text, and the character, word or line
// around any offset, the end of the text too. Qt's own interface for line
// edits never returns from a word asked for at the end of the text, which
// screen readers ask for whenever the cursor stands there.
namespace tovik::ui {

// Puts the interface in place of Qt's for every QLineEdit from now on. Needs
// the QApplication; costs nothing until assistive technology first asks about
// a box; calling it again does nothing.
void installTextInterface();

} // namespace tovik::ui
