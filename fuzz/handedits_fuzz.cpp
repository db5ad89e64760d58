// The settings file's own group from arbitrary bytes, as a start reads it and
// a save changes it: never crashes or hangs; GKeyFile always accepts the
// plain group, which is settled after one pass; what is read is UTF-8 text;
// a save's value reads back as given, and every other key of the group and
// of another group reads as before. The file is tried with each kind of line
// end (as given, CRLF, none at the end, a bare CR at the end), and where
// GKeyFile reads it whole, GKeyFile reads every key of the saved file as
// before too, but the one saved; the file is tried under an "[Other]" group
// line as well, so that a few "key=value" lines are such a file.
#include "platform/glib/handedits.h"
#include "platform/glib/keyfilestore.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

constexpr std::string_view group = "Default";
constexpr std::string_view savedKey = "Length";

// The file with each LF made CRLF.
std::string withCrlf(std::string_view file) {
  std::string text;
  for (const char c : file) {
    text.append(c == '\n' ? "\r\n" : std::string(1, c));
  }
  return text;
}

// Every key of every group as GKeyFile reads the file, raw and with all
// translations, but the saved key of the groups the store takes for its own;
// nothing when GKeyFile refuses the file.
std::string glibReading(std::string_view file) {
  g_autoptr(GKeyFile) keys = g_key_file_new();
  if (!g_key_file_load_from_data(keys, file.data(), file.size(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
    return {};
  }
  std::string reading = "read\n";
  g_auto(GStrv) groups = g_key_file_get_groups(keys, nullptr);
  for (gchar** name = groups; *name != nullptr; ++name) {
    g_autofree gchar* stripped = g_strstrip(g_strdup(*name));
    const bool own = stripped == group;
    g_auto(GStrv) names = g_key_file_get_keys(keys, *name, nullptr, nullptr);
    for (gchar** key = names; key != nullptr && *key != nullptr; ++key) {
      g_autofree gchar* value = g_key_file_get_value(keys, *name, *key, nullptr);
      if (!(own && *key == savedKey)) {
        reading.append(*name)
            .append("/")
            .append(*key)
            .append("=")
            .append(value != nullptr ? value : "")
            .append("\n");
      }
    }
  }
  return reading;
}

void saveAndCheck(std::string_view file, std::string_view value) {
  const tovik::SettingsStore::Section otherGroup = tovik::handedits::keysOf(file, "Other");
  tovik::SettingsStore::Section before = tovik::handedits::keysOf(file, group);
  const std::string saved =
      tovik::handedits::withValues(file, group, {{std::string(savedKey), std::string(value)}});
  tovik::SettingsStore::Section after = tovik::handedits::keysOf(saved, group);
  // A ";" starts a comment, a value must be UTF-8, and GKeyFile has no escape
  // for a form feed or vertical tab, which a read trims: such a save is refused.
  const auto trimmedByRead = [](char c) { return c == '\f' || c == '\v'; };
  if (value.find(';') == std::string_view::npos && g_utf8_validate_len(value.data(), value.size(), nullptr) &&
      (value.empty() || (!trimmedByRead(value.front()) && !trimmedByRead(value.back())))) {
    check(after[std::string(savedKey)] == value);
  }
  before.erase(std::string(savedKey));
  after.erase(std::string(savedKey));
  check(after == before);
  check(tovik::handedits::keysOf(saved, "Other") == otherGroup);
  if (const std::string reading = glibReading(file); !reading.empty()) {
    check(glibReading(saved) == reading);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The store reads no more than this.
  if (size > tovik::KeyFileStore::maxFileSize) {
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string plain = tovik::handedits::plainGroup(bytes, group);
  GKeyFile* keys = g_key_file_new();
  check(g_key_file_load_from_data(keys, plain.data(), plain.size(), G_KEY_FILE_NONE, nullptr));
  g_key_file_free(keys);
  check(tovik::handedits::plainGroup(plain, group) == plain);
  const tovik::SettingsStore::Section read = tovik::handedits::keysOf(bytes, group);
  for (const auto& [key, value] : read) {
    check(g_utf8_validate_len(key.data(), key.size(), nullptr));
    check(g_utf8_validate_len(value.data(), value.size(), nullptr));
  }

  // The first line, up to a NUL, is the value saved; the rest is the file.
  const std::string_view value = bytes.substr(0, std::min(bytes.find('\n'), bytes.find('\0')));
  const std::string_view file = bytes.substr(std::min(bytes.size(), value.size() + 1));
  std::string unended(file);
  while (unended.ends_with('\n') || unended.ends_with('\r')) {
    unended.pop_back();
  }
  for (const std::string& variant : {std::string(file), withCrlf(file), unended, unended + "\r"}) {
    saveAndCheck(variant, value);
    // Under a group line, any "key=value" lines make a file GKeyFile reads.
    saveAndCheck("[Other]\n" + variant, value);
  }
  return 0;
}
