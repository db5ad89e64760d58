#pragma once

#include "cli/limit.h"
#include "window/storedinputs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The command line of tovikbit-rate, read with getopt_long (GNU conventions:
// long options with their short forms, "--name=value" or "--name value",
// unique abbreviations of long names, "--" ends the options).
namespace tovik::cli {

// video and audio are the window's own; size is the reverse, the size a rate
// gives; fit and check read a media file (cli/fit.h, cli/check.h).
enum class Mode { Video, Audio, Size, Fit, Check };

// What to work out, with the texts to type into the window's boxes. An input
// left out keeps what the window loads at start.
struct Request {
  Mode mode = Mode::Video;
  // What the options of the window's stored inputs give, by the inputs' place
  // in their table: a box's text, or "0" for a check box's option (which
  // clears it). typed() finds one by its control.
  std::array<std::optional<std::string>, stored::inputs.size()> given;
  // --length in clock form (m:ss, h:mm:ss), or for size in any form.
  std::optional<std::uint64_t> lengthMilliseconds;
  std::optional<std::string> limit;      // the file size with its unit (video, audio: instead of --size)
  std::optional<Limit> limitRead;        // --limit as read, once the options are read
  std::vector<std::string> audioRates;   // every --audio, in order (fit: one per output track)
  std::vector<std::uint64_t> audioKbits; // size: each of audioRates read, in kbit/s
  std::optional<bool> standard;          // audio mode: --standard or --raw
  std::optional<std::uint64_t> video;    // size: the video rate in kbit/s
  std::optional<std::string> unit;       // size: the unit of the size, a symbol of core/sizes.h
  bool noDefaults = false;
  bool explain = false;
  bool json = false;
  // fit and check
  std::string source;                   // the media file
  std::optional<std::string> container; // fit: mp4, mkv or webm
  std::optional<std::string> encoder;   // fit: x264, x265, vp9 or av1
  std::optional<std::string> output;    // fit: the output's name, for its container
  bool ffmpeg = false;                  // fit: print ffmpeg's arguments

  std::optional<std::string>& typed(Id control);
  const std::optional<std::string>& typed(Id control) const;
};

enum class Info { Help, Version };

// A usage error: the message for its first line, and whether --json asked
// for the answer as an object.
struct UsageError {
  std::string message;
  bool json = false;
};

using Parsed = std::variant<Request, Info, UsageError>;

Parsed parseArguments(int argc, char** argv);

inline constexpr const char* usageLine =
    "Usage: tovikbit-rate video|audio|size|fit|check [OPTION]...  ('tovikbit-rate --help' lists the options)";

const char* helpText();

} // namespace tovik::cli
