#pragma once

#include "platform/settingsstore.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tovik {

// The settings store in one key file per application, read and written with
// GLib's GKeyFile: <config>/<folder>/<application>.conf, one group per
// section. The user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config) holds the file; while the user has none, the first one found in
// $XDG_CONFIG_DIRS (else /etc/xdg) gives the stored values. A read looks at
// the disk each time and never writes; a commit writes the user's file whole
// (temporary file, checked writes, sync, rename) or not at all.
class KeyFileStore : public SettingsStore {
public:
  explicit KeyFileStore(std::string folder);

  Section readSection(std::string_view application, std::string_view section) override;
  void write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;
  Outcome commit() override;
  std::string location() const override;

  // The most a settings file may hold: some two hundred times the 80 bytes
  // the program writes, yet read and parsed in under a millisecond whatever
  // it holds. A larger file counts as holding no values and is never replaced.
  static constexpr std::size_t maxFileSize = 16 * 1024;

  // The keys of a section in the bytes of a settings file, as a start reads
  // them. A line that cannot be read is passed over, never the whole file.
  static Section sectionOf(std::string_view file, std::string_view section);

  // The bytes of a settings file as GKeyFile is given them: the habits of
  // people who edit such files by hand (a byte-order mark, CRLF line ends,
  // ";" comments, blanks around "=" and inside the brackets of a group name,
  // a value followed by "; a comment") made plain, and every line GKeyFile
  // would refuse the whole file for turned into a "#" comment.
  static std::string prepared(std::string_view file);

private:
  std::string pathOf(std::string_view application) const;

  std::string folder_;
  // application -> section -> key -> text
  std::map<std::string, std::map<std::string, Section, std::less<>>, std::less<>> pending_;
  std::string lastApplication_;
};

} // namespace tovik
