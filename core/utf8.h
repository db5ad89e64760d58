#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Counting and cutting UTF-8 text by characters, as a person sees them in a
// box, rather than by bytes. A character is a lead byte with the
// continuation bytes that follow it; the bytes are not validated.
namespace tovik {

// A continuation byte: one that does not begin a character.
bool continuesCharacter(char byte);

std::size_t characterCount(std::string_view text);

// The first `count` characters of the text; the whole text when it is shorter.
std::string firstCharacters(std::string_view text, std::size_t count);

} // namespace tovik
