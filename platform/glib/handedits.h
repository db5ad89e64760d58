#pragma once

#include "platform/settingsstore.h"

#include <string>
#include <string_view>

// One group of a settings file as a person edits it by hand, and nothing
// else of the file. GKeyFile's own grammar says where a group starts (a line
// whose first non-blank is "["); within the group these habits are read as
// the person means them: a byte-order mark, CRLF line ends, ";" and "#"
// comment lines, blanks around "=" and inside the brackets ("[ Default ]"),
// a "; comment" after a value, and a "; comment" or "# comment" after the
// group's name. Lines that say nothing readable are passed over, one by one,
// never the whole group.
namespace tovik::handedits {

// The group's readable keys as a key file GKeyFile always accepts: the group
// line, then one plain "key=value" line per key, in the file's order. Keys
// with a locale ("Name[de]"), keys that are not UTF-8 and an "Encoding" other
// than UTF-8 are left out; a backslash that starts none of GKeyFile's escapes
// stands for itself, as every GLib release reads it then. Making the result
// plain again changes nothing.
std::string plainGroup(std::string_view file, std::string_view group);

// The group's keys and their texts, as a start reads them.
SettingsStore::Section keysOf(std::string_view file, std::string_view group);

// The file with the keys set to the texts and every other byte as it was:
// the line that holds a key's value (the last of duplicates) gets the new
// value in place, before any comment after it; a key not there yet gets a
// line after the group's last line that is neither blank nor a comment; a
// missing group is added at the end. New lines end as the first line does;
// every line that was there reads in GKeyFile as before, the last one too.
std::string withValues(std::string_view file, std::string_view group, const SettingsStore::Section& values);

} // namespace tovik::handedits
