#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A quotient written in a box of a few characters, as the window's boxes
// hold them: as many decimals as the characters leave room for, rounded in
// the direction that keeps the result on the safe side.
namespace tovik::decimals {

enum class Rounding { Down, Up };

// numerator / denominator in at most `characters` characters ("24.41",
// "0.117", "12345"), trailing zeros of the fraction left out; none when even
// the whole part does not fit, or the denominator is 0.
std::optional<std::string> fitted(std::uint64_t numerator, std::uint64_t denominator, std::size_t characters,
                                  Rounding rounding);

// A decimal number of `unit`s in whole units of its own, rounded down: the
// text is digits with at most one period (no sign, blank or exponent), and
// up to nine digits of the fraction count (the rest can only make the result
// smaller). None for anything else, or a result above `largest`.
std::optional<std::uint64_t> scaled(std::string_view number, std::uint64_t unit, std::uint64_t largest);

} // namespace tovik::decimals
