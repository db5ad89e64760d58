#include "core/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tovik {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

double leadingValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  bool period = false;
  bool digits = false;
  bool nonZero = false;
  bool wholeNonZero = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      digits = true;
      if (c != '0') {
        nonZero = true;
        wholeNonZero = wholeNonZero || !period;
      }
    } else if (c == '.' && !period) {
      period = true;
    } else {
      break;
    }
  }
  if (!digits) {
    return 0.0;
  }
  // Only digits and one period are handed on, so from_chars never sees an
  // exponent, a sign, "inf" or "nan"; it rounds correctly at any length.
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // Too large for a double, or so small that it underflows.
    value = wholeNonZero ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc{} || end != text.data() + i) {
    value = 0.0;
  }
  if (!nonZero) {
    value = 0.0;
  }
  return negative ? -value : value;
}

double floorValue(double x) {
  return std::floor(x);
}

std::string numberText(double x) {
  if (!std::isfinite(x)) {
    return {};
  }
  if (x == 0.0) {
    return "0"; // also for -0
  }
  // The largest double has 309 integer digits.
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

std::int16_t roundToInt16(double x) {
  constexpr double low = std::numeric_limits<std::int16_t>::min();
  constexpr double high = std::numeric_limits<std::int16_t>::max();
  if (std::isnan(x)) {
    return 0;
  }
  if (x <= low) {
    return std::numeric_limits<std::int16_t>::min();
  }
  if (x >= high) {
    return std::numeric_limits<std::int16_t>::max();
  }
  // Inside the range the difference below is exact.
  double whole = std::floor(x);
  const double fraction = x - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
    whole += 1.0;
  }
  // 32766.5 ties to 32766 and 32767.x was caught above, so whole fits.
  return static_cast<std::int16_t>(whole);
}

std::string int16Text(std::int16_t x) {
  std::array<char, 8> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
  return std::string(buffer.data(), result.ptr);
}

std::int16_t textToInt16(std::string_view text) {
  return roundToInt16(leadingValue(text));
}

} // namespace tovik
