/*
 * Turns Qt key codes and modifiers into the plain numbers that the model's key events use, through
 * a switch, a bit sum and a fixed lookup table, touching no widget and keeping no state.
 */
#include "ui/keys.h"

namespace tovik::ui {

namespace {

int keyCode(int key) {
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return keyEnter;
  case Qt::Key_Backspace:
    return keyBackspace;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return keyTab;
  case Qt::Key_Escape:
    return keyEscape;
  case Qt::Key_Delete:
    return keyDelete;
  default:
    // Any other key keeps its Qt code only below 0x80, where Qt's codes for printable keys equal
    // their ASCII codes: Qt::Key_A stays 0x41, while function keys give 0.
    return key >= 0 && key < 0x80 ? key : 0;
  }
}

int shiftState(Qt::KeyboardModifiers modifiers) {
  // Each modifier sets its own bit, so Shift with Ctrl gives 1 | 2 = 3; Meta is dropped.
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

ClassicKey classicKey(int key, Qt::KeyboardModifiers modifiers) {
  return {keyCode(key), shiftState(modifiers)};
}

std::optional<Arrow> arrowStep(Kind kind, int key, Qt::KeyboardModifiers modifiers) {
  struct StepKey {
    Kind kind;
    int key;
    Arrow arrow;
  };
  static constexpr StepKey stepKeys[] = {
      {Kind::OptionButton, Qt::Key_Right, Arrow::Down}, {Kind::OptionButton, Qt::Key_Down, Arrow::Down},
      {Kind::OptionButton, Qt::Key_Left, Arrow::Up},    {Kind::OptionButton, Qt::Key_Up, Arrow::Up},
      {Kind::ComboBox, Qt::Key_Down, Arrow::Down},      {Kind::ComboBox, Qt::Key_PageDown, Arrow::Down},
      {Kind::ComboBox, Qt::Key_Up, Arrow::Up},          {Kind::ComboBox, Qt::Key_PageUp, Arrow::Up},
  };
  if (kind == Kind::ComboBox) {
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    // Checked before the table, which matches on the key alone and would otherwise step on
    // Ctrl+Up, Ctrl+Down or Alt+Down.
    if ((arrow && modifiers.testFlag(Qt::ControlModifier)) ||
        (key == Qt::Key_Down && modifiers.testFlag(Qt::AltModifier))) {
      return std::nullopt;
    }
  }
  for (const StepKey& step : stepKeys) {
    if (step.kind == kind && step.key == key) {
      return step.arrow;
    }
  }
  return std::nullopt;
}

bool pressesButton(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace tovik::ui
