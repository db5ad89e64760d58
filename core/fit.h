#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The video rate at which a two-pass encode fits a file size limit, with the
// container's overhead and the encoder's tolerance as measured on real
// encodes (bench/margins.sh), and the reading of a finished file against its
// limit. Sizes are in bytes, lengths in seconds, rates in kbit/s of 1000 bits.
namespace tovik::fit {

enum class Container { Mp4, Matroska, WebM };
enum class Encoder { X264, X265, Vp9, Av1 };

// One row of the margin table: what an encoder in a container adds to the
// rates asked for.
struct Margin {
  Encoder encoder;
  Container container;
  double fixedBytes;     // headers and index, whatever the length
  double bytesPerPacket; // framing of each video frame and audio packet
  double videoTolerance; // largest share by which the video came out above its rate
  double audioTolerance; // likewise for the encoded audio (AAC; Opus in WebM)
};

// The row measured for this pair; none for a pair that was not measured.
std::optional<Margin> marginFor(Encoder encoder, Container container);

std::optional<Container> containerNamed(std::string_view word); // mp4, mkv, webm
std::optional<Encoder> encoderNamed(std::string_view word);     // x264, x265, vp9, av1
// The container a file name's extension stands for (.mp4, .m4v, .mkv, .webm).
std::optional<Container> containerOfFileName(std::string_view name);
std::string_view containerName(Container container); // "MP4", "Matroska", "WebM"
std::string_view encoderName(Encoder encoder);       // "x264", ...
// Whether the encoder's row was measured, and is meant, in two passes:
// Debian's ffmpeg gives SVT-AV1 no first pass, so AV1 runs in one.
bool twoPasses(Encoder encoder);

// Audio frames a second that the overhead counts for each track: AAC at
// 48 kHz makes 46.9, Opus at its usual 20 ms 50; 50 covers both.
inline constexpr double audioPacketsPerSecond = 50;

struct AudioTrack {
  double rate = 0;     // kbit/s
  bool copied = false; // kept as it is, so its size is what it is: no tolerance
};

struct FitInput {
  std::uint64_t limit = 0;
  double duration = 0; // seconds
  double frameRate = 0;
  std::vector<AudioTrack> audio;
  Margin margin;
};

// Each deduction from the limit, in bytes, in the order taken, and the rate.
struct FitSteps {
  std::vector<double> audioBytes; // per track, with its tolerance
  double packets = 0;             // video frames and audio packets
  double overheadBytes = 0;       // fixed + per packet
  double videoBytes = 0;          // left for the video
  double toleranceBytes = 0;      // kept back for the encoder going over
  double rateExact = 0;           // the rate before it is floored
  std::int64_t rate = 0;          // kbit/s, floored; below 1 when nothing is left
  double shortfallBytes = 0;      // when the audio and overhead alone exceed the limit
};

FitSteps fitRate(const FitInput& input);

// The bytes a stream at `rate` kbit/s takes in `duration` seconds.
double streamBytes(double rate, double duration);

// Bits per pixel of the video at this rate, size and frame rate.
double bitsPerPixel(double rate, int width, int height, double frameRate);

// Bits per pixel below which the encoder's picture usually suffers.
double usualBitsPerPixel(Encoder encoder);

struct CheckResult {
  bool fits = false;
  std::uint64_t left = 0;         // bytes under the limit
  std::uint64_t over = 0;         // bytes above it
  double unusedShare = 0;         // of the limit, when it fits
  std::int64_t correctedRate = 0; // kbit/s for another attempt when it misses; below 1 when none helps
};

// `videoBytes` is the file's own video stream; the corrected rate is the one
// at which that stream would have been as much smaller as the file is over.
CheckResult checkFile(std::uint64_t limit, std::uint64_t fileBytes, std::uint64_t videoBytes,
                      double duration);

// Share of the limit left unused above which check says so.
inline constexpr double unusedNote = 0.05;

} // namespace tovik::fit
