#pragma once

#include "cli/mediainput.h"
#include "cli/options.h"

// tovikbit-rate fit: the video rate at which a two-pass encode of the source
// fits the limit, read from the source's headers with the measured margin.
namespace tovik::cli {

MediaRun runFit(const Request& request);

} // namespace tovik::cli
