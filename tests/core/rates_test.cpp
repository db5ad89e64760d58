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
// the same, floors to a different number for each of them: one below or one
// above, which is what a reordered formula would show.
TEST(Rates, FloorBoundariesFollowTheOrderOfTheSteps) {
  struct Case {
    const char* size;
    const char* videoSize; // nullptr: video mode
    const char* length;
    double shown;
    double otherOrder; // the floor of the other arrangement
  };
  const Case cases[] = {
      {"3.9", nullptr, "8.32", 64, 63},     {"3.9", nullptr, "0.13", 4096, 4095},
      {"5.1", nullptr, "0.08", 8703, 8704}, {"5.1", nullptr, "0.01", 69631, 69632},
      {"2.4", "0.9", "0.8", 256, 255},      {"2.4", "0.9", "0.1", 2048, 2047},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " / " + c.length);
    const double size = leadingValue(c.size);
    const double length = leadingValue(c.length);
    if (c.videoSize == nullptr) {
      EXPECT_EQ(floorValue(videoRate(size, length, 0)), c.shown);
      // All the scaling first, then one division.
      EXPECT_EQ(floorValue(size * 1024 * 8 / (length * 60)), c.otherOrder);
    } else {
      const double videoSize = leadingValue(c.videoSize);
      EXPECT_EQ(floorValue(audioRate(size, videoSize, length)), c.shown);
      // Dividing each size on its own before subtracting.
      EXPECT_EQ(floorValue(size / length / 60 * 1024 * 8 - videoSize / length / 60 * 1024 * 8), c.otherOrder);
    }
  }
}

// The steps an explanation shows are the worked example's, one at a time in
// their order, down to where the order decides the floor (256, not 255).
TEST(RateSteps, AreTheWorkedExampleAndEndAtTheRate) {
  const RateSteps video = videoRateSteps(640, 60, 64);
  EXPECT_NEAR(video[0], 10.667, 0.001); // MB per minute
  EXPECT_NEAR(video[1], 0.17778, 0.00001);
  EXPECT_NEAR(video[2], 182.044, 0.001);
  EXPECT_NEAR(video[3], 1456.356, 0.001);
  EXPECT_NEAR(video[4], 1392.356, 0.001);
  const RateSteps audio = audioRateSteps(640, 550, 120);
  EXPECT_EQ(audio[0], 90);
  EXPECT_EQ(audio[1], 0.75);
  EXPECT_DOUBLE_EQ(audio[4], 102.4);
  EXPECT_EQ(floorValue(audioRateSteps(2.4, 0.9, 0.8).back()), 256);
}

// A rate beyond the double range is blamed on the inputs of the step that
// left it, not on whichever input is left over.
TEST(RateFault, NamesTheInputsOfTheStepThatLeftTheRange) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double large = 1.7e308; // finite, but not once scaled to kilobits
  constexpr double tiny = 1e-321;   // a length that makes any size overflow
  constexpr double nearly = 1e308;  // finite, but not twice over
  struct Row {
    const char* name;
    double size;
    double videoSize; // NaN: video mode
    double length;
    RateFault fault;
  };
  const double video = std::numeric_limits<double>::quiet_NaN();
  const Row rows[] = {
      {"SizeBeyondDoubles", inf, video, 120, {.size = true}},
      {"AudioSizesBothBeyondDoubles", inf, inf, 120, {.size = true, .videoSize = true}},
      {"LargeSize", large, video, 120, {.size = true}},
      {"TinyLength", 640, video, tiny, {.length = true}},
      {"LargeSizeOverFractionOfAMinute", large, video, 0.5, {.length = true}},
      {"AudioLargeSize", large, 550, 120, {.size = true}},
      {"AudioLargeVideoSize", 640, large, 120, {.videoSize = true}},
      {"AudioNegativeSizeAndLargeVideoSize", -large, large, 120, {.size = true, .videoSize = true}},
      {"AudioDifferenceOfTwoSizes", nearly, -nearly, 120, {.size = true, .videoSize = true}},
      {"AudioVideoSizeBeyondDoubles", 640, -inf, 120, {.videoSize = true}},
      {"AudioTinyLength", 640, 550, tiny, {.length = true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const bool audio = !std::isnan(row.videoSize);
    const double rate =
        audio ? audioRate(row.size, row.videoSize, row.length) : videoRate(row.size, row.length, 64);
    EXPECT_FALSE(std::isfinite(rate));
    const RateFault fault = audio ? audioRateFault(row.size, row.videoSize, row.length)
                                  : videoRateFault(row.size, row.length, 64);
    EXPECT_EQ(fault.size, row.fault.size);
    EXPECT_EQ(fault.videoSize, row.fault.videoSize);
    EXPECT_EQ(fault.length, row.fault.length);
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
