#pragma once

#include "platform/settingsstore.h"

#include <cstddef>

namespace tovik {

// The settings in GLib key files, $XDG_CONFIG_HOME/<folder>/<application>.conf
// with a group per section; while the user has none, the first such file in
// $XDG_CONFIG_DIRS gives the values. A read looks at the disk each time and
// never writes; a commit replaces the user's file whole or not at all.
class KeyFileStore : public SettingsStore {
public:
  explicit KeyFileStore(std::string folder);

  Section readSection(std::string_view application, std::string_view section) override;
  void write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;
  Outcome commit() override;
  std::string location() const override;

  // Two hundred times what the program writes, yet parsed in well under a
  // millisecond. A larger file holds no values and is never replaced.
  static constexpr std::size_t maxFileSize = 16 * 1024;

  // The keys of a section in the bytes of a settings file, as a start reads them.
  static Section sectionOf(std::string_view file, std::string_view section);

  // The bytes as GKeyFile is given them: hand-editing habits made plain, and
  // any line it might refuse the whole file for made a "#" comment. Preparing
  // the result again changes nothing.
  static std::string prepared(std::string_view file);

private:
  // The application's file in the user's configuration folder, or in `config`.
  std::string pathOf(std::string_view application) const;
  std::string pathOf(std::string_view application, std::string_view config) const;

  std::string folder_;
  // application -> section -> key -> text
  std::map<std::string, std::map<std::string, Section, std::less<>>, std::less<>> pending_;
  // Until the program names one, the application named like the folder.
  std::string lastApplication_;
};

} // namespace tovik
