#pragma once

#include "platform/launcher.h"

#include <string_view>

namespace tovik {

// Opens web addresses through QDesktopServices: the address is handed over as
// a URL, never as part of a command line.
class QtLauncher : public Launcher {
public:
  bool openUrl(std::string_view url) override;
};

} // namespace tovik
