#include "platform/glib/handedits.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace tovik::handedits {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Blanks as GKeyFile skips them before a line's first character; a CR is one,
// so that CRLF lines read like LF ones.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return g_ascii_isspace(c) != 0; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// What a line is: the start of the group or of another one, a readable key
// with its value (before any comment), or nothing readable.
struct Line {
  enum Kind { Nothing, OwnGroup, OtherGroup, Key } kind = Nothing;
  std::string_view key;
  std::string_view value;
};

Line lineOf(std::string_view line, std::string_view group) {
  const std::string_view text = trimmed(line);
  // GKeyFile would cut a line at a NUL.
  if (line.find('\0') != std::string_view::npos) {
    return {};
  }
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    const std::string_view after = trimmed(text.substr(std::min(close, text.size() - 1) + 1));
    const bool own = close != std::string_view::npos && trimmed(text.substr(1, close - 1)) == group &&
                     (after.empty() || after.starts_with(';') || after.starts_with('#'));
    return {own ? Line::OwnGroup : Line::OtherGroup, {}, {}};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || text.starts_with('#') || text.starts_with(';')) {
    return {};
  }
  const std::string_view key = trimmed(text.substr(0, equals));
  const std::string_view rest = text.substr(equals + 1);
  if (key.empty() || key.find_first_of("[]") != std::string_view::npos) {
    return {};
  }
  // An empty value keeps its place, right after the "=".
  const std::string_view value = trimmed(rest.substr(0, rest.find(';')));
  return {Line::Key, key, value.empty() ? rest.substr(0, 0) : value};
}

// Calls visit(line, what it is, whether it belongs to the group) for each
// line of the file, without its LF.
template <typename Visit> void eachLine(std::string_view file, std::string_view group, Visit visit) {
  if (file.starts_with(byteOrderMark)) {
    file.remove_prefix(byteOrderMark.size());
  }
  bool inGroup = false;
  while (!file.empty()) {
    const std::string_view line = file.substr(0, file.find('\n'));
    file.remove_prefix(std::min(file.size(), line.size() + 1));
    const Line what = lineOf(line, group);
    inGroup = what.kind == Line::OwnGroup || (inGroup && what.kind != Line::OtherGroup);
    visit(line, what, inGroup);
  }
}

// GKeyFile's escapes, used for every blank: a read trims those at either end.
std::string escaped(std::string_view text) {
  std::string value;
  for (const char c : text) {
    const std::size_t at = std::string_view(" \t\n\r\\").find(c);
    value += at == std::string_view::npos ? std::string(1, c) : std::string{'\\', "stnr\\"[at]};
  }
  return value;
}

// GLib releases differ on a backslash that starts no escape: older ones keep
// it, newer ones refuse the value. Doubled, it reads as itself on both.
std::string withLiteralBackslashes(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const bool escape = value[i] == '\\' && i + 1 < value.size() &&
                        std::string_view("stnr\\").find(value[i + 1]) != std::string_view::npos;
    text.append(escape ? value.substr(i++, 2) : value[i] == '\\' ? "\\\\" : value.substr(i, 1));
  }
  return text;
}

} // namespace

std::string plainGroup(std::string_view file, std::string_view group) {
  std::string text;
  text.append("[").append(group).append("]\n");
  eachLine(file, group, [&text](std::string_view, const Line& line, bool inGroup) {
    // GKeyFile refuses a file whose first group names another encoding.
    if (inGroup && line.kind == Line::Key && g_utf8_validate_len(line.key.data(), line.key.size(), nullptr) &&
        (line.key != "Encoding" || line.value == "UTF-8")) {
      text.append(line.key).append("=").append(withLiteralBackslashes(line.value)).append("\n");
    }
  });
  return text;
}

SettingsStore::Section keysOf(std::string_view file, std::string_view group) {
  SettingsStore::Section found;
  const std::string text = plainGroup(file, group);
  const std::string name(group);
  g_autoptr(GKeyFile) keys = g_key_file_new();
  if (!g_key_file_load_from_data(keys, text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) {
    return found; // only for a group name GKeyFile refuses
  }
  g_auto(GStrv) names = g_key_file_get_keys(keys, name.c_str(), nullptr, nullptr);
  for (gchar** key = names; key != nullptr && *key != nullptr; ++key) {
    // A value that is not UTF-8 is passed over.
    if (g_autofree char* value = g_key_file_get_string(keys, name.c_str(), *key, nullptr)) {
      found.insert_or_assign(*key, value);
    }
  }
  return found;
}

std::string withValues(std::string_view file, std::string_view group, const SettingsStore::Section& values) {
  const std::size_t firstEnd = file.find('\n');
  const std::string_view lineEnd =
      firstEnd != std::string_view::npos && firstEnd > 0 && file[firstEnd - 1] == '\r' ? "\r\n" : "\n";
  const auto offset = [&file](const char* at) { return static_cast<std::size_t>(at - file.data()); };
  // Where each key's value stands, and the end of the group's last line
  // that says something.
  std::map<std::string_view, std::pair<std::size_t, std::size_t>, std::less<>> places;
  std::optional<std::size_t> groupEnd;
  eachLine(file, group, [&](std::string_view line, const Line& what, bool inGroup) {
    const std::string_view text = trimmed(line);
    if (inGroup && what.kind == Line::Key) {
      places.insert_or_assign(
          what.key, std::pair{offset(what.key.data()), offset(what.value.data() + what.value.size())});
    }
    if (inGroup && !text.empty() && !text.starts_with('#') && !text.starts_with(';')) {
      groupEnd = offset(line.data() + line.size());
    }
  });

  // (from, to, replacement), applied in the file's order.
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> edits;
  std::string added;
  for (const auto& [key, text] : values) {
    std::string line = key + "=" + escaped(text);
    if (const auto place = places.find(key); place != places.end()) {
      edits.emplace_back(place->second.first, place->second.second, std::move(line));
    } else {
      added.append(line).append(lineEnd);
    }
  }
  const std::string newLine(lineEnd);
  // Ends the last line when it has no line feed. GKeyFile drops one CR
  // before a line feed and keeps one at the very end, so a CR there takes a
  // CRLF after it: "x=1\r" reads as "1\r" before and after.
  const std::string lastLineEnd = file.empty() || file.ends_with('\n') ? ""
                                  : file.ends_with('\r')               ? "\r\n"
                                                                       : newLine;
  if (!groupEnd) {
    // A blank line before the group, as GKeyFile writes one.
    edits.emplace_back(file.size(), file.size(), lastLineEnd + (file.empty() ? "" : newLine));
    std::get<2>(edits.back()).append("[").append(group).append("]").append(newLine).append(added);
  } else if (!added.empty()) {
    const bool lastLine = *groupEnd == file.size();
    const std::size_t at = lastLine ? file.size() : *groupEnd + 1;
    edits.emplace_back(at, at, (lastLine ? lastLineEnd : "") + added);
  }
  std::sort(edits.begin(), edits.end());
  std::string result;
  std::size_t done = 0;
  for (const auto& [from, to, text] : edits) {
    result.append(file.substr(done, from - done)).append(text);
    done = to;
  }
  return result.append(file.substr(done));
}

} // namespace tovik::handedits
