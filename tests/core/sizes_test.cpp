/*
 * Checks parseSize, which reads a plain decimal followed by a case-sensitive unit symbol as a
 * whole byte count or gives nullopt, and the helpers unitList, unitNamed and sizeText that share
 * its units table.
 */
#include "core/sizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tovik::sizes {
namespace {

TEST(Sizes, ReadsANumberWithItsUnit) {
  struct Row {
    std::string text;
    std::optional<std::uint64_t> bytes;
  };
  // Each row gives a text and its bytes, or nullopt for a refusal; fractions are cut, so "0.1 GiB"
  // is 0.1 × 1073741824 = 107374182.4, kept as 107374182, and 9007199254740992 (2^53) is the
  // largest count taken.
  const Row rows[] = {
      {"25MiB", 26214400},
      {"25 MiB", 26214400},
      {"25\tMB", 25000000},
      {"8 GB", 8000000000},
      {"4.7GB", 4700000000},
      {"1.5 GiB", 1610612736},
      {"700kB", 700000},
      {"1KiB", 1024},
      {"0 B", 0},
      {"0.5B", 0},    // below one byte rounds down
      {"1.9999B", 1}, // never up: the limit is a ceiling
      {"0.29 kB", 290},
      {"0.1 GiB", 107374182},
      {".5MB", 500000},
      {"5.MB", 5000000},
      {"9007199254740992B", 9007199254740992},
      // Missing, unknown or wrongly cased units are never guessed.
      {"25", std::nullopt},
      {"25 ", std::nullopt},
      {"25mb", std::nullopt},
      {"25 Mb", std::nullopt},
      {"25KB", std::nullopt},
      {"25 MiB ", std::nullopt},
      {"25 M", std::nullopt},
      // Numbers that are not plain decimals.
      {"", std::nullopt},
      {"MB", std::nullopt},
      {". MB", std::nullopt},
      {"-1MB", std::nullopt},
      {"+1MB", std::nullopt},
      {"1e3MB", std::nullopt},
      {"1.2.3MB", std::nullopt},
      {"0x10MB", std::nullopt},
      {"inf MB", std::nullopt},
      {" 25MB", std::nullopt},
      // Beyond 2^53 bytes.
      {"9007199254740993B", std::nullopt},
      {"99999999999 GiB", std::nullopt},
      {"1" + std::string(400, '0') + " B", std::nullopt},
  };
  for (const Row& row : rows) {
    // Streaming the quoted text names the failing row, blanks included.
    EXPECT_EQ(parseSize(row.text), row.bytes) << '"' << row.text << '"';
  }
}

TEST(Sizes, NamesEveryUnitItTakes) {
  EXPECT_EQ(unitList(), "B, kB, KiB, MB, MiB, GB, GiB");
  for (const Unit& unit : units) {
    // Each symbol appended to "2" must give twice its unit, e.g. "2KiB" gives 2048.
    EXPECT_EQ(parseSize(std::string("2").append(unit.symbol)), 2 * unit.bytes) << unit.symbol;
  }
}

TEST(Sizes, WritesASizeInAUnit) {
  EXPECT_EQ(sizeText(26214400, *unitNamed("MiB")), "25.00 MiB");
  // The same bytes in another unit: 26214400 / 1000000 = 26.2144, shown with two decimals.
  EXPECT_EQ(sizeText(26214400, *unitNamed("MB")), "26.21 MB");
  EXPECT_EQ(sizeText(1000, *unitNamed("B")), "1000 B");
  // Unit names are matched case by case.
  EXPECT_FALSE(unitNamed("mib"));
}

} // namespace
} // namespace tovik::sizes
