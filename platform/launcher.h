#pragma once

#include <string_view>

namespace tovik {

// Opens a web address in the user's browser, without waiting for it.
class Launcher {
public:
  virtual ~Launcher() = default;

  // Returns false when no browser could be started.
  virtual bool openUrl(std::string_view url) = 0;
};

} // namespace tovik
