#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// File sizes as people state them: a number and a unit, decimal (kB, MB, GB:
// powers of 1000) or binary (KiB, MiB, GiB: powers of 1024) as IEC 80000-13
// names them. A size is never taken without its unit, so a MB is never
// guessed to be a MiB or the window's megabyte.
namespace tovik::sizes {

struct Unit {
  std::string_view symbol;
  std::uint64_t bytes;
};

inline constexpr std::array<Unit, 7> units{{
    {"B", 1},
    {"kB", 1000},
    {"KiB", 1024},
    {"MB", 1000 * 1000},
    {"MiB", 1024 * 1024},
    {"GB", 1000 * 1000 * 1000},
    {"GiB", 1024 * 1024 * 1024},
}};

// The window's megabyte: 1024 × 8 kilobits of 1000 bits, 1,024,000 bytes.
inline constexpr std::uint64_t windowMegabyteBytes = 1024 * 1000;

// The unit with this symbol, exactly as written (case matters: "mb" would be
// millibits); none for anything else.
std::optional<Unit> unitNamed(std::string_view symbol);

// "B, kB, KiB, MB, MiB, GB, GiB", for messages that list what is taken.
std::string unitList();

// Bytes in a text such as "25MiB", "25 MiB" or "1.5GB": a decimal number
// (digits with at most one period, no sign or exponent), optional blanks, and
// a unit. The bytes are rounded down to a whole byte. None when the unit is
// missing or unknown, the number is malformed, or the size is beyond 2^53
// bytes (far past any real limit).
std::optional<std::uint64_t> parseSize(std::string_view text);

// The size in the unit, with two decimals for the units above bytes
// ("24.99 MiB", "1000 B").
std::string sizeText(std::uint64_t bytes, const Unit& unit);

} // namespace tovik::sizes
