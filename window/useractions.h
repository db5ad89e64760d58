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

// What became of an edit a person made to a box's text: taken as given, cut
// to the box's limit (or not taken at all, when none of it fits), or refused
// because the box takes no edits now. A view shows the box's text again for
// all but the first.
enum class Edit { Taken, Cut, Refused };

enum class Arrow { Up, Down };

// The key code a key-down event carries for the editing keys that the window
// and its views name; printable keys carry their character code, other keys 0.
enum KeyCode : int { keyBackspace = 8, keyTab = 9, keyEnter = 13, keyEscape = 27, keyDelete = 46 };

class UserActions {
public:
  explicit UserActions(Window& window) : window_(window) {}
  UserActions(const UserActions&) = delete;
  UserActions& operator=(const UserActions&) = delete;

  // Hidden and disabled controls take none of these; typing and keys go to
  // the control with the focus, so they move it there first.
  Edit type(Id box, std::string text); // edits a box's text; runs nothing else
  void keyDown(Id control, int keyCode, int shift = 0);
  void moveFocus(Id to);                  // the control left loses the focus
  void click(Id control);                 // takes the focus first where it can
  void pick(Id combo, std::size_t entry); // an entry of the combo's list
  // An arrow key on a combo box with its list closed picks the entry it
  // names (entryForArrow); on an option button it selects the next button of
  // the group (Down) or the one before (Up), all round, as a click would.
  void step(Id control, Arrow arrow);
  Id focused() const { return focused_; }

  // Visible and enabled, inside visible and enabled containers.
  bool takesUserEvents(Id id) const;

private:
  Window& window_;
  Id focused_ = Id::txtLength;
};

// What a box holds after a person changed `before` into `after`, `limit`
// characters at most (0 for none): the edit whole where the text fits; else
// the characters it inserted only as far as they fit, where it inserted
// them, so that a full box refuses a typed character wherever the cursor
// stands and a paste keeps what fits. A text longer than the limit (loaded
// from the store) may be shortened but not lengthened.
std::string fitEdit(std::string_view before, std::string_view after, std::size_t limit);

// The entry of a combo box's list that an arrow key moves to from the text
// the box shows: the neighbour of the entry that the text names, otherwise
// the nearest entry above (Down) or below (Up) the text's value. None at the
// end of the list, or with no entry beyond the value.
std::optional<std::size_t> entryForArrow(const std::vector<std::string>& list, std::string_view shown,
                                         Arrow arrow);

} // namespace tovik
