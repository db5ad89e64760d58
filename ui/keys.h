#pragma once

#include "window/controls.h"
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

// A key that steps a control (UserActions::step): in an option group Right
// and Down step to the next button, Left and Up to the one before; in a
// combo box with its list closed Up and Page Up step to the entry before,
// Down and Page Down to the one after, while Alt+Down opens the list and
// Ctrl with an arrow key belongs to the text field. Nothing for other kinds.
std::optional<Arrow> arrowStep(Kind kind, int key, Qt::KeyboardModifiers modifiers);

// Return and keypad Enter, which press a push button as Space does.
bool pressesButton(int key);

} // namespace tovik::ui
