#pragma once

#include "cli/options.h"
#include "cli/output.h"
#include "core/sizes.h"

#include <cstdint>
#include <vector>

// size: the reverse of video, the size of a file's streams at the given rates
// over the given length. The container's own bytes come on top.
namespace tovik::cli {

struct SizeOutcome {
  std::uint64_t milliseconds = 0;
  std::uint64_t video = 0;          // kbit/s
  std::vector<std::uint64_t> audio; // kbit/s, one per track
  std::uint64_t totalRate = 0;      // kbit/s
  std::uint64_t bits = 0;
  std::uint64_t bytes = 0; // rounded up: a file holds whole bytes
  sizes::Unit unit;
};

// From a request of mode size, whose length and rates have been read.
SizeOutcome sizeOf(const Request& request);

Text sizePlain(const SizeOutcome& outcome);
Text sizeExplained(const SizeOutcome& outcome, const std::string& lengthText);
Text sizeJson(const SizeOutcome& outcome, const std::string& lengthText);

} // namespace tovik::cli
