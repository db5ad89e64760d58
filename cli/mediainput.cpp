/*
 * Helpers that fit and check share for showing a source path and for ending in failure: one error
 * line on standard error and, with --json, one object on standard output.
 */
#include "cli/mediainput.h"

#include <cstdio>

namespace tovik::cli {

std::string quotedPath(const std::string& path) {
  std::string quoted = "'";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\\') {
      quoted += "\\\\";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string errorLine(const std::string& message) {
  return "tovikbit-rate: " + message + "\n";
}

MediaRun failedRun(const char* mode, const std::string& source, bool json, int status,
                   const std::string& message) {
  MediaRun run;
  run.status = status;
  run.text.err = errorLine(message);
  if (json) {
    run.text.out = "{\"mode\":" + jsonString(mode) + ",\"source\":" + jsonString(source) + ",\"problems\":[" +
                   jsonString(message) + "],\"status\":" + std::to_string(status) + "}\n";
  }
  return run;
}

} // namespace tovik::cli
