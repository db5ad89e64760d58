#include "cli/options.h"

#include <getopt.h>

#include <string_view>
#include <vector>

namespace tovik::cli {

namespace {

// Values of the options that have no short form.
enum LongOnly : int {
  noAudioOption = 256,
  videoSizeOption,
  standardOption,
  rawOption,
  noDefaultsOption,
  limitOption,
  containerOption,
  encoderOption,
  outputOption,
  ffmpegOption,
};

constexpr option longOptions[] = {
    {"length", required_argument, nullptr, 'l'},
    {"size", required_argument, nullptr, 's'},
    {"audio", required_argument, nullptr, 'a'},
    {"no-audio", no_argument, nullptr, noAudioOption},
    {"video-size", required_argument, nullptr, videoSizeOption},
    {"standard", no_argument, nullptr, standardOption},
    {"raw", no_argument, nullptr, rawOption},
    {"no-defaults", no_argument, nullptr, noDefaultsOption},
    {"limit", required_argument, nullptr, limitOption},
    {"container", required_argument, nullptr, containerOption},
    {"encoder", required_argument, nullptr, encoderOption},
    {"output", required_argument, nullptr, outputOption},
    {"ffmpeg", no_argument, nullptr, ffmpegOption},
    {"explain", no_argument, nullptr, 'e'},
    {"json", no_argument, nullptr, 'j'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' tells a missing value from an unknown option.
constexpr const char* shortOptions = ":l:s:a:ejhV";

std::optional<Mode> modeNamed(std::string_view word) {
  if (word == "video") {
    return Mode::Video;
  }
  if (word == "audio") {
    return Mode::Audio;
  }
  if (word == "fit") {
    return Mode::Fit;
  }
  if (word == "check") {
    return Mode::Check;
  }
  return std::nullopt;
}

// The option as it was written, without a value joined to it with '='.
std::string writtenOption(char** argv, int index) {
  std::string written = argv[index];
  if (const auto equals = written.find('='); written.starts_with("--") && equals != std::string::npos) {
    written.resize(equals);
  }
  return written;
}

// fit SOURCE or check FILE, with the options each takes.
Parsed mediaRequest(Request request, const std::vector<std::string>& operands,
                    const std::vector<std::string>& rateOptions, const std::vector<std::string>& fitOptions,
                    bool audioModeOption) {
  const bool fit = request.mode == Mode::Fit;
  const std::string name = fit ? "fit" : "check";
  if (operands.empty()) {
    return UsageError{std::string("name the ") + (fit ? "source" : "file") + " to read: tovikbit-rate " +
                      name + (fit ? " SOURCE" : " FILE") + " --limit SIZE"};
  }
  if (operands.size() > 1) {
    return UsageError{"unexpected argument '" + operands[1] + "'"};
  }
  request.source = operands.front();
  if (!rateOptions.empty()) {
    return UsageError{rateOptions.front() + " is an option of video and audio"};
  }
  if (audioModeOption) {
    return UsageError{"--video-size, --standard and --raw are options of audio"};
  }
  if (!fit && (request.audio || request.noAudio || !fitOptions.empty())) {
    return UsageError{(!fitOptions.empty() ? fitOptions.front()
                       : request.noAudio   ? std::string("--no-audio")
                                           : std::string("--audio")) +
                      " is an option of fit"};
  }
  if (!request.limit) {
    return UsageError{"give the size limit: --limit SIZE, e.g. --limit 25MiB"};
  }
  if (request.audio && request.noAudio) {
    return UsageError{"--audio and --no-audio cannot both be given"};
  }
  if (static_cast<int>(request.explain) + static_cast<int>(request.json) + static_cast<int>(request.ffmpeg) >
      1) {
    return UsageError{"give at most one of --explain, --json and --ffmpeg"};
  }
  return request;
}

} // namespace

Parsed parseArguments(int argc, char** argv) {
  Request request;
  bool audioGiven = false;
  bool videoSizeGiven = false;
  bool snapGiven = false;
  std::string snapOption;
  std::vector<std::string> operands;
  std::vector<std::string> mediaOptions; // options of fit and check
  std::vector<std::string> fitOptions;   // options of fit alone
  std::vector<std::string> rateOptions;  // options of video and audio alone

  // The mode first, as the usage writes it, leaves getopt the options alone,
  // whether or not it may reorder the arguments (POSIXLY_CORRECT).
  int first = 0;
  std::optional<Mode> mode;
  if (argc > 1 && (mode = modeNamed(argv[1]))) {
    first = 1;
  }
  opterr = 0;
  optind = 1;
  const int count = argc - first;
  char** args = argv + first;
  int option = 0;
  while ((option = getopt_long(count, args, shortOptions, longOptions, nullptr)) != -1) {
    switch (option) {
    case 'l':
      request.length = optarg;
      rateOptions.emplace_back("--length");
      break;
    case 's':
      request.size = optarg;
      rateOptions.emplace_back("--size");
      break;
    case 'a':
      request.audio = optarg;
      request.audioRates.emplace_back(optarg);
      audioGiven = true;
      break;
    case noAudioOption:
      request.noAudio = true;
      audioGiven = true;
      break;
    case videoSizeOption:
      request.videoSize = optarg;
      videoSizeGiven = true;
      break;
    case standardOption:
    case rawOption:
      if (request.standard && *request.standard != (option == standardOption)) {
        return UsageError{"--standard and --raw cannot both be given"};
      }
      request.standard = option == standardOption;
      snapGiven = true;
      snapOption = option == standardOption ? "--standard" : "--raw";
      break;
    case noDefaultsOption:
      request.noDefaults = true;
      break;
    case limitOption:
      request.limit = optarg;
      mediaOptions.emplace_back("--limit");
      break;
    case containerOption:
      request.container = optarg;
      fitOptions.emplace_back("--container");
      break;
    case encoderOption:
      request.encoder = optarg;
      fitOptions.emplace_back("--encoder");
      break;
    case outputOption:
      request.output = optarg;
      fitOptions.emplace_back("--output");
      break;
    case ffmpegOption:
      request.ffmpeg = true;
      fitOptions.emplace_back("--ffmpeg");
      break;
    case 'e':
      request.explain = true;
      break;
    case 'j':
      request.json = true;
      break;
    case 'h':
      return Info::Help;
    case 'V':
      return Info::Version;
    case ':':
      return UsageError{"option '" + writtenOption(args, optind - 1) + "' needs a value"};
    default:
      if (optopt != 0) {
        return UsageError{std::string("unknown option '-") + static_cast<char>(optopt) + "'"};
      }
      return UsageError{"unknown option '" + writtenOption(args, optind - 1) + "'"};
    }
  }
  for (int i = optind; i < count; ++i) {
    operands.emplace_back(args[i]);
  }
  if (!mode) {
    if (operands.empty()) {
      return UsageError{"say which rate to work out: video or audio"};
    }
    mode = modeNamed(operands.front());
    if (!mode) {
      return UsageError{"unknown rate '" + operands.front() + "': say video or audio"};
    }
    operands.erase(operands.begin());
  }
  if (*mode == Mode::Fit || *mode == Mode::Check) {
    request.mode = *mode;
    return mediaRequest(std::move(request), operands, rateOptions, fitOptions, videoSizeGiven || snapGiven);
  }
  if (!mediaOptions.empty() || !fitOptions.empty()) {
    const std::string& named = mediaOptions.empty() ? fitOptions.front() : mediaOptions.front();
    return UsageError{named +
                      (mediaOptions.empty() ? " is an option of fit" : " is an option of fit and check")};
  }
  if (!operands.empty()) {
    return UsageError{"unexpected argument '" + operands.front() + "'"};
  }
  request.mode = *mode;
  if (request.audio && request.noAudio) {
    return UsageError{"--audio and --no-audio cannot both be given"};
  }
  if (request.mode == Mode::Video && (videoSizeGiven || snapGiven)) {
    return UsageError{std::string(videoSizeGiven ? "--video-size" : snapOption) + " is an option of audio"};
  }
  if (request.mode == Mode::Audio && audioGiven) {
    return UsageError{std::string(request.noAudio ? "--no-audio" : "--audio") + " is an option of video"};
  }
  if (request.explain && request.json) {
    return UsageError{"--explain and --json cannot both be given"};
  }
  return request;
}

const char* helpText() {
  return R"(Usage: tovikbit-rate video [--length MIN] [--size MB] [--audio KBPS | --no-audio]
  or:  tovikbit-rate audio [--length MIN] [--size MB] [--video-size MB] [--standard | --raw]
  or:  tovikbit-rate fit SOURCE --limit SIZE [--audio KBPS]... [--no-audio]
                     [--container mp4|mkv|webm] [--encoder x264|x265|vp9|av1]
                     [--output NAME] [--explain | --ffmpeg | --json]
  or:  tovikbit-rate check FILE --limit SIZE [--explain | --json]
Work out a bit rate as the TovikBit window does, for scripts and terminals.

  video   the average video bit rate that fills the file, after the audio rate
  audio   the audio bit rate left once the video part takes its size
  fit     the video rate (kbit/s) at which a two-pass encode of SOURCE fits
          the limit, with the container's overhead and the encoder's
          tolerance as measured on real encodes
  check   whether a finished FILE fits the limit, and by how much

Inputs (each typed as into the window's box and read the same way; one left
out comes from the defaults the window loads at start):
  -l, --length=MIN       length of the video in minutes
  -s, --size=MB          desired size of the whole file in megabytes
  -a, --audio=KBPS       audio bit rate taken off, in kbit/s (video)
      --no-audio         take no audio rate off (video)
      --video-size=MB    size of the video part in megabytes (audio)
      --standard         snap the audio rate down to a standard rate (audio;
                         the window's own start state)
      --raw              show the audio rate as it comes out (audio)
      --no-defaults      use the built-in defaults, not the stored ones

Fit and check (SOURCE and FILE are read with FFmpeg's libraries):
      --limit=SIZE       the size the file must not exceed, with its unit:
                         B, kB, MB, GB (powers of 1000) or KiB, MiB, GiB
                         (powers of 1024), e.g. 25MiB or "8 MB"
      --audio=KBPS       fit: one output audio track at this rate; repeat it
                         for each track (left out: the source's own tracks,
                         copied at their own rates)
      --no-audio         fit: no audio in the output
      --container=NAME   fit: mp4, mkv or webm (left out: from --output's
                         extension, else mkv)
      --encoder=NAME     fit: x264 (the default), x265, vp9 or av1
      --output=NAME      fit: the output file's name, for its container
      --ffmpeg           fit: print ffmpeg's arguments for the rates, one line

Output:
  -e, --explain          after the result, show the working and what decides
                         whether a file really fits
  -j, --json             print one JSON object instead
  -h, --help             show this help and exit
  -V, --version          show the version and exit

One MB counts as 1024 x 8 kbit (1,024,000 bytes at 1000 bits per kbit).

Exit status:
  0  the result, above zero, alone on one line of standard output
  1  invalid inputs: each problem on a line of standard error
  2  a usage error, or a value the window's box would cut or refuse
  3  the result is not above zero: it is printed, and the window's hint is
     written to standard error
  4  the output could not be written
  5  check: the file is larger than the limit (by how much, and a video
     rate for another attempt, on standard error)
For fit and check, 1 means the file could not be read as a video (the reason
on standard error), and 3 that the limit leaves no room for the video (the
shortfall on standard error); nothing is printed on standard output then.

Example:  ffmpeg ... -b:v "$(tovikbit-rate video --length 60 --size 700)k" ...
          ffmpeg -i in.mkv ... $(tovikbit-rate fit in.mkv --limit 25MiB --ffmpeg)
)";
}

} // namespace tovik::cli
