// What a key means to the window, decided without a widget.
#include "ui/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using tovik::Arrow;
using namespace tovik::ui;

namespace {

// classicKey turns a Qt key and its modifiers into a code and a shift value. The rows show shift
// as bits, with Shift 1, Control 2 and Alt 4, so all three together give 7; the keypad modifier
// adds nothing. Keys that have no code, such as arrows, function keys and letters beyond ASCII,
// give 0.
TEST(ClassicKey, KeyCodeAndShiftStateOfTheKeyDownEvent) {
  struct Row {
    std::string name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
    int shift;
  };
  // Return and keypad Enter both give 13. Shift+Tab arrives as Backtab, yet it still yields Tab's
  // 9, with Shift set.
  const Row rows[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, 'A', 0},
      {"shifted letter", Qt::Key_A, Qt::ShiftModifier, 'A', 1},
      {"digit with control", Qt::Key_1, Qt::ControlModifier, '1', 2},
      {"all three shift keys", Qt::Key_Period, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, '.',
       7},
      {"Return", Qt::Key_Return, Qt::NoModifier, 13, 0},
      // The keypad is no shift key.
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
      {"keypad digit", Qt::Key_5, Qt::KeypadModifier, '5', 0},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 8, 0},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, 9, 0},
      {"shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 9, 1},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, 27, 0},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, 46, 0},
      {"arrow key", Qt::Key_Down, Qt::NoModifier, 0, 0},
      {"function key", Qt::Key_F1, Qt::NoModifier, 0, 0},
      {"letter beyond ASCII", Qt::Key_Eacute, Qt::NoModifier, 0, 0},
  };
  // SCOPED_TRACE tags any failure with the row's name, since every row runs inside this one test.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ClassicKey key = classicKey(row.key, row.modifiers);
    EXPECT_EQ(key.code, row.code);
    EXPECT_EQ(key.shift, row.shift);
  }
}

// For a combo box, Up and Page Up step one way and Down and Page Down the other, and Shift or the
// keypad modifier is ignored. Alt or Control combinations, and every other key, give no step.
TEST(ArrowStep, KeysThatStepAClosedListAndThoseThatDoNot) {
  struct Row {
    std::string name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Arrow> step;
  };
  const Row rows[] = {
      {"Up", Qt::Key_Up, Qt::NoModifier, Arrow::Up},
      {"Down", Qt::Key_Down, Qt::NoModifier, Arrow::Down},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, Arrow::Up},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, Arrow::Down},
      {"shift+Down", Qt::Key_Down, Qt::ShiftModifier, Arrow::Down},
      {"keypad Up", Qt::Key_Up, Qt::KeypadModifier, Arrow::Up},
      // Opens the list instead.
      {"alt+Down", Qt::Key_Down, Qt::AltModifier, std::nullopt},
      // The text field's own.
      {"control+Up", Qt::Key_Up, Qt::ControlModifier, std::nullopt},
      {"control+Down", Qt::Key_Down, Qt::ControlModifier, std::nullopt},
      {"Home", Qt::Key_Home, Qt::NoModifier, std::nullopt},
      {"End", Qt::Key_End, Qt::NoModifier, std::nullopt},
      {"Right", Qt::Key_Right, Qt::NoModifier, std::nullopt},
      {"Return", Qt::Key_Return, Qt::NoModifier, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(arrowStep(tovik::Kind::ComboBox, row.key, row.modifiers), row.step);
  }
}

} // namespace
