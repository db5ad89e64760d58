#pragma once

#include "window/controls.h"
#include "window/window.h"

#include <string>
#include <vector>

// What the window answers for its inputs as they stand: the problems that
// stand, or the result with its caption and unit and, for a result not above
// zero, the hint. The screen reader's announcements and tovikbit-rate both
// give this answer, so a listener and a script are told the same.
namespace tovik {

struct Answer {
  // Each without the blanks around it; while any stands, the result box
  // keeps a result that is not the inputs', and none is given.
  std::vector<std::string> problems;
  // The result box's text; empty while problems stand, and when the window
  // opened with no result to show.
  std::string result;
  std::string caption; // beside the result: what it is
  std::string unit;
  // What the detail line suggests for a result not above zero.
  std::string hint;

  bool operator==(const Answer&) const = default;
};

// The warning signs decide: hidden, the result stands alone; shown, the
// detail line lists the problems or, when it lists none, gives the hint of
// the result beside it.
Answer answerOf(const Window& window);

// The box that shows the result, flagged so in the control table.
constexpr Id resultBox() {
  for (const ControlRow& row : controls) {
    if ((row.look & style::result) != 0) {
      return row.id;
    }
  }
  return Id::frmMain;
}

// The labels beside the result box that say what it is and in what unit.
inline constexpr Id resultCaption = Id::lblOutput;
inline constexpr Id resultUnit = Id::Label8;

// Whether a change of the control's text can change the answer.
bool partOfAnswer(Id id);

} // namespace tovik
