#include "window/useractions.h"

#include "core/numbers.h"
#include "core/utf8.h"

#include <algorithm>
#include <utility>

namespace tovik {

bool UserActions::takesUserEvents(Id id) const {
  for (Id c = id;; c = rowOf(c).container) {
    if (!window_[c].visible || !window_[c].enabled) {
      return false;
    }
    if (c == Id::frmMain) {
      return true;
    }
  }
}

void UserActions::type(Id box, std::string text) {
  const Kind kind = rowOf(box).kind;
  if ((kind != Kind::TextBox && kind != Kind::ComboBox) || !takesUserEvents(box)) {
    return;
  }
  // Typing goes to the box with the focus; getting it there commits the box left.
  moveFocus(box);
  if (focused_ != box) {
    return;
  }
  // A person cannot type past the box's limit, but may shorten a longer text
  // that was loaded into it.
  if (const std::size_t limit = rowOf(box).maxLength; limit != 0) {
    const std::size_t allowed = std::max(limit, characterCount(window_[box].text));
    text = firstCharacters(text, allowed);
  }
  window_.setText(box, std::move(text));
}

void UserActions::keyDown(Id control, int keyCode, int shift) {
  // Keys go to the control with the focus.
  moveFocus(control);
  if (focused_ == control && takesUserEvents(control)) {
    window_.raiseKeyDown(control, keyCode, shift);
  }
}

void UserActions::moveFocus(Id to) {
  if (to == focused_ || !takesFocus(rowOf(to).kind) || !takesUserEvents(to)) {
    return;
  }
  const Id left = focused_;
  focused_ = to;
  window_.raiseLostFocus(left);
}

void UserActions::click(Id control) {
  if (!takesUserEvents(control)) {
    return;
  }
  const Kind kind = rowOf(control).kind;
  if (takesFocus(kind)) {
    moveFocus(control);
    // The check of the box left may have changed what can be clicked.
    if (!takesUserEvents(control)) {
      return;
    }
  }
  switch (kind) {
  case Kind::CheckBox:
    // A click ticks an unticked or greyed box and unticks a ticked one; the
    // assignment raises the click.
    window_.setValue(control, window_[control].value == 1 ? 0 : 1);
    break;
  case Kind::OptionButton:
    if (!window_.selected(control)) {
      window_.select(control);
      window_.raiseClick(control);
    }
    break;
  default:
    window_.raiseClick(control);
    break;
  }
}

void UserActions::pick(Id combo, std::size_t entry) {
  if (rowOf(combo).kind != Kind::ComboBox || !takesUserEvents(combo) || entry >= window_[combo].list.size()) {
    return;
  }
  moveFocus(combo);
  window_.setText(combo, window_[combo].list[entry]);
  window_.raiseClick(combo);
}

std::optional<std::size_t> entryForArrow(const std::vector<std::string>& list, std::string_view shown,
                                         Arrow arrow) {
  const bool down = arrow == Arrow::Down;
  if (const auto named = std::find(list.begin(), list.end(), shown); named != list.end()) {
    const auto at = static_cast<std::size_t>(named - list.begin());
    if (down) {
      return at + 1 < list.size() ? std::optional(at + 1) : std::nullopt;
    }
    return at > 0 ? std::optional(at - 1) : std::nullopt;
  }
  // The nearest value beyond the shown one, in the arrow's direction.
  const double value = leadingValue(shown);
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const double entry = leadingValue(list[i]);
    const bool beyond = down ? entry > value : entry < value;
    if (beyond && (!best || (down ? entry < leadingValue(list[*best]) : entry > leadingValue(list[*best])))) {
      best = i;
    }
  }
  return best;
}

} // namespace tovik
