/*
 * Pins down, with tables of edge cases, how the number helpers read a number from the start of a
 * text, write doubles as plain digits, and round to 16-bit integers. Reading must be correctly
 * rounded for texts of any length, and results beyond the double range become infinity or zero.
 * Writing must round-trip every whole number below 10^15, and non-finite values must never be
 * written as digits. Rounding is ties to even and saturates at the int16 range, and NaN gives 0.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tovik {
namespace {

TEST(LeadingValue, ReadsTheNumberTheTextBeginsWith) {
  struct Case {
    std::string text;
    double value;
  };
  // Spaces and tabs may lead but a newline may not. One sign, digits and one period are read, and
  // reading stops at anything else, so "1e5" gives 1, "12,5" gives 12 and "010" gives ten.
  // Hexadecimal, inf and nan give 0.
  const Case cases[] = {
      {"", 0},          {"abc", 0},       {"-", 0},        {".", 0},
      {"+", 0},         {"-.", 0},        {" 42", 42},     {"\t 42", 42},
      {"12.5MB", 12.5}, {"-7", -7},       {"+7", 7},       {"128k", 128},
      {"1:30", 1},      {"3.75", 3.75},   {".5", 0.5},     {"5.", 5},
      {"1.2.3", 1.2},   {"1e5", 1},       {"0x1A", 0},     {"010", 10},
      {"1 000", 1},     {"- 5", 0},       {"--5", 0},      {"inf", 0},
      {"nan", 0},       {"infinity", 0},  {"12,5", 12},    {"\n5", 0},
      {"0.1", 0.1},     {"99999", 99999}, {"-0.5x", -0.5}, {"00000000000000000000000042", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_EQ(leadingValue(c.text), c.value);
  }
}

TEST(LeadingValue, IsCorrectlyRoundedForTextsOfAnyLength) {
  // 0.1 written with thousands of trailing zeros, and a value just above 1
  // whose deciding digit comes after five thousand zeros.
  EXPECT_EQ(leadingValue("0.1" + std::string(5000, '0')), 0.1);
  EXPECT_EQ(leadingValue("1." + std::string(5000, '0') + "1"), 1.0);
  // Halfway between 1 and the next double, nudged up far behind the point:
  // correct rounding goes up, a reader that truncates the digits goes down.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(leadingValue(halfway), 1.0); // exact tie rounds to even
  EXPECT_EQ(leadingValue(halfway + std::string(3000, '0') + "1"), std::nextafter(1.0, 2.0));
}

TEST(LeadingValue, BeyondTheDoubleRangeGivesInfinityOrZero) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // 10^400 exceeds the largest double and reads as infinity; a value below the smallest subnormal
  // reads as 0.
  EXPECT_EQ(leadingValue("1" + std::string(400, '0')), inf);
  EXPECT_EQ(leadingValue("-1" + std::string(400, '0') + ".5"), -inf);
  EXPECT_EQ(leadingValue("0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_EQ(leadingValue(std::string(5000, '9')), inf);
}

TEST(NumberText, WritesWholeNumbersInPlainDigits) {
  EXPECT_EQ(numberText(0), "0");
  // Negative zero is written without its sign.
  EXPECT_EQ(numberText(-0.0), "0");
  EXPECT_EQ(numberText(-4), "-4");
  EXPECT_EQ(numberText(664), "664");
  EXPECT_EQ(numberText(1e15), "1000000000000000");
  EXPECT_EQ(numberText(-123456789012345), "-123456789012345");
  const std::string huge = numberText(1e300);
  // 1e300 is written as 301 digits with no exponent.
  EXPECT_EQ(huge.size(), 301u);
  EXPECT_EQ(huge.find_first_not_of("0123456789"), std::string::npos);
}

TEST(NumberText, NonFiniteValuesNeverReadBackAsNumbers) {
  for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    const std::string text = numberText(x);
    // The text holds no digit, so reading it back gives 0 and never some number.
    EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
    EXPECT_EQ(leadingValue(text), 0.0);
  }
}

TEST(NumberText, RoundTripsEveryWholeNumberBelowTenToTheFifteen) {
  // A fixed seed keeps every run testing the same values.
  std::mt19937_64 random(20261212);
  std::uniform_int_distribution<int> digits(0, 15);
  for (int i = 0; i < 200000; ++i) {
    // Spread the magnitudes evenly over the digit counts.
    const double limit = std::pow(10.0, digits(random));
    std::uniform_real_distribution<double> any(-limit, limit);
    double x = std::trunc(any(random));
    if (std::fabs(x) >= 1e15) {
      continue;
    }
    ASSERT_EQ(leadingValue(numberText(x)), x) << numberText(x);
  }
}

TEST(RoundToInt16, RoundsTiesToEvenAndSaturates) {
  struct Case {
    double x;
    std::int16_t value;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Ties go to the even neighbour (2.5 to 2, 3.5 to 4). The largest double below 0.5 must give 0.
  // Anything past 32767 or below -32768 saturates, infinities included.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {64.5, 64},
      {65.5, 66},
      {-2.5, -2},
      {-3.5, -4},
      {0.49999999999999994, 0},
      {-0.5, 0},
      {1.4, 1},
      {1.6, 2},
      {32766.5, 32766},
      {32767.4, 32767},
      {32767.5, 32767},
      {40000, 32767},
      {1e300, 32767},
      {inf, 32767},
      {-32768.5, -32768},
      {-32767.5, -32768},
      {-1e300, -32768},
      {-inf, -32768},
      {nan, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(roundToInt16(c.x), c.value);
  }
}

TEST(Int16Text, WritesDigitsWithMinusSign) {
  EXPECT_EQ(int16Text(0), "0");
  EXPECT_EQ(int16Text(1), "1");
  EXPECT_EQ(int16Text(-32768), "-32768");
  EXPECT_EQ(int16Text(32767), "32767");
}

TEST(TextToInt16, ReadsAndRoundsText) {
  // 2.5 rounds to even; a text without a leading number gives 0, and out-of-range values saturate
  // at either end.
  EXPECT_EQ(textToInt16("1"), 1);
  EXPECT_EQ(textToInt16("2"), 2);
  EXPECT_EQ(textToInt16("2.5"), 2);
  EXPECT_EQ(textToInt16("yes"), 0);
  EXPECT_EQ(textToInt16("99999999"), 32767);
  EXPECT_EQ(textToInt16("-" + std::string(500, '9')), -32768);
}

} // namespace
} // namespace tovik
