/*
 * Turns the text of --limit into a Limit or a usage message. It checks in turn for a leading
 * number, a unit after optional blanks, a known unit, and a size that sizes::parseSize accepts;
 * limitText then shows the bytes.
 */
#include "cli/limit.h"

namespace tovik::cli {

std::variant<Limit, std::string> limitFrom(const std::string& text) {
  const std::string given = "--limit '" + text + "'";
  std::size_t end = 0;
  // end counts the leading digits and dots, so "25MiB" gives end 2; the blanks after the number
  // are then skipped, so "8 MB" gives the symbol "MB".
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) {
    ++end;
  }
  std::size_t unitStart = end;
  while (unitStart < text.size() && (text[unitStart] == ' ' || text[unitStart] == '\t')) {
    ++unitStart;
  }
  const std::string symbol = text.substr(unitStart);
  const std::optional<sizes::Unit> unit = sizes::unitNamed(symbol);
  if (end == 0) {
    return given + " is not a size: a number and a unit, e.g. 25MiB";
  }
  if (symbol.empty()) {
    return given + " has no unit: give one of " + sizes::unitList() + ", e.g. 25MiB";
  }
  if (!unit) {
    return given + " has an unknown unit: give one of " + sizes::unitList() + " (case matters)";
  }
  const std::optional<std::uint64_t> bytes = sizes::parseSize(text);
  if (!bytes) {
    return given + " is not a size the program takes: a plain decimal number with a unit, up to 2^53 bytes";
  }
  return Limit{text, *bytes, *unit};
}

std::string limitText(const Limit& limit) {
  std::string text = std::to_string(limit.bytes) + " bytes";
  // A unit of one byte would only repeat the byte count, so no bracketed form follows it.
  if (limit.unit.bytes != 1) {
    text += " (" + sizes::sizeText(limit.bytes, limit.unit) + ")";
  }
  return text;
}

} // namespace tovik::cli
