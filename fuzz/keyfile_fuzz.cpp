// The whole start-up read of the settings file from arbitrary bytes: never
// crashes or hangs, GKeyFile never refuses the prepared text (so no line
// costs the whole file), what is found is UTF-8 text, and preparing is
// settled after one pass (a save writes what the next start reads alike).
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The store reads no more than this.
  if (size > tovik::KeyFileStore::maxFileSize) {
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = tovik::KeyFileStore::prepared(bytes);
  GKeyFile* keys = g_key_file_new();
  const auto flags = static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  check(g_key_file_load_from_data(keys, text.data(), text.size(), flags, nullptr));
  g_key_file_free(keys);
  check(tovik::KeyFileStore::prepared(text) == text);

  for (const auto& [key, value] : tovik::KeyFileStore::sectionOf(bytes, "Default")) {
    check(g_utf8_validate_len(key.data(), key.size(), nullptr));
    check(g_utf8_validate_len(value.data(), value.size(), nullptr));
  }
  return 0;
}
