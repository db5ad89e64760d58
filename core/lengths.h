#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Lengths of a video as people state them: minutes ("90", "7.5"), m:ss
// ("1:30") or h:mm:ss ("1:23:45"), the seconds with up to three decimals
// ("0:01:30.52", as ffmpeg prints a duration). Kept in whole milliseconds,
// so that every length in these forms is exact.
namespace tovik::lengths {

inline constexpr std::uint64_t millisecondsPerMinute = 60 * 1000;

// The longest length taken: 10,000 hours, far past any video, and small
// enough that a length times any rate stays inside 64 bits.
inline constexpr std::uint64_t longestMilliseconds = std::uint64_t{10000} * 60 * millisecondsPerMinute;

// True for a text in clock form (it has a colon), which parseClock reads.
bool isClock(std::string_view text);

// m:ss or h:mm:ss: whole minutes or hours of any number of digits, then
// minutes and seconds of two digits each, below 60. None for anything else
// or beyond the longest length.
std::optional<std::uint64_t> parseClock(std::string_view text);

// A clock text, or minutes: digits with at most one period (no sign, blank
// or exponent), any fraction of a millisecond dropped.
std::optional<std::uint64_t> parseLength(std::string_view text);

} // namespace tovik::lengths
