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

// The value after each step of a formula, in the order the steps are taken;
// the last is the rate. The rates above are the last steps of these, so an
// explanation of a result shows the very numbers it came from.
//   video: size / length, / 60, * 1024, * 8, - audio
//   audio: size - videoSize, / length, / 60, * 1024, * 8
using RateSteps = std::array<double, 5>;
RateSteps videoRateSteps(double size, double length, std::int16_t audio);
RateSteps audioRateSteps(double size, double videoSize, double length);

// The inputs a rate that is not a finite number is to be blamed on. An input
// that is itself beyond the double range is to blame; otherwise it is the
// input that the step of the formula where the value first left the range
// worked with. A step that divides by the length blames the length. A step
// that scales by a unit (60, 1024, 8) can only carry on a value that came in
// too large, so it blames the size the value was taken from; in the audio
// formula, whose value starts as the difference of two sizes, that is each
// size whose term pushes the difference the way it left the range, as the
// subtraction itself does when it leaves it.
struct RateFault {
  bool size = false;
  bool videoSize = false;
  bool length = false;
};

RateFault videoRateFault(double size, double length, std::int16_t audio);
RateFault audioRateFault(double size, double videoSize, double length);

// Largest standard rate strictly below `rate`; 0 when there is none
// (a rate at or below 56, or NaN).
std::int16_t bestStandardRate(double rate);

// Whether a shown result is not above zero.
bool needsWarning(std::string_view shown);

} // namespace tovik
