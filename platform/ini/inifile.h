#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The INI text of the per-user settings file, read and written the way Qt's
// QSettings reads and writes it (groups in brackets, one "key=value" line
// each, values quoted and escaped alike), so that files written by either
// read back the same in the other. Every value is plain text: the typed and
// nested forms QSettings decodes ("@Variant(...)" and the like) are kept as
// they stand. Standard C++ only, so that it can be fuzzed on its own.
namespace tovik::ini {

// The text stored for `key` in `group`, or nothing when the file holds no
// such key (the last of duplicated keys wins). Always valid UTF-8.
std::optional<std::string> find(std::string_view file, std::string_view group, std::string_view key);

// `text` as it stands after "key=" in the file.
std::string escapedValue(std::string_view text);

// `file` with `values` (key to text) stored in `group`: the group's earlier
// lines for those keys are dropped and one line per key is put right after
// the group's first header (or a new group at the end); every other line,
// comments and other groups included, stays as it was. Should the file's
// layout hide one of the values from find(), only the group is written.
std::string withValues(std::string_view file, std::string_view group,
                       const std::map<std::string, std::string>& values);

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

} // namespace tovik::ini
