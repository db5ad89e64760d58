#include "core/rates.h"

#include "core/numbers.h"

#include <cstddef>

namespace tovik {

// Each step is its own statement: the order of the operations decides where
// the floor of a result changes, and the build forbids contracting them.

double videoRate(double size, double length, std::int16_t audio) {
  double v = size / length;
  v = v / 60.0;
  v = v * 1024.0;
  v = v * 8.0;
  v = v - static_cast<double>(audio);
  return v;
}

double audioRate(double size, double videoSize, double length) {
  double a = size - videoSize;
  a = a / length;
  a = a / 60.0;
  a = a * 1024.0;
  a = a * 8.0;
  return a;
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
