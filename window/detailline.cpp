/*
 * Splits a detail line into problem pieces; a line not opening with a blank is a hint or empty,
 * and yields none.
 */
#include "window/detailline.h"

namespace tovik::detail {

std::vector<std::string> listedProblems(std::string_view line) {
  std::vector<std::string> problems;
  if (!line.starts_with(' ')) {
    return problems;
  }
  // Two blanks part neighbours.
  std::size_t at = line.find_first_not_of(' ');
  while (at != std::string_view::npos) {
    std::size_t end = line.find("  ", at);
    if (end == std::string_view::npos) {
      end = line.size();
    }
    std::string_view piece = line.substr(at, end - at);
    // The last piece runs to the line's end and keeps its closing blank, which is cut here.
    while (piece.ends_with(' ')) {
      piece.remove_suffix(1);
    }
    problems.emplace_back(piece);
    at = line.find_first_not_of(' ', end);
  }
  return problems;
}

} // namespace tovik::detail
