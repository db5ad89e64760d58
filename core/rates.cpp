#include "core/rates.h"

#include "core/numbers.h"

#include <cmath>
#include <cstddef>

namespace tovik {

namespace {

// The number of the first step whose value is not finite; 0 while all are.
int firstOut(const RateSteps& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!std::isfinite(steps[i])) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

} // namespace

// Each step is its own statement: the order of the operations decides where
// the floor of a result changes, and the build forbids contracting them.

RateSteps videoRateSteps(double size, double length, std::int16_t audio) {
  RateSteps v{};
  v[0] = size / length;
  v[1] = v[0] / 60.0;
  v[2] = v[1] * 1024.0;
  v[3] = v[2] * 8.0;
  v[4] = v[3] - static_cast<double>(audio);
  return v;
}

RateSteps audioRateSteps(double size, double videoSize, double length) {
  RateSteps a{};
  a[0] = size - videoSize;
  a[1] = a[0] / length;
  a[2] = a[1] / 60.0;
  a[3] = a[2] * 1024.0;
  a[4] = a[3] * 8.0;
  return a;
}

double videoRate(double size, double length, std::int16_t audio) {
  return videoRateSteps(size, length, audio).back();
}

double audioRate(double size, double videoSize, double length) {
  return audioRateSteps(size, videoSize, length).back();
}

RateFault videoRateFault(double size, double length, std::int16_t audio) {
  RateFault fault{.size = !std::isfinite(size), .length = !std::isfinite(length)};
  if (fault.size || fault.length) {
    return fault;
  }
  const int out = firstOut(videoRateSteps(size, length, audio));
  if (out == 1) {
    fault.length = true; // size / length
  } else if (out != 0) {
    fault.size = true; // the units; a 16-bit audio rate cannot take a finite value out
  }
  return fault;
}

RateFault audioRateFault(double size, double videoSize, double length) {
  RateFault fault{
      .size = !std::isfinite(size), .videoSize = !std::isfinite(videoSize), .length = !std::isfinite(length)};
  if (fault.size || fault.videoSize || fault.length) {
    return fault;
  }
  const int out = firstOut(audioRateSteps(size, videoSize, length));
  if (out == 2) {
    fault.length = true; // difference / length
  } else if (out != 0) {
    // The difference of the sizes, or its scaling by the units.
    const bool upwards = size - videoSize > 0;
    fault.size = upwards ? size > 0 : size < 0;
    fault.videoSize = upwards ? videoSize < 0 : videoSize > 0;
  }
  return fault;
}

std::int16_t bestStandardRate(double rate) {
  std::size_t i = 0;
  while (rate > stdRates[i]) {
    ++i;
    if (i == stdRates.size()) {
      break;
    }
  }
  return i == 0 ? std::int16_t{0} : stdRates[i - 1];
}

bool needsWarning(std::string_view shown) {
  return !(leadingValue(shown) > 0.0);
}

} // namespace tovik
