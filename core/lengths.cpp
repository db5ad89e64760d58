/*
 * Reads a video's length as minutes or as a clock and turns it into whole milliseconds.
 * parseLength sends any text with a colon to parseClock and everything else to decimals::scaled,
 * which counts it in minutes. parseClock splits off the fraction of a second first, then the
 * seconds, then the minutes and hours. Each part goes through the helpers, and any part they
 * refuse makes the whole text refused. Every result is capped at longestMilliseconds.
 */
#include "core/lengths.h"

#include "core/decimals.h"

#include <charconv>

namespace tovik::lengths {

namespace {

// One or more digits, read whole; none past the longest length's worth.
std::optional<std::uint64_t> wholeNumber(std::string_view digits) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A text that is empty, has a non-digit ("1a"), or exceeds the longest length is refused. This
  // also caps hours and minutes, so the arithmetic in parseClock stays far inside 64 bits.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
      value > longestMilliseconds) {
    return std::nullopt;
  }
  return value;
}

// Two digits below 60: the minutes or seconds of a clock.
std::optional<std::uint64_t> sixtieth(std::string_view digits) {
  // Exactly two digits: "05" is read and "5" is not, and "60" fails the check below.
  if (digits.size() != 2) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> value = wholeNumber(digits);
  return value && *value < 60 ? value : std::nullopt;
}

// The digits after a period as thousandths, for up to three of them.
std::optional<std::uint64_t> thousandths(std::string_view digits) {
  // Pads to thousandths: "5" gives 500 and "52" gives 520. An empty fraction ("1:30.") or four
  // digits are refused.
  const std::optional<std::uint64_t> read = wholeNumber(digits);
  if (!read || digits.size() > 3) {
    return std::nullopt;
  }
  std::uint64_t value = *read;
  for (std::size_t i = digits.size(); i < 3; ++i) {
    value *= 10;
  }
  return value;
}

std::optional<std::uint64_t> withinLongest(std::uint64_t milliseconds) {
  return milliseconds <= longestMilliseconds ? std::optional(milliseconds) : std::nullopt;
}

} // namespace

bool isClock(std::string_view text) {
  // Any colon counts, so a malformed clock is refused by parseClock rather than read as minutes.
  return text.find(':') != std::string_view::npos;
}

std::optional<std::uint64_t> parseClock(std::string_view text) {
  std::uint64_t fraction = 0;
  // The fraction is cut off first so that the period never reaches the seconds' digits.
  if (const auto period = text.find('.'); period != std::string_view::npos) {
    const std::optional<std::uint64_t> read = thousandths(text.substr(period + 1));
    if (!read) {
      return std::nullopt;
    }
    fraction = *read;
    text = text.substr(0, period);
  }
  const auto last = text.rfind(':');
  if (last == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> seconds = sixtieth(text.substr(last + 1));
  const std::string_view front = text.substr(0, last);
  const auto first = front.find(':');
  std::optional<std::uint64_t> hours = 0;
  std::optional<std::uint64_t> minutes;
  // With one colon the front is minutes of any length ("90:00"). With two, the hours are free and
  // the minutes need two digits. A further colon leaves more than two characters for the minutes,
  // so the text is refused.
  if (first == std::string_view::npos) {
    minutes = wholeNumber(front);
  } else {
    hours = wholeNumber(front.substr(0, first));
    minutes = sixtieth(front.substr(first + 1));
  }
  if (!seconds || !minutes || !hours) {
    return std::nullopt;
  }
  // "0:01:30.52" gives hours 0, minutes 1, seconds 30 and fraction 520: (0·60+1)·60+30 = 90
  // seconds, which becomes 90,520 ms.
  return withinLongest(((*hours * 60 + *minutes) * 60 + *seconds) * 1000 + fraction);
}

std::optional<std::uint64_t> parseLength(std::string_view text) {
  if (isClock(text)) {
    return parseClock(text);
  }
  // Counted in minutes: "7.5" is 7.5 × 60,000 = 450,000 ms.
  return decimals::scaled(text, millisecondsPerMinute, longestMilliseconds);
}

} // namespace tovik::lengths
