/*
 * Builds the expected detail texts: detailLine joins pieces with no separator, problem trims
 * spaces at both ends, and problemLines writes each trimmed piece followed by a newline.
 */
#include "detailtexts.h"

namespace tovik::testing {

std::string detailLine(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (std::string_view piece : pieces) {
    line += piece;
  }
  return line;
}

std::string problem(std::string_view piece) {
  const auto first = piece.find_first_not_of(' ');
  // An empty or all-blank piece yields an empty string.
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(piece.substr(first, piece.find_last_not_of(' ') - first + 1));
}

std::string problemLines(std::initializer_list<std::string_view> pieces) {
  std::string lines;
  for (std::string_view piece : pieces) {
    lines += problem(piece) + "\n";
  }
  return lines;
}

} // namespace tovik::testing
