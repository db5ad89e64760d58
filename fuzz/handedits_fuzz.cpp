// The settings file's own group from arbitrary bytes, as a start reads it and
// a save changes it: never crashes or hangs; GKeyFile always accepts the
// plain group, which is settled after one pass; what is read is UTF-8 text;
// a save's value reads back as given, and every other key of the group and
// of another group reads as before.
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
  tovik::SettingsStore::Section before = tovik::handedits::keysOf(bytes, group);
  for (const auto& [key, value] : before) {
    check(g_utf8_validate_len(key.data(), key.size(), nullptr));
    check(g_utf8_validate_len(value.data(), value.size(), nullptr));
  }

  // The first line, up to a NUL, is the value saved; the rest is the file.
  const std::string_view value = bytes.substr(0, std::min(bytes.find('\n'), bytes.find('\0')));
  const std::string_view file = bytes.substr(std::min(bytes.size(), value.size() + 1));
  const tovik::SettingsStore::Section otherGroup = tovik::handedits::keysOf(file, "Other");
  before = tovik::handedits::keysOf(file, group);
  const std::string saved = tovik::handedits::withValues(file, group, {{"Length", std::string(value)}});
  tovik::SettingsStore::Section after = tovik::handedits::keysOf(saved, group);
  // A ";" starts a comment, a value must be UTF-8, and GKeyFile has no escape
  // for a form feed or vertical tab, which a read trims: such a save is refused.
  const auto trimmedByRead = [](char c) { return c == '\f' || c == '\v'; };
  if (value.find(';') == std::string_view::npos && g_utf8_validate_len(value.data(), value.size(), nullptr) &&
      (value.empty() || (!trimmedByRead(value.front()) && !trimmedByRead(value.back())))) {
    check(after["Length"] == value);
  }
  before.erase("Length");
  after.erase("Length");
  check(after == before);
  check(tovik::handedits::keysOf(saved, "Other") == otherGroup);
  return 0;
}
