#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QPoint>
#include <QRect>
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

// The text interface of an object that shows a text nobody edits (a notice's
// line): the whole text and the same pieces a text box gives, at no place on
// screen and with no cursor.
class ShownTextInterface : public QAccessibleTextInterface {
public:
  virtual QString shownText() const = 0;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

} // namespace tovik::ui
