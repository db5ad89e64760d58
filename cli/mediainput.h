#pragma once

#include "cli/limit.h"
#include "cli/output.h"
#include "core/sizes.h"
#include "media/probe.h"

#include <cstdint>
#include <string>
#include <variant>

// What fit and check share: the limit as given, the file read with its
// failure put in words, and how they end.
namespace tovik::cli {

// fit's and check's result: what to write and the exit status.
struct MediaRun {
  Text text;
  int status = 0;
};

// A path as it can be shown on one line: in single quotes, with control
// characters written as escapes, so that a name with a newline cannot forge
// a line of output.
std::string quotedPath(const std::string& path);

// "tovikbit-rate: " and the message, one line.
std::string errorLine(const std::string& message);

// A failed run: the message on standard error and, for --json, one object
// with the status and the problem.
MediaRun failedRun(const char* mode, const std::string& source, bool json, int status,
                   const std::string& message);

} // namespace tovik::cli
