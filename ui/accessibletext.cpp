#include "ui/accessibletext.h"

#include "ui/screenplace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <vector>

namespace tovik::ui {

namespace {

struct Piece {
  QString text;
  int start = 0;
  int end = 0;
};

enum class Side { Before, At, After };

// Where the pieces of `text` begin, from 0, and its length last: characters;
// words, each with the blanks after it (and any blanks before the first word
// as a piece of their own); else the whole text as one line.
std::vector<int> pieceBounds(const QString& text, QAccessible::TextBoundaryType boundary) {
  const int length = static_cast<int>(text.size());
  std::vector<int> bounds{0};
  if (length == 0) {
    return bounds;
  }
  const bool characters = boundary == QAccessible::CharBoundary;
  if (characters || boundary == QAccessible::WordBoundary) {
    QTextBoundaryFinder finder(characters ? QTextBoundaryFinder::Grapheme : QTextBoundaryFinder::Word, text);
    // The finder moves strictly forward and answers -1 past the end, so this
    // ends at the latest after `length` steps.
    for (auto at = finder.toNextBoundary(); at > bounds.back() && at < length; at = finder.toNextBoundary()) {
      if (characters || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) {
        bounds.push_back(static_cast<int>(at));
      }
    }
  }
  bounds.push_back(length);
  return bounds;
}

Piece pieceOf(const QString& text, int offset, QAccessible::TextBoundaryType boundary, Side side) {
  const int length = static_cast<int>(text.size());
  offset = std::clamp(offset, 0, length);
  if (boundary == QAccessible::NoBoundary) {
    return {text, 0, length};
  }
  const std::vector<int> bounds = pieceBounds(text, boundary);
  const auto pieces = static_cast<int>(bounds.size()) - 1;
  // The piece the offset stands in. At the end that is none for a character
  // (the cursor stands after the last one) and the last piece for the others,
  // which a screen reader reads when the cursor is moved to the end.
  int at = static_cast<int>(
               std::distance(bounds.begin(), std::upper_bound(bounds.begin(), bounds.end(), offset))) -
           1;
  if (offset == length && boundary != QAccessible::CharBoundary) {
    at = pieces - 1;
  }
  const int wanted = at + (side == Side::After ? 1 : 0) - (side == Side::Before ? 1 : 0);
  // Nothing before the first piece or after the last: an empty piece at the
  // start or the end.
  if (wanted < 0) {
    return {QString(), 0, 0};
  }
  if (wanted >= pieces) {
    return {QString(), length, length};
  }
  const int start = bounds[static_cast<std::size_t>(wanted)];
  const int end = bounds[static_cast<std::size_t>(wanted) + 1];
  return {text.mid(start, end - start), start, end};
}

// A piece of `text` as a text interface answers it; -2 stands for the
// cursor's offset.
QString answerPiece(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType boundary,
                    Side side, int* startOffset, int* endOffset) {
  const Piece piece = pieceOf(text, offset == -2 ? cursor : offset, boundary, side);
  *startOffset = piece.start;
  *endOffset = piece.end;
  return piece.text;
}

// Text from `startOffset` to `endOffset`, where an end of -1 stands for the
// end of the text.
QString textBetween(const QString& text, int startOffset, int endOffset) {
  if (endOffset == -1) {
    endOffset = static_cast<int>(text.size());
  }
  if (startOffset > endOffset) {
    return {};
  }
  return text.mid(startOffset, endOffset - startOffset);
}

// Qt's line-edit interface but for the pieces of text, and with every edit
// made through the box's own functions, so that the box tells of the change
// (textChanged) as it does for a person's keys.
class AccessibleLineEdit : public PlacedAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
  explicit AccessibleLineEdit(QLineEdit* edit) : PlacedAccessibleWidget(edit, QAccessible::EditableText) {}

  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value && spoken()) {
      return edit()->text();
    }
    return QAccessibleWidget::text(kind);
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) {
      QAccessibleWidget::setText(kind, text);
      return;
    }
    if (acceptable(text)) {
      edit()->setText(text);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.passwordEdit = !spoken();
    state.selectableText = true;
    return state;
  }

  // Text
  // An end of -1 stands for the end of the text.
  QString text(int startOffset, int endOffset) const override {
    return spoken() ? textBetween(edit()->text(), startOffset, endOffset) : QString();
  }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    return answer(offset, boundary, Side::Before, startOffset, endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    return answer(offset, boundary, Side::At, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    return answer(offset, boundary, Side::After, startOffset, endOffset);
  }

  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && edit()->hasSelectedText()) {
      *startOffset = edit()->selectionStart();
      *endOffset = edit()->selectionEnd();
    }
  }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) {
      edit()->deselect();
    }
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) {
      edit()->setSelection(startOffset, endOffset - startOffset);
    }
  }

  // Measured from the cursor's rectangle, which the box places after its own
  // margins, alignment and scrolling. The offset after the last character
  // (the only one of an empty box) is the cursor standing there, as wide as
  // the style draws it, so a magnifier that follows the cursor stays on the
  // box. A hidden box has no place.
  QRect characterRect(int offset) const override {
    const QString shown = edit()->displayText();
    if (offset < 0 || offset > shown.size() || !edit()->isVisible()) {
      return {};
    }
    const QFontMetrics metrics = edit()->fontMetrics();
    // Qt's cursor rectangle is the area repainted around the cursor, which
    // stands in its middle.
    const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = cursor.left() + cursor.width() / 2 + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
    const int width =
        offset < shown.size()
            ? metrics.horizontalAdvance(shown.mid(offset, 1))
            : std::max(1, edit()->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, edit()));
    // The box's own height holds the character where the cursor stands taller.
    const int top = std::max(0, cursor.top());
    const int bottom = std::min(edit()->height(), cursor.top() + cursor.height());
    return screenRect({edit()->mapToGlobal(QPoint(x, top)), QSize(width, std::max(1, bottom - top))},
                      *edit());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(fromScreen(point, *edit())));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = std::max(offset, characterCount());
    return {};
  }

  // Editable text
  void deleteText(int startOffset, int endOffset) override {
    edit()->setSelection(startOffset, endOffset - startOffset);
    edit()->del();
  }
  void insertText(int offset, const QString& text) override {
    edit()->setCursorPosition(offset);
    edit()->insert(text);
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    edit()->setSelection(startOffset, endOffset - startOffset);
    edit()->insert(text);
  }

