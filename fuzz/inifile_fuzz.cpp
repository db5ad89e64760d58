// Reading the settings file from arbitrary bytes: never crashes or hangs, and
// what it finds is UTF-8 text. Any text written into any file, by value or by
// replacing the defaults group, reads back as that text.
#include "platform/ini/inifile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

constexpr std::array<std::string_view, 5> keys = {"Length", "Size", "Audio", "AudioBit", "VidSize"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string_view key : keys) {
    if (const auto text = tovik::ini::find(bytes, "Default", key)) {
      check(tovik::ini::validUtf8(*text) == *text);
    }
  }

  // The bytes as a value of their own.
  const std::string file = "[Default]\nLength=" + tovik::ini::escapedValue(bytes) + "\n";
  check(tovik::ini::find(file, "Default", "Length") == tovik::ini::validUtf8(bytes));

  // The bytes as the file that a save rewrites, with pieces of them as values.
  std::map<std::string, std::string> values;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    values[std::string(keys[i])] = std::string(bytes.substr(std::min(size, i * 7), 9));
  }
  const std::string saved = tovik::ini::withValues(bytes, "Default", values);
  for (const auto& [key, text] : values) {
    check(tovik::ini::find(saved, "Default", key) == tovik::ini::validUtf8(text));
  }
  return 0;
}
