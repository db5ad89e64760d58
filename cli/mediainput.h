#pragma once

#include "cli/output.h"
#include "core/sizes.h"
#include "media/probe.h"

#include <cstdint>
#include <string>
#include <variant>

// What fit and check share: the limit as given, the file read with its
// failure put in words, and how they end.
namespace tovik::cli {

struct Limit {
  std::string text;
  std::uint64_t bytes = 0;
  sizes::Unit unit;
};

// fit's and check's result: what to write and the exit status.
struct MediaRun {
  Text text;
  int status = 0;
};

// The limit, or the usage error's message (no unit, an unknown one, a
// malformed number, beyond what is taken).
std::variant<Limit, std::string> limitFrom(const std::string& text);

// A path as it can be shown on one line: in single quotes, with control
// characters written as escapes, so that a name with a newline cannot forge
// a line of output.
std::string quotedPath(const std::string& path);

// "tovikbit-rate: " and the message, one line.
std::string errorLine(const std::string& message);

// The limit in bytes and in its own unit: "26214400 bytes (25.00 MiB)".
std::string limitText(const Limit& limit);

// A failed run: the message on standard error and, for --json, one object
// with the status and the problem.
MediaRun failedRun(const char* mode, const std::string& source, bool json, int status,
                   const std::string& message);

} // namespace tovik::cli
