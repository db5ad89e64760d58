#pragma once

#include "platform/settingsstore.h"

#include <memory>

namespace tovik::defaults {

// The user's settings store that the stored defaults are read from and saved
// to, the same for the window and for tovikbit-rate: the key-file store of
// the stored defaults' application (TovikBit/TovikBit.conf), never named
// after what the window or the boxes show.
std::unique_ptr<SettingsStore> makeUserStore();

} // namespace tovik::defaults
