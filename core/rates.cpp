#include "core/rates.h"

#include "core/numbers.h"

#include <cmath>
#include <cstddef>

namespace tovik {

namespace {

// Notes the number of the first step whose value is not finite; 0 while all are.
void note(double value, int step, int& firstOut) {
  if (firstOut == 0 && !std::isfinite(value)) {
    firstOut = step;
  }
}

// Each step is its own statement: the order of the operations decides where
// the floor of a result changes, and the build forbids contracting them.

double videoSteps(double size, double length, std::int16_t audio, int& firstOut) {
  firstOut = 0;
  double v = size / length;
  note(v, 1, firstOut);
  v = v / 60.0;
  note(v, 2, firstOut);
  v = v * 1024.0;
  note(v, 3, firstOut);
  v = v * 8.0;
  note(v, 4, firstOut);
  v = v - static_cast<double>(audio);
  note(v, 5, firstOut);
  return v;
}

double audioSteps(double size, double videoSize, double length, int& firstOut) {
  firstOut = 0;
  double a = size - videoSize;
  note(a, 1, firstOut);
  a = a / length;
  note(a, 2, firstOut);
  a = a / 60.0;
  note(a, 3, firstOut);
  a = a * 1024.0;
  note(a, 4, firstOut);
  a = a * 8.0;
  note(a, 5, firstOut);
  return a;
}

} // namespace

double videoRate(double size, double length, std::int16_t audio) {
  int firstOut = 0;
  return videoSteps(size, length, audio, firstOut);
}

double audioRate(double size, double videoSize, double length) {
  int firstOut = 0;
  return audioSteps(size, videoSize, length, firstOut);
}

RateFault videoRateFault(double size, double length, std::int16_t audio) {
  RateFault fault{.size = !std::isfinite(size), .length = !std::isfinite(length)};
  if (fault.size || fault.length) {
    return fault;
  }
  int firstOut = 0;
  videoSteps(size, length, audio, firstOut);
  if (firstOut == 1) {
    fault.length = true; // size / length
  } else if (firstOut != 0) {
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
  int firstOut = 0;
  audioSteps(size, videoSize, length, firstOut);
  if (firstOut == 2) {
    fault.length = true; // difference / length
  } else if (firstOut != 0) {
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
