#include "ui/keys.h"

#include "window/frmmain.h"

namespace tovik::ui {

namespace {

int keyCode(int key) {
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return frmMain::keyEnter;
  case Qt::Key_Backspace:
    return 8;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return 9;
  case Qt::Key_Escape:
    return 27;
  case Qt::Key_Delete:
    return 46;
  default:
    return key >= 0 && key < 0x80 ? key : 0;
  }
}

int shiftState(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

ClassicKey classicKey(int key, Qt::KeyboardModifiers modifiers) {
  return {keyCode(key), shiftState(modifiers)};
}

std::optional<Arrow> arrowStep(Kind kind, int key, Qt::KeyboardModifiers modifiers) {
  if (kind == Kind::OptionButton) {
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down:
      return Arrow::Down;
    case Qt::Key_Left:
    case Qt::Key_Up:
      return Arrow::Up;
    default:
      return std::nullopt;
    }
  }
  const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
  if (kind != Kind::ComboBox || (arrow && modifiers.testFlag(Qt::ControlModifier)) ||
      (key == Qt::Key_Down && modifiers.testFlag(Qt::AltModifier))) {
    return std::nullopt;
  }
  switch (key) {
  case Qt::Key_Up:
  case Qt::Key_PageUp:
    return Arrow::Up;
  case Qt::Key_Down:
  case Qt::Key_PageDown:
    return Arrow::Down;
  default:
    return std::nullopt;
  }
}

bool pressesButton(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace tovik::ui
