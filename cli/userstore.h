#pragma once

#include "platform/settingsstore.h"

#include <memory>

namespace tovik::cli {

// The settings store the window program reads its defaults from, made the
// way the window program makes it.
std::unique_ptr<SettingsStore> makeUserStore();

} // namespace tovik::cli
