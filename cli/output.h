#pragma once

#include "cli/rate.h"

#include <string>
#include <string_view>

// What tovikbit-rate writes: the result alone, the working in words, or one
// JSON object.
namespace tovik::cli {

struct Text {
  std::string out; // standard output
  std::string err; // standard error
};

// The result on its own line; problems, or the hint, on standard error.
Text plainText(const Outcome& outcome);

// The result, then how it comes about, step by step, from the same
// arithmetic as the window's, and what decides whether a file really fits.
Text explained(const Outcome& outcome);

// One JSON object on standard output; problems and hint on standard error
// as well, as in plain output.
Text json(const Outcome& outcome);

// The values a value is shown with: the shortest text that reads back as the
// same double; "infinity" and "NaN" for the others.
std::string exactText(double value);

// A JSON string: quotes, backslashes and control characters escaped, and
// bytes that are not UTF-8 replaced by U+FFFD, so that any text makes a valid
// document.
std::string jsonString(std::string_view text);

} // namespace tovik::cli
