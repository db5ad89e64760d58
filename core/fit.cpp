#include "core/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tovik::fit {

namespace {

// Measured by bench/margins.sh (encodes of noisy clips with Debian's ffmpeg,
// see README), which prints these rows: on Debian 12 (ffmpeg 5.1) and 13
// (7.1), the larger of the two for each value. Each value is the largest seen
// over the clips of its row, so each is what the row must allow for.
// clang-format off
constexpr std::array<Margin, 9> margins{{
    {Encoder::X264, Container::Mp4, 2176, 9.56, 0.0019, 0.0066},
    {Encoder::X264, Container::Matroska, 834, 6.86, 0.0019, 0.0066},
    {Encoder::X265, Container::Mp4, 4628, 9.50, 0.0000, 0.0066},
    {Encoder::X265, Container::Matroska, 3277, 6.84, 0.0000, 0.0066},
    {Encoder::Vp9, Container::WebM, 700, 7.28, 0.0003, 0.0000},
    {Encoder::Vp9, Container::Matroska, 758, 6.88, 0.0003, 0.0066},
    {Encoder::Av1, Container::Matroska, 787, 6.79, 0.1718, 0.0076},
    {Encoder::Av1, Container::WebM, 711, 7.20, 0.1744, 0.0000},
    {Encoder::Av1, Container::Mp4, 1082, 8.70, 0.1738, 0.0076},
}};
// clang-format on

// Each choice with the word the command line takes and the name messages use.
template <typename T> struct Named {
  std::string_view word;
  std::string_view name;
  T value;
};

constexpr std::array<Named<Container>, 3> containers{{
    {"mp4", "MP4", Container::Mp4},
    {"mkv", "Matroska", Container::Matroska},
    {"webm", "WebM", Container::WebM},
}};

constexpr std::array<Named<Encoder>, 4> encoders{{
    {"x264", "x264", Encoder::X264},
    {"x265", "x265", Encoder::X265},
    {"vp9", "VP9", Encoder::Vp9},
    {"av1", "AV1", Encoder::Av1},
}};

template <typename T, std::size_t N>
std::optional<T> valueOf(const std::array<Named<T>, N>& table, std::string_view word) {
  for (const Named<T>& entry : table) {
    if (entry.word == word) {
      return entry.value;
    }
  }
  return std::nullopt;
}

template <typename T, std::size_t N> std::string_view nameOf(const std::array<Named<T>, N>& table, T value) {
  for (const Named<T>& entry : table) {
    if (entry.value == value) {
      return entry.name;
    }
  }
  return "";
}

} // namespace

std::optional<Margin> marginFor(Encoder encoder, Container container) {
  for (const Margin& margin : margins) {
    if (margin.encoder == encoder && margin.container == container) {
      return margin;
    }
  }
  return std::nullopt;
}

std::optional<Container> containerNamed(std::string_view word) {
  return valueOf(containers, word);
}

std::optional<Encoder> encoderNamed(std::string_view word) {
  return valueOf(encoders, word);
}

std::optional<Container> containerOfFileName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) {
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (extension == "m4v") {
    return Container::Mp4;
  }
  return containerNamed(extension);
}

std::string_view containerName(Container container) {
  return nameOf(containers, container);
}

std::string_view encoderName(Encoder encoder) {
  return nameOf(encoders, encoder);
}

double streamBytes(double rate, double duration) {
  return rate * 1000 / 8 * duration;
}

FitSteps fitRate(const FitInput& input) {
  FitSteps steps;
  double audio = 0;
  for (const AudioTrack& track : input.audio) {
    const double tolerance = track.copied ? 0 : input.margin.audioTolerance;
    steps.audioBytes.push_back(streamBytes(track.rate, input.duration) * (1 + tolerance));
    audio += steps.audioBytes.back();
  }
  steps.packets = std::ceil(input.duration * input.frameRate) +
                  static_cast<double>(input.audio.size()) * std::ceil(input.duration * audioPacketsPerSecond);
  steps.overheadBytes = input.margin.fixedBytes + input.margin.bytesPerPacket * steps.packets;
  const double left = static_cast<double>(input.limit) - audio - steps.overheadBytes;
  if (left <= 0) {
    steps.shortfallBytes = -left;
    return steps;
  }
  steps.videoBytes = left;
  // The encoder may land up to its tolerance above the rate asked for, so
  // the rate is the one whose stream, that much larger, still fills no more
  // than what is left.
  const double planned = left / (1 + input.margin.videoTolerance);
  steps.toleranceBytes = left - planned;
  steps.rateExact = planned * 8 / 1000 / input.duration;
  steps.rate = static_cast<std::int64_t>(std::min(std::floor(steps.rateExact), 9.0e18));
  return steps;
}

double bitsPerPixel(double rate, int width, int height, double frameRate) {
  return rate * 1000 / (static_cast<double>(width) * height * frameRate);
}

double usualBitsPerPixel(Encoder encoder) {
  // The "Kush gauge" (K. Amerasinghe, "H.264 for the rest of us", Adobe,
  // 2010): width x height x frame rate x 0.07 bits for H.264 at low motion,
  // i.e. 0.07 bits per pixel. The later codecs need less for the same
  // picture: HEVC and VP9 about half of H.264's rate (J.-R. Ohm et al.,
  // "Comparison of the Coding Efficiency of Video Coding Standards", IEEE
  // TCSVT 22(12), 2012, for HEVC; VP9 is usually reported close to HEVC), AV1
  // some 30% less again.
  switch (encoder) {
  case Encoder::X264:
    return 0.07;
  case Encoder::X265:
  case Encoder::Vp9:
    return 0.035;
  case Encoder::Av1:
    return 0.025;
  }
  return 0;
}

bool twoPasses(Encoder encoder) {
  return encoder != Encoder::Av1;
}

CheckResult checkFile(std::uint64_t limit, std::uint64_t fileBytes, std::uint64_t videoBytes,
                      double duration) {
  CheckResult result;
  result.fits = fileBytes <= limit;
  if (result.fits) {
    result.left = limit - fileBytes;
    result.unusedShare = limit == 0 ? 0 : static_cast<double>(result.left) / static_cast<double>(limit);
    return result;
  }
  result.over = fileBytes - limit;
  if (videoBytes > result.over && duration > 0) {
    result.correctedRate = static_cast<std::int64_t>(
        std::floor(static_cast<double>(videoBytes - result.over) * 8 / 1000 / duration));
  }
  return result;
}

} // namespace tovik::fit
