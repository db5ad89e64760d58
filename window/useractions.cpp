/*
 * Turns a person's actions into the events of a Window's controls. Typing, keys, clicks, list
 * picks and arrow steps each first check that the control and every container up to frmMain are
 * visible and enabled. Where the control can hold the focus, they move it there, which runs the
 * lost-focus handler of the control left. That handler may change what is visible or enabled, so
 * click checks again after the move, and type and keyDown check where the focus ended up. fitEdit
 * and entryForArrow are free helpers that read no window state.
 */
#include "window/useractions.h"

#include "core/numbers.h"
#include "core/utf8.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace tovik {

bool UserActions::takesUserEvents(Id id) const {
  // Walks up the container chain: any hidden or disabled link refuses, frmMain included, since its
  // state is read before the test that ends the walk; the chain must reach frmMain for the loop to
  // end.
  for (Id c = id;; c = rowOf(c).container) {
    if (!window_[c].visible || !window_[c].enabled) {
      return false;
    }
    if (c == Id::frmMain) {
      return true;
    }
  }
}

Edit UserActions::type(Id box, std::string text) {
  const Kind kind = rowOf(box).kind;
  if ((kind != Kind::TextBox && kind != Kind::ComboBox) || !takesUserEvents(box)) {
    return Edit::Refused;
  }
  // Typing goes to the box with the focus; getting it there commits the box left.
  moveFocus(box);
  // The focus is not here when moveFocus declined or when the lost-focus handler moved it
  // elsewhere; either way nothing is typed.
  if (focused_ != box) {
    return Edit::Refused;
  }
  std::string kept = fitEdit(window_[box].text, text, rowOf(box).maxLength);
  // With a limit of 4, "abcd" edited to "abXcd" comes back from fitEdit as "abcd", which differs
  // from the given text, so the result is Cut.
  const Edit edit = kept == text ? Edit::Taken : Edit::Cut;
  window_.setText(box, std::move(kept));
  return edit;
}

void UserActions::keyDown(Id control, int keyCode, int shift) {
  // Keys go to the control with the focus.
  moveFocus(control);
  // The key is dropped when the focus did not arrive, and also when the lost-focus handler hid or
  // disabled the control.
  if (focused_ == control && takesUserEvents(control)) {
    window_.raiseKeyDown(control, keyCode, shift);
  }
}

void UserActions::moveFocus(Id to) {
  if (to == focused_ || !takesFocus(rowOf(to).kind) || !takesUserEvents(to)) {
    return;
  }
  const Id left = focused_;
  // focused_ is set before the handler runs, so the handler already sees the new focus and may
  // move it again.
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
    // Clicking the button already selected raises no click.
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
  // A control that is not a combo box and an entry past the list's end are ignored.
  if (rowOf(combo).kind != Kind::ComboBox || !takesUserEvents(combo) || entry >= window_[combo].list.size()) {
    return;
  }
  moveFocus(combo);
  window_.setText(combo, window_[combo].list[entry]);
  // The click is raised even when the entry equals the shown text, though setText then reports no
  // change.
  window_.raiseClick(combo);
}

void UserActions::step(Id control, Arrow arrow) {
  if (!takesUserEvents(control)) {
    return;
  }
  const ControlRow& row = rowOf(control);
  if (row.kind == Kind::ComboBox) {
    if (const std::optional<std::size_t> entry =
            entryForArrow(window_[control].list, window_[control].text, arrow)) {
      pick(control, *entry);
    }
  } else if (row.kind == Kind::OptionButton) {
    const std::vector<Id> group = optionGroup(control);
    const auto at = static_cast<std::size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    // Adding size-1 rather than subtracting 1 keeps the unsigned index from going below zero: with
    // 3 buttons and at 0, Up gives (0+2)%3 = 2 and Down gives 1.
    const Id to = group[(at + (arrow == Arrow::Down ? 1 : group.size() - 1)) % group.size()];
    // A group of one button steps to itself and clicks nothing.
    if (to != control) {
      click(to);
    }
  }
}

std::string fitEdit(std::string_view before, std::string_view after, std::size_t limit) {
  if (limit == 0) {
    return std::string(after);
  }
  // A text already past the limit keeps its own length as the bound: limit 5 with a 7-character
  // text lets the edit reach 7 characters.
  const std::size_t allowed = std::max(limit, characterCount(before));
  if (characterCount(after) <= allowed) {
    return std::string(after);
  }
  // The edit is what lies between the part the two texts begin with and the
  // part they end with, each cut at a character's first byte.
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t head = 0;
  while (head < shorter && before[head] == after[head]) {
    ++head;
  }
  // Backs the common head off to a character's first byte in both texts, so a multibyte character
  // is never split.
  while (head > 0 && ((head < before.size() && continuesCharacter(before[head])) ||
                      (head < after.size() && continuesCharacter(after[head])))) {
    --head;
  }
  std::size_t tail = 0;
  // The tail is bounded by what the head leaves of the shorter text, so head and tail never
  // overlap in either text.
  while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  while (tail > 0 && continuesCharacter(after[after.size() - tail])) {
    --tail;
  }
  const std::string_view kept = before.substr(0, head);
  const std::string_view end = after.substr(after.size() - tail);
  const std::string_view inserted = after.substr(head, after.size() - tail - head);
  // kept and end are separate parts of before, so room cannot go below zero: "abcd" to "abXcd"
  // with limit 4 gives head "ab", tail "cd" and room 0, and the X is dropped.
  const std::size_t room = allowed - characterCount(kept) - characterCount(end);
  std::string fitted(kept);
  fitted += firstCharacters(inserted, room);
  fitted += end;
  return fitted;
}

std::optional<std::size_t> entryForArrow(const std::vector<std::string>& list, std::string_view shown,
                                         Arrow arrow) {
  const bool down = arrow == Arrow::Down;
  // A text matching an entry steps one place; the first match wins among duplicates.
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
    // Strict comparisons keep the first of equal values: with entries valued 10, 20, 30 and a
    // shown value of 15, Down gives 20 and Up gives 10.
    if (beyond && (!best || (down ? entry < leadingValue(list[*best]) : entry > leadingValue(list[*best])))) {
      best = i;
    }
  }
  return best;
}

} // namespace tovik
