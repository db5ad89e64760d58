#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The two bit-rate formulas, the standard audio rates and the warning test.
// Sizes are in megabytes, lengths in minutes, rates in kilobits per second.
namespace tovik {

// Standard audio bit rates in ascending order.
inline constexpr std::array<std::int16_t, 10> stdRates{56, 64, 96, 112, 128, 160, 192, 224, 256, 320};

// Average video rate that fills a file of `size` after `audio` is taken off.
double videoRate(double size, double length, std::int16_t audio);

// Audio rate left in a file of `size` once the video part takes `videoSize`.
double audioRate(double size, double videoSize, double length);

// Largest standard rate strictly below `rate`; 0 when there is none
// (a rate at or below 56, or NaN).
std::int16_t bestStandardRate(double rate);

// Whether a shown result is not above zero.
bool needsWarning(std::string_view shown);

} // namespace tovik
