#include "core/sizes.h"

#include <charconv>
#include <cstdio>

namespace tovik::sizes {

namespace {

constexpr std::uint64_t largestSize = std::uint64_t{1} << 53;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

std::optional<Unit> unitNamed(std::string_view symbol) {
  for (const Unit& unit : units) {
    if (unit.symbol == symbol) {
      return unit;
    }
  }
  return std::nullopt;
}

std::string unitList() {
  std::string list;
  for (const Unit& unit : units) {
    if (!list.empty()) {
      list += ", ";
    }
    list += unit.symbol;
  }
  return list;
}

std::optional<std::uint64_t> parseSize(std::string_view text) {
  // Whole digits, then at most one period and its digits, read as integers so
  // that every byte is exact: "0.29 kB" is 290 bytes, not 289.
  std::size_t end = 0;
  while (end < text.size() && isDigit(text[end])) {
    ++end;
  }
  const std::string_view whole = text.substr(0, end);
  std::string_view fraction;
  if (end < text.size() && text[end] == '.') {
    const std::size_t begin = ++end;
    while (end < text.size() && isDigit(text[end])) {
      ++end;
    }
    fraction = text.substr(begin, end - begin);
  }
  if (whole.empty() && fraction.empty()) {
    return std::nullopt;
  }
  std::size_t unitStart = end;
  while (unitStart < text.size() && isBlank(text[unitStart])) {
    ++unitStart;
  }
  const std::optional<Unit> unit = unitNamed(text.substr(unitStart));
  if (!unit) {
    return std::nullopt;
  }
  std::uint64_t wholeValue = 0;
  if (!whole.empty()) {
    const auto [last, error] = std::from_chars(whole.data(), whole.data() + whole.size(), wholeValue);
    if (error != std::errc{} || wholeValue > largestSize / unit->bytes) {
      return std::nullopt;
    }
  }
  // Nine digits of the fraction are more than a byte's worth for every unit
  // up to GiB; the rest is cut, which can only make the size smaller.
  std::uint64_t digits = 0;
  std::uint64_t scale = 1;
  for (std::size_t i = 0; i < fraction.size() && i < 9; ++i) {
    digits = digits * 10 + static_cast<std::uint64_t>(fraction[i] - '0');
    scale *= 10;
  }
  const std::uint64_t bytes = wholeValue * unit->bytes + digits * unit->bytes / scale;
  if (bytes > largestSize) {
    return std::nullopt;
  }
  return bytes;
}

std::string sizeText(std::uint64_t bytes, const Unit& unit) {
  if (unit.bytes == 1) {
    return std::to_string(bytes) + " B";
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f %.*s",
                static_cast<double>(bytes) / static_cast<double>(unit.bytes),
                static_cast<int>(unit.symbol.size()), unit.symbol.data());
  return buffer;
}

} // namespace tovik::sizes
