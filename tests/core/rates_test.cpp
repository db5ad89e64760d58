#include "core/rates.h"

#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace tovik {
namespace {

// What the window shows in each mode, built from the helpers.
std::string videoText(double size, double length, std::int16_t audio) {
  return numberText(floorValue(videoRate(size, length, audio)));
}
std::string audioText(double size, double videoSize, double length) {
  return numberText(floorValue(audioRate(size, videoSize, length)));
}

TEST(Rates, WorkedExamples) {
  EXPECT_EQ(videoText(640, 120, 64), "664");
  EXPECT_EQ(videoText(640, 120, 0), "728");
  EXPECT_EQ(videoText(640, 60, 64), "1392");
  EXPECT_EQ(videoText(640, 120, 128), "600");
  EXPECT_EQ(videoText(10, 120, 64), "-53");
  EXPECT_NEAR(videoRate(10, 120, 64), -52.6, 0.05);
  EXPECT_EQ(audioText(640, 550, 120), "102");
  EXPECT_DOUBLE_EQ(audioRate(640, 550, 120), 102.4);
  EXPECT_EQ(bestStandardRate(audioRate(640, 550, 120)), 96);
  EXPECT_EQ(audioText(640, 640, 120), "0");
  EXPECT_EQ(audioText(640, 0, 120), "728");
}

// Inputs whose exact result is a whole number, where the floor depends on
// evaluating the steps in their order. The other arrangement, algebraically
// the same, floors to a different number for each of them.
TEST(Rates, FloorBoundariesFollowTheOrderOfTheSteps) {
  struct Case {
    const char* size;
    const char* videoSize; // nullptr: video mode
    const char* length;
    double shown;
    double otherOrder;
  };
  const Case cases[] = {
      {"3.9", nullptr, "8.32", 64, 0},   {"3.9", nullptr, "0.13", 4096, 0},
      {"5.1", nullptr, "0.08", 8703, 0}, {"5.1", nullptr, "0.01", 69631, 0},
      {"2.4", "0.9", "0.8", 256, 0},     {"2.4", "0.9", "0.1", 2048, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " / " + c.length);
    const double size = leadingValue(c.size);
    const double length = leadingValue(c.length);
    if (c.videoSize == nullptr) {
      EXPECT_EQ(floorValue(videoRate(size, length, 0)), c.shown);
      EXPECT_NE(floorValue(size * 1024 * 8 / (length * 60)), c.shown);
    } else {
      const double videoSize = leadingValue(c.videoSize);
      EXPECT_EQ(floorValue(audioRate(size, videoSize, length)), c.shown);
      // Dividing each size on its own before subtracting.
      EXPECT_NE(floorValue(size / length / 60 * 1024 * 8 - videoSize / length / 60 * 1024 * 8), c.shown);
    }
  }
}

TEST(BestStandardRate, PicksTheLargestEntryStrictlyBelow) {
  struct Case {
    double rate;
    std::int16_t best;
  };
  const Case cases[] = {
      {56.5, 56},
      {64, 56},
      {64.01, 64},
      {96, 64},
      {102.4, 96},
      {128, 112},
      {128.5, 128},
      {319.9, 256},
      {320, 256},
      {320.5, 320},
      {1e9, 320},
      {std::numeric_limits<double>::infinity(), 320},
      // Nothing lies below the smallest entry.
      {56, 0},
      {55, 0},
      {0, 0},
      {-10, 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(bestStandardRate(c.rate), c.best);
  }
}

TEST(NeedsWarning, WhenTheShownTextIsNotAboveZero) {
  EXPECT_TRUE(needsWarning("0"));
  EXPECT_TRUE(needsWarning("-53"));
  EXPECT_TRUE(needsWarning(""));
  EXPECT_FALSE(needsWarning("1"));
  EXPECT_FALSE(needsWarning("664"));
  // Applied to the shown (floored) text, not to the rate behind it.
  EXPECT_TRUE(needsWarning(numberText(floorValue(0.7))));
}

} // namespace
} // namespace tovik
