#pragma once

#include "cli/options.h"
#include "platform/settingsstore.h"
#include "window/answer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The window's model worked as a person would: the given texts typed into
// its boxes, every box of the mode committed with Enter, and the answer read
// back from its result box and detail line.
namespace tovik::cli {

enum class Source { Typed, Stored, BuiltIn };

// A box's text once committed, and what the window reads from it.
struct Input {
  std::string text;
  double value = 0;
  Source source = Source::BuiltIn;
  // The option's own text when it was turned into the box's text first (a
  // clock for the length, a size with its unit for the file size).
  std::string given;
};

struct Outcome {
  Mode mode = Mode::Video;
  // The boxes of the window's stored inputs, by their place in its table;
  // input() finds one by its control. Those the mode does not use keep
  // nothing.
  std::array<Input, stored::inputs.size()> inputs;
  bool audioTicked = false;                        // video mode: an audio rate is taken off
  std::int16_t audioTaken = 0;                     // the rate taken off, as the window converts it
  bool standard = false;                           // audio mode: snapped to a standard rate
  std::vector<std::string> cut;                    // values a box would cut or refuse, one message each
  bool storedCut = false;                          // one of them is a stored default, not a given value
  std::optional<std::uint64_t> limitBytes;         // --limit, in bytes
  std::optional<std::uint64_t> lengthMilliseconds; // --length in clock form
  Answer answer; // the window's: the result, the problems that stand or the hint
  // Why the stored defaults could not be read although there is a file for
  // them (the file and the reason); the built-in ones stood in. Empty when
  // the read went well, nothing is stored, or none was asked for.
  std::string defaultsProblem;

  Input& input(Id box) { return inputs[stored::indexOf(box)]; }
  const Input& input(Id box) const { return inputs[stored::indexOf(box)]; }

  // 0 a result above zero, 1 invalid inputs, 2 a value a box would cut,
  // 3 a result not above zero.
  int status() const;
};

// `store` gives the stored defaults (none: the built-in ones); nothing is
// ever written to it.
Outcome workOut(const Request& request, SettingsStore* store);

} // namespace tovik::cli
