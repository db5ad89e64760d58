#include "cli/options.h"

#include <getopt.h>

#include <string_view>
#include <vector>

namespace tovik::cli {

namespace {

// Values of the options that have no short form.
enum LongOnly : int { noAudioOption = 256, videoSizeOption, standardOption, rawOption, noDefaultsOption };

constexpr option longOptions[] = {
    {"length", required_argument, nullptr, 'l'},
    {"size", required_argument, nullptr, 's'},
    {"audio", required_argument, nullptr, 'a'},
    {"no-audio", no_argument, nullptr, noAudioOption},
    {"video-size", required_argument, nullptr, videoSizeOption},
    {"standard", no_argument, nullptr, standardOption},
    {"raw", no_argument, nullptr, rawOption},
    {"no-defaults", no_argument, nullptr, noDefaultsOption},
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

} // namespace

Parsed parseArguments(int argc, char** argv) {
  Request request;
  bool audioGiven = false;
  bool videoSizeGiven = false;
  bool snapGiven = false;
  std::string snapOption;
  std::vector<std::string> operands;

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
      break;
    case 's':
      request.size = optarg;
      break;
    case 'a':
      request.audio = optarg;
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
Work out a bit rate as the TovikBit window does, for scripts and terminals.

  video   the average video bit rate that fills the file, after the audio rate
  audio   the audio bit rate left once the video part takes its size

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

Example:  ffmpeg ... -b:v "$(tovikbit-rate video --length 60 --size 700)k" ...
)";
}

} // namespace tovik::cli
