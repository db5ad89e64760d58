/*
 * Checks how lengths are read into milliseconds. Plain minutes may have at most one period; a
 * clock is m:ss or h:mm:ss with up to three decimals. Malformed text is refused outright, never
 * read as far as it goes. Whenever isClock accepts a row, parseClock must give the same result as
 * parseLength.
 */
#include "core/lengths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tovik::lengths {
namespace {

constexpr std::uint64_t second = 1000;
constexpr std::uint64_t minute = 60 * second;
constexpr std::uint64_t hour = 60 * minute;

TEST(Lengths, ReadMinutesAndClocks) {
  struct Row {
    std::string text;
    std::optional<std::uint64_t> milliseconds;
  };
  // The upper bound is 10,000 hours in both forms: "10000:00:00" and "600000" pass, while
  // "10000:00:01" and "600001" are refused. "0.00001" minutes is 0.6 ms, which comes out as 0.
  const Row rows[] = {
      {"1:30", minute + 30 * second},
      {"0:07", 7 * second},
      {"90:00", 90 * minute}, // m:ss takes any number of minutes
      {"1:23:45", hour + 23 * minute + 45 * second},
      {"0:01:30.52", 90 * second + 520},
      {"2:00:00.5", 2 * hour + 500},
      {"0:00", 0},
      {"9999:59:59.999", 10000 * hour - 1},
      {"10000:00:00", 10000 * hour},
      {"90", 90 * minute},
      {"7.5", 7 * minute + 30 * second},
      {".5", 30 * second},
      {"0.00001", 0}, // below a millisecond
      {"600000", 600000 * minute},
      // Malformed clocks are refused, never read as far as they go.
      {"1:3", std::nullopt},
      {"1:60", std::nullopt},
      {"1:75", std::nullopt},
      {"1:60:00", std::nullopt},
      {"1:5:00", std::nullopt},
      {":30", std::nullopt},
      {"1:", std::nullopt},
      {"1:2:3:4", std::nullopt},
      {"1:30.", std::nullopt},
      {"1:30.1234", std::nullopt},
      {"1.5:30", std::nullopt},
      {" 1:30", std::nullopt},
      {"1:30 ", std::nullopt},
      {"-1:30", std::nullopt},
      {"10000:00:01", std::nullopt},
      {"99999999999999999999:00", std::nullopt},
      // Minutes are digits with at most one period.
      {"", std::nullopt},
      {".", std::nullopt},
      {"1e3", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"5 ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"600001", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(parseLength(row.text), row.milliseconds) << "'" << row.text << "'";
    if (isClock(row.text)) {
      EXPECT_EQ(parseClock(row.text), row.milliseconds) << "'" << row.text << "'";
    }
  }
  // A bare number is not a clock, so parseClock refuses text that parseLength reads as 90 minutes.
  EXPECT_EQ(parseClock("90"), std::nullopt);
}

} // namespace
} // namespace tovik::lengths
