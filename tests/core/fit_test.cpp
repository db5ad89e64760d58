// The fit arithmetic: the rate is the largest whose encode, with the
// measured margin, still fits the limit; check's corrected rate likewise.
#include "core/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <utility>

namespace tovik::fit {
namespace {

// What an encode at `rate` takes at most, as the margin row allows for it.
double largestFile(const FitInput& input, double rate) {
  // The video stream grows by its tolerance: with someMargin's 0.021, a stream of 1,000,000 bytes
  // counts as 1,021,000.
  double bytes = streamBytes(rate, input.duration) * (1 + input.margin.videoTolerance);
  for (const AudioTrack& track : input.audio) {
    // A copied track keeps its exact size; only an encoded track gets the audio tolerance.
    bytes += streamBytes(track.rate, input.duration) * (1 + (track.copied ? 0 : input.margin.audioTolerance));
  }
  // Video frames and each track's audio packets are rounded up separately; the shortfall test
  // below counts 250 + 500 packets for 10 s with one track.
  const double packets =
      std::ceil(input.duration * input.frameRate) +
      static_cast<double>(input.audio.size()) * std::ceil(input.duration * audioPacketsPerSecond);
  // fixedBytes is paid once per file, bytesPerPacket once for every counted packet.
  return bytes + input.margin.fixedBytes + input.margin.bytesPerPacket * packets;
}

struct FitCase {
  const char* name;
  FitInput input;
};

// Google Test uses this to print a parameter in failure messages, so only the case's name appears.
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

// 1200 fixed bytes, 9.5 bytes per packet, 2.1% on video and 0.4% on encoded audio, as the
// expectations below rely on.
constexpr Margin someMargin{Encoder::X264, Container::Mp4, 1200, 9.5, 0.021, 0.004};
// With nothing allowed for, the file is exactly the sum of its stream bytes.
constexpr Margin noMargin{Encoder::X264, Container::Mp4, 0, 0, 0, 0};

class LargestThatFits : public ::testing::TestWithParam<FitCase> {};

TEST_P(LargestThatFits, TheRateFitsAndOneMoreDoesNot) {
  const FitInput& input = GetParam().input;
  const FitSteps steps = fitRate(input);
  ASSERT_GE(steps.rate, 1);
  // Because largestFile grows with the rate, fitting at the rate but not at rate + 1 makes it the
  // largest whole rate that fits.
  EXPECT_LE(largestFile(input, static_cast<double>(steps.rate)), static_cast<double>(input.limit));
  EXPECT_GT(largestFile(input, static_cast<double>(steps.rate + 1)), static_cast<double>(input.limit));
  EXPECT_EQ(steps.shortfallBytes, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fit, LargestThatFits, ::testing::Values(
    FitCase{"noAudioMiB", {25 * 1024 * 1024, 600, 25, {}, someMargin}},
    FitCase{"oneEncodedTrackMB", {8 * 1000 * 1000, 95.5, 23.976, {{128, false}}, someMargin}},
    FitCase{"twoTracksOneCopiedGiB", {std::uint64_t{4} << 30, 7200, 29.97, {{192, true}, {96, false}}, someMargin}},
    FitCase{"shortClipKiB", {600 * 1024, 10, 25, {{64, false}, {64, false}}, someMargin}},
    FitCase{"noMarginAtAll", {1000 * 1000, 8, 25, {}, noMargin}},
    FitCase{"windowsMegabyte", {700 * 1024000, 5400, 25, {{128, false}}, someMargin}}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Fit, CopiedAudioIsTakenAtItsRateEncodedAudioWithItsTolerance) {
  const FitSteps copied = fitRate({1000000, 10, 25, {{128, true}}, someMargin});
  const FitSteps encoded = fitRate({1000000, 10, 25, {{128, false}}, someMargin});
  // 128 kbit/s for 10 s is 160,000 bytes; the copied track takes exactly that, the encoded one
  // 0.4% more.
  EXPECT_DOUBLE_EQ(copied.audioBytes.at(0), 160000);
  EXPECT_DOUBLE_EQ(encoded.audioBytes.at(0), 160000 * 1.004);
}

TEST(Fit, ALimitBelowTheAudioAndOverheadGivesTheShortfall) {
  // 64 kbit/s for 10 s is 80,000 bytes; 1200 + 9.5 x (250 + 500) = 8325 more.
  const FitSteps steps = fitRate({80000, 10, 25, {{64, true}}, someMargin});
  // A rate below 1 means that no video rate fits; the limit covers only the audio, so the
  // shortfall is exactly the overhead.
  EXPECT_LT(steps.rate, 1);
  EXPECT_DOUBLE_EQ(steps.shortfallBytes, 8325);
}

TEST(Check, AFileAtTheLimitFitsWithNothingLeft) {
  // The argument order is limit, file size, video bytes and duration; a file exactly at the limit
  // still counts as fitting.
  const CheckResult result = checkFile(1000, 1000, 900, 1);
  EXPECT_TRUE(result.fits);
  EXPECT_EQ(result.left, 0u);
  EXPECT_EQ(result.unusedShare, 0);
}

TEST(Check, TheUnusedShareIsOfTheLimit) {
  const CheckResult result = checkFile(1000000, 940000, 900000, 10);
  EXPECT_TRUE(result.fits);
  EXPECT_EQ(result.left, 60000u);
  // 60,000 left divided by the 1,000,000 limit is 0.06; dividing by the 940,000-byte file would
  // give more.
  EXPECT_DOUBLE_EQ(result.unusedShare, 0.06);
}

TEST(Check, TheCorrectedRateTakesTheExcessOffTheVideo) {
  const std::uint64_t video = 1234567;
  const double duration = 12.3;
  const CheckResult result = checkFile(1000000, 1300000, video, duration);
  ASSERT_FALSE(result.fits);
  EXPECT_EQ(result.over, 300000u);
  // 1,234,567 minus the 300,000-byte excess leaves 934,567 bytes, and the corrected rate is the
  // largest whose stream fits in that.
  const double wanted = static_cast<double>(video - result.over);
  EXPECT_LE(streamBytes(static_cast<double>(result.correctedRate), duration), wanted);
  EXPECT_GT(streamBytes(static_cast<double>(result.correctedRate + 1), duration), wanted);
}

TEST(Check, NoRateHelpsWhenTheExcessIsMoreThanTheVideo) {
  // The excess of 4000 bytes is more than the 3000 bytes of video, so nothing is left for a rate.
  EXPECT_LT(checkFile(1000, 5000, 3000, 1).correctedRate, 1);
}

TEST(Names, ContainerFromTheOutputsExtension) {
  // The extension is matched regardless of case and only the last one counts; an extension on a
  // folder, or a bare name without a period, gives no container.
  const std::pair<const char*, std::optional<Container>> cases[] = {
      {"out.mp4", Container::Mp4},   {"out.M4V", Container::Mp4},      {"a b/out.mkv", Container::Matroska},
      {"out.webm", Container::WebM}, {"out.avi", std::nullopt},        {"folder.mkv/out", std::nullopt},
      {"mkv", std::nullopt},         {"out.tar.webm", Container::WebM}};
  for (const auto& [name, container] : cases) {
    EXPECT_EQ(containerOfFileName(name), container) << name;
  }
  // Encoder names are matched exactly, so "X265" is refused, and containerNamed does not accept
  // "matroska".
  EXPECT_EQ(encoderNamed("x265"), Encoder::X265);
  EXPECT_EQ(encoderNamed("X265"), std::nullopt);
  EXPECT_EQ(containerNamed("matroska"), std::nullopt);
}

// The rows the encode proof and README promise are measured, and every row
// allows for something, never less than nothing.
TEST(Margins, TheUsualPairsAreMeasuredAndNoneIsNegative) {
  const std::pair<Encoder, Container> promised[] = {{Encoder::X264, Container::Mp4},
                                                    {Encoder::X264, Container::Matroska},
                                                    {Encoder::X265, Container::Mp4},
                                                    {Encoder::Vp9, Container::WebM},
                                                    {Encoder::Av1, Container::Matroska}};
  for (const auto& [encoder, container] : promised) {
    const std::optional<Margin> margin = marginFor(encoder, container);
    ASSERT_TRUE(margin) << encoderName(encoder) << " in " << containerName(container);
    // Either fixedBytes or bytesPerPacket may be zero, but not both.
    EXPECT_GT(margin->fixedBytes + margin->bytesPerPacket, 0);
    EXPECT_GE(margin->videoTolerance, 0);
    EXPECT_GE(margin->audioTolerance, 0);
  }
}

} // namespace
} // namespace tovik::fit
