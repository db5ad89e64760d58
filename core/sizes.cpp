#include "core/sizes.h"

#include "core/decimals.h"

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
  std::size_t end = 0;
  while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) {
    ++end;
  }
  std::size_t unitStart = end;
  while (unitStart < text.size() && isBlank(text[unitStart])) {
    ++unitStart;
  }
  const std::optional<Unit> unit = unitNamed(text.substr(unitStart));
  if (!unit) {
    return std::nullopt;
  }
  // Nine digits of the fraction are more than a byte's worth for every unit
  // up to GiB; the rest is cut, which can only make the size smaller.
  return decimals::scaled(text.substr(0, end), unit->bytes, largestSize);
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
