#pragma once

#include "cli/rate.h"

#include <string>
#include <string_view>
#include <vector>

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

// A JSON string: quotes, backslashes and control characters escaped, and
// bytes that are not UTF-8 replaced by U+FFFD.
std::string jsonString(std::string_view text);

// A number as JSON writes it: exactText, or null for infinity and NaN.
std::string jsonNumber(double value);

// An array of strings.
std::string jsonList(const std::vector<std::string>& texts);

// The values a value is shown with: the shortest text that reads back as the
// same double; "infinity" and "NaN" for the others.
std::string exactText(double value);

} // namespace tovik::cli
