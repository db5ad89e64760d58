// Reading numbers out of arbitrary text: never crashes, never depends on what
// follows the number, and whole values survive the trip through numberText.
#include "core/numbers.h"
#include "core/rates.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = tovik::leadingValue(text);
  check(!std::isnan(value));

  // The number ends where reading stops; appending a character that cannot
  // continue a number (a letter, a blank) changes nothing.
  check(same(tovik::leadingValue(std::string(text) + "x"), value));
  check(same(tovik::leadingValue(std::string(text) + " 7"), value) || text.empty() ||
        text.find_first_not_of(" \t") == std::string_view::npos);

  const double whole = tovik::floorValue(value);
  const std::string shown = tovik::numberText(whole);
  if (std::isfinite(whole)) {
    check(!shown.empty());
    check(shown.find_first_not_of("-0123456789") == std::string::npos);
    check(tovik::leadingValue(shown) == whole);
  } else {
    check(tovik::leadingValue(shown) == 0.0);
  }

  const std::int16_t rounded = tovik::roundToInt16(value);
  check(tovik::textToInt16(tovik::int16Text(rounded)) == rounded);
  const std::int16_t best = tovik::bestStandardRate(value);
  check(best == 0 || best < value);
  (void)tovik::needsWarning(text);
  return 0;
}
