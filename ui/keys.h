#pragma once

#include "window/useractions.h"

#include <Qt>

#include <optional>

// What a key a person presses means to the window's controls: the classic key
// code and shift state that the model's key-down event carries, and the keys
// that step through an option group or a combo box's list. Pure: no widgets.
namespace tovik::ui {

// The key code and shift state (1 shift, 2 control, 4 alt) of a key-down event.
struct ClassicKey {
  int code;
  int shift;
};

// The character code for letters, digits and other printable keys, the usual
// codes for a few editing keys, 0 for the rest.
ClassicKey classicKey(int key, Qt::KeyboardModifiers modifiers);

// An arrow key in an option group steps forward (right, down) or back (left,
// up), all round.
std::optional<bool> optionStep(int key);

// A key that steps a combo box with its list closed to another entry of the
// list: Up and Page Up to the one before, Down and Page Down to the one after.
// Alt+Down opens the list and Ctrl with an arrow key belongs to the text
// field, so those step nothing.
std::optional<Arrow> listStep(int key, Qt::KeyboardModifiers modifiers);

// Return and keypad Enter, which press a push button as Space does.
bool pressesButton(int key);

} // namespace tovik::ui
