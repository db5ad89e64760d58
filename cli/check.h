#pragma once

#include "cli/mediainput.h"
#include "cli/options.h"

// tovikbit-rate check: whether a finished file fits its limit, from the
// file's size, with a video rate for another attempt from its own streams
// when it does not.
namespace tovik::cli {

// Exit status when the file is larger than the limit.
inline constexpr int missesLimit = 5;

MediaRun runCheck(const Request& request);

} // namespace tovik::cli
