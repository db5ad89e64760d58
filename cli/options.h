#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The command line of tovikbit-rate, read with getopt_long (GNU conventions:
// long options with their short forms, "--name=value" or "--name value",
// unique abbreviations of long names, "--" ends the options).
namespace tovik::cli {

// fit and check read a media file (cli/fit.h, cli/check.h).
enum class Mode { Video, Audio, Fit, Check };

// What to work out, with the texts to type into the window's boxes. An input
// left out keeps what the window loads at start.
struct Request {
  Mode mode = Mode::Video;
  std::optional<std::string> length;
  std::optional<std::string> size;
  std::optional<std::string> audio;     // video mode: ticks the audio box, then types this
  bool noAudio = false;                 // video mode: unticks the audio box
  std::optional<std::string> videoSize; // audio mode
  std::optional<bool> standard;         // audio mode: --standard or --raw
  bool noDefaults = false;
  bool explain = false;
  bool json = false;
  // fit and check
  std::string source;                   // the media file
  std::optional<std::string> limit;     // a size with its unit
  std::vector<std::string> audioRates;  // fit: each --audio, one per output track
  std::optional<std::string> container; // fit: mp4, mkv or webm
  std::optional<std::string> encoder;   // fit: x264, x265, vp9 or av1
  std::optional<std::string> output;    // fit: the output's name, for its container
  bool ffmpeg = false;                  // fit: print ffmpeg's arguments
};

enum class Info { Help, Version };

// A usage error: the message for its first line.
struct UsageError {
  std::string message;
};

using Parsed = std::variant<Request, Info, UsageError>;

Parsed parseArguments(int argc, char** argv);

inline constexpr const char* usageLine =
    "Usage: tovikbit-rate video|audio [OPTION]...  ('tovikbit-rate --help' lists the options)";

const char* helpText();

} // namespace tovik::cli
