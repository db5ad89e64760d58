/*
 * Counts and cuts UTF-8 text by lead bytes, each byte outside the 10xxxxxx pattern starting a
 * character.
 */
#include "core/utf8.h"

namespace tovik {

bool continuesCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    count += continuesCharacter(c) ? 0u : 1u;
  }
  return count;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // seen++ == count first holds at the lead byte of character count+1, so the cut keeps exactly
    // count characters.
    if (!continuesCharacter(text[i]) && seen++ == count) {
      return std::string(text.substr(0, i));
    }
  }
  return std::string(text);
}

} // namespace tovik
