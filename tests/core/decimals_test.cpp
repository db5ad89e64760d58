#include "core/decimals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tovik::decimals {
namespace {

TEST(Decimals, FitTheBoxRoundedTheSafeWay) {
  struct Row {
    std::uint64_t numerator;
    std::uint64_t denominator;
    Rounding rounding;
    std::optional<std::string> text;
  };
  const Row rows[] = {
      // 25,000,000 bytes in the window's megabytes: 24.4140625, cut to 24.41.
      {25000000, 1024000, Rounding::Down, "24.41"},
      {25000000, 1024000, Rounding::Up, "24.42"},
      {26214400, 1024000, Rounding::Down, "25.6"}, // 25 MiB, exact: no zeros
      {7, 60, Rounding::Up, "0.117"},              // 7 seconds in minutes
      {7, 60, Rounding::Down, "0.116"},
      {90, 60, Rounding::Up, "1.5"},
      {7200, 60, Rounding::Up, "120"},
      {12345, 1, Rounding::Down, "12345"},
      {123456, 10, Rounding::Down, "12345"}, // no room left for a decimal
      {123456, 10, Rounding::Up, "12346"},
      {1234, 1, Rounding::Down, "1234"},
      {0, 5, Rounding::Up, "0"},
      {1, 1000000, Rounding::Down, "0"},
      {1, 1000000, Rounding::Up, "0.001"},
      // Rounding up carries into a new digit: the zeros go, the number fits.
      {99999, 10000, Rounding::Up, "10"},
      {999999, 10, Rounding::Up, std::nullopt}, // 100000 needs six
      {100000, 1, Rounding::Down, std::nullopt},
      {1, 0, Rounding::Down, std::nullopt},
      // Numerators so large that the decimals would overflow keep the whole part.
      {UINT64_MAX, UINT64_MAX / 3, Rounding::Down, "3"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fitted(row.numerator, row.denominator, 5, row.rounding), row.text)
        << row.numerator << " / " << row.denominator;
  }
}

} // namespace
} // namespace tovik::decimals
