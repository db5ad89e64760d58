#pragma once

#include "window/controls.h"
#include "window/window.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a person does to the window, turned into the events of its controls:
// where the keyboard focus is, which controls take a person's actions, and
// what each action raises. The handlers decide everything else.
namespace tovik {

class UserActions {
public:
  explicit UserActions(Window& window) : window_(window) {}
  UserActions(const UserActions&) = delete;
  UserActions& operator=(const UserActions&) = delete;

  // Hidden and disabled controls take none of these; typing and keys go to
  // the control with the focus, so they move it there first.
  void type(Id box, std::string text); // edits a box's text; runs nothing else
  void keyDown(Id control, int keyCode, int shift = 0);
  void moveFocus(Id to);                  // the control left loses the focus
  void click(Id control);                 // takes the focus first where it can
  void pick(Id combo, std::size_t entry); // an entry of the combo's list
  Id focused() const { return focused_; }

  // Visible and enabled, inside visible and enabled containers.
  bool takesUserEvents(Id id) const;

private:
  Window& window_;
  Id focused_ = Id::txtLength;
};

enum class Arrow { Up, Down };

// The entry of a combo box's list that an arrow key moves to from the text
// the box shows: the neighbour of the entry that the text names, otherwise
// the nearest entry above (Down) or below (Up) the text's value. None at the
// end of the list, or with no entry beyond the value.
std::optional<std::size_t> entryForArrow(const std::vector<std::string>& list, std::string_view shown,
                                         Arrow arrow);

} // namespace tovik
