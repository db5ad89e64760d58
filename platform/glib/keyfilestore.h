#pragma once

#include "platform/settingsstore.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovik {

// An application's settings in a GLib key file, with a group per section:
// $XDG_CONFIG_HOME/<application>/<application>.conf, found once when the
// store is made; while the user has none, the first such file in
// $XDG_CONFIG_DIRS gives the values. A read looks at the disk each time and
// never writes; a commit changes only the keys written, and replaces the
// user's file whole, with its owner, group and mode, or not at all; a file
// its owner may not write is left as it is. What a commit makes (the file,
// its folders) takes the owner and group of the folder it is made in.
class KeyFileStore : public SettingsStore {
public:
  explicit KeyFileStore(std::string_view application);

  Section readSection(std::string_view section) override;
  void write(std::string_view section, std::string_view key, std::string_view text) override;
  Outcome commit() override;
  // The user's file; empty when no home folder is known.
  std::string location() const override;
  // "<file>: <why>", the file's name with its control characters escaped.
  std::string readProblem() const override;

  // Two hundred times what the program writes, yet parsed in well under a
  // millisecond. A larger file holds no values and is never replaced.
  static constexpr std::size_t maxFileSize = 16 * 1024;

private:
  std::string path_;
  std::vector<std::string> systemPaths_;
  std::string readProblem_;
  // section -> key -> text
  std::map<std::string, Section, std::less<>> pending_;
};

} // namespace tovik
