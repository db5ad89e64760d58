#include "core/decimals.h"

#include <charconv>
#include <limits>

namespace tovik::decimals {

namespace {

std::size_t digitCount(std::uint64_t value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// value / 10^decimals written out, without trailing zeros after the period.
std::string written(std::uint64_t value, std::size_t decimals, std::uint64_t scale) {
  std::string text = std::to_string(value / scale);
  if (decimals == 0) {
    return text;
  }
  std::string fraction = std::to_string(value % scale);
  fraction.insert(0, decimals - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  return fraction.empty() ? text : text + "." + fraction;
}

} // namespace

std::optional<std::string> fitted(std::uint64_t numerator, std::uint64_t denominator, std::size_t characters,
                                  Rounding rounding) {
  if (denominator == 0) {
    return std::nullopt;
  }
  const std::size_t whole = digitCount(numerator / denominator);
  if (whole > characters) {
    return std::nullopt;
  }
  // The period takes a character of its own.
  std::size_t decimals = characters > whole + 1 ? characters - whole - 1 : 0;
  std::uint64_t scale = 1;
  for (std::size_t i = 0; i < decimals; ++i) {
    scale *= 10;
  }
  // Fewer decimals rather than an overflow; the whole part always fits.
  while (decimals > 0 && numerator > std::numeric_limits<std::uint64_t>::max() / scale) {
    --decimals;
    scale /= 10;
  }
  const std::uint64_t scaled = numerator * scale;
  std::uint64_t value = scaled / denominator;
  if (rounding == Rounding::Up && scaled % denominator != 0) {
    ++value;
  }
  // Rounding up can carry into a new whole digit (9.9999 to 10): the zeros it
  // leaves are dropped, and what still does not fit is refused.
  std::string text = written(value, decimals, scale);
  if (text.size() > characters) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::uint64_t> scaled(std::string_view number, std::uint64_t unit, std::uint64_t largest) {
  const auto period = number.find('.');
  const std::string_view whole = number.substr(0, period);
  const std::string_view fraction =
      period == std::string_view::npos ? std::string_view() : number.substr(period + 1);
  if (whole.empty() && fraction.empty()) {
    return std::nullopt;
  }
  for (const std::string_view part : {whole, fraction}) {
    for (const char c : part) {
      if (c < '0' || c > '9') {
        return std::nullopt;
      }
    }
  }
  std::uint64_t wholeValue = 0;
  if (!whole.empty()) {
    const auto [last, error] = std::from_chars(whole.data(), whole.data() + whole.size(), wholeValue);
    if (error != std::errc{} || unit == 0 || wholeValue > largest / unit) {
      return std::nullopt;
    }
  }
  // Read as integers, so that every unit is exact: "0.29" kB is 290 bytes.
  std::uint64_t digits = 0;
  std::uint64_t scale = 1;
  for (std::size_t i = 0; i < fraction.size() && i < 9; ++i) {
    digits = digits * 10 + static_cast<std::uint64_t>(fraction[i] - '0');
    scale *= 10;
  }
  const std::uint64_t total = wholeValue * unit + digits * unit / scale;
  if (total > largest) {
    return std::nullopt;
  }
  return total;
}

} // namespace tovik::decimals
