/*
 * Checks that characterCount counts UTF-8 characters rather than bytes and that firstCharacters
 * cuts a text after a number of whole characters.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace tovik {
namespace {

// "é" is two bytes, "€" three and "𝄞" four: one character each.
const std::string accented = "caf\xc3\xa9";
const std::string euro = "12\xe2\x82\xac";
const std::string clef = "\xf0\x9d\x84\x9e!";

TEST(Utf8, CountsCharactersNotBytes) {
  struct Row {
    std::string text;
    std::size_t characters;
  };
  // clef is five bytes, one four-byte character and "!", so it counts 2.
  const Row rows[] = {{"", 0}, {"12345", 5}, {accented, 4}, {euro, 3}, {clef, 2}};
  for (const Row& row : rows) {
    EXPECT_EQ(characterCount(row.text), row.characters) << row.text;
  }
}

TEST(Utf8, CutsBetweenCharactersNeverInsideOne) {
  struct Row {
    std::string text;
    std::size_t count;
    std::string first;
  };
  // A count at or past the text's length gives the whole text; accented plus "x" cut at 4 keeps
  // both bytes of its last letter and drops only "x".
  const Row rows[] = {
      {"123456", 4, "1234"},
      {"12", 4, "12"},
      {"", 3, ""},
      {accented, 3, "caf"},
      {accented, 4, accented},
      {euro, 2, "12"},
      {euro, 3, euro},
      {clef, 1, "\xf0\x9d\x84\x9e"},
      {clef, 0, ""},
      {accented + "x", 4, accented},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(firstCharacters(row.text, row.count), row.first) << row.text << " / " << row.count;
  }
}

} // namespace
} // namespace tovik