private:
  // A password box shows none of its text to anyone.
  bool spoken() const { return edit()->echoMode() == QLineEdit::Normal; }

  bool acceptable(QString text) const {
    const QValidator* validator = edit()->validator();
    int position = 0;
    return validator == nullptr || validator->validate(text, position) == QValidator::Acceptable;
  }

  QString answer(int offset, QAccessible::TextBoundaryType boundary, Side side, int* startOffset,
                 int* endOffset) const {
    if (!spoken()) {
      *startOffset = *endOffset = -1;
      return {};
    }
    return answerPiece(edit()->text(), cursorPosition(), offset, boundary, side, startOffset, endOffset);
  }
};

} // namespace

QAccessibleInterface* lineEditInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("QLineEdit")) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
      return new AccessibleLineEdit(edit);
    }
  }
  return nullptr;
}

void ShownTextInterface::selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
}
int ShownTextInterface::selectionCount() const {
  return 0;
}
void ShownTextInterface::addSelection(int /*startOffset*/, int /*endOffset*/) {}
void ShownTextInterface::removeSelection(int /*selectionIndex*/) {}
void ShownTextInterface::setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) {}
int ShownTextInterface::cursorPosition() const {
  return 0;
}
void ShownTextInterface::setCursorPosition(int /*position*/) {}

QString ShownTextInterface::text(int startOffset, int endOffset) const {
  return textBetween(shownText(), startOffset, endOffset);
}

QString ShownTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* startOffset, int* endOffset) const {
  return answerPiece(shownText(), 0, offset, boundary, Side::Before, startOffset, endOffset);
}

QString ShownTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* startOffset, int* endOffset) const {
  return answerPiece(shownText(), 0, offset, boundary, Side::After, startOffset, endOffset);
}

QString ShownTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                         int* endOffset) const {
  return answerPiece(shownText(), 0, offset, boundary, Side::At, startOffset, endOffset);
}

int ShownTextInterface::characterCount() const {
  return static_cast<int>(shownText().size());
}
QRect ShownTextInterface::characterRect(int /*offset*/) const {
  return {};
}
int ShownTextInterface::offsetAtPoint(const QPoint& /*point*/) const {
  return -1;
}
void ShownTextInterface::scrollToSubstring(int /*startIndex*/, int /*endIndex*/) {}

QString ShownTextInterface::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = std::max(offset, characterCount());
  return {};
}

} // namespace tovik::ui
