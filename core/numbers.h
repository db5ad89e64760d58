#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reading numbers out of typed text and writing results back as text.
namespace tovik {

// The value of the number the text begins with: blanks (spaces, tabs), an
// optional sign, digits with at most one period. Whatever follows is ignored;
// a text that begins with no number gives 0. Values beyond the double range
// come back as infinities.
double leadingValue(std::string_view text);

// The greatest whole number not above x.
double floorValue(double x);

// Plain decimal digits of a whole number, minus sign when negative, no
// exponent or grouping. Not-a-number and infinities give the empty text.
std::string numberText(double x);

// Nearest 16-bit integer, ties to even; saturates outside the range, NaN is 0.
std::int16_t roundToInt16(double x);

std::string int16Text(std::int16_t x);

std::int16_t textToInt16(std::string_view text);

} // namespace tovik
