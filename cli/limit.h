#pragma once

#include "core/sizes.h"

#include <cstdint>
#include <string>
#include <variant>

// --limit, read once where the options are read: the text as given, its
// bytes and the unit it was given in.
namespace tovik::cli {

struct Limit {
  std::string text;
  std::uint64_t bytes = 0;
  sizes::Unit unit;
};

// The limit, or the usage error's message (no unit, an unknown one, a
// malformed number, beyond what is taken).
std::variant<Limit, std::string> limitFrom(const std::string& text);

// The limit in bytes and in its own unit: "26214400 bytes (25.00 MiB)".
std::string limitText(const Limit& limit);

} // namespace tovik::cli
