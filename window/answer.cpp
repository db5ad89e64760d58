/*
 * Reads the answer off the controls: with the warning sign shown, any problems listed on the
 * detail line come back alone; otherwise the result box, its caption and its unit are read, plus
 * the trimmed detail line as the hint when the sign shows.
 */
#include "window/answer.h"

#include "window/detailline.h"

#include <string_view>

namespace tovik {

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  // E.g. "  x  ": first and last non-blank are both 2, so substr(2, 1) gives "x".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

Answer answerOf(const Window& window) {
  Answer answer;
  const bool signs = window[Id::imgWarn].visible;
  const std::string& line = window[Id::lblDetail].text;
  if (signs) {
    answer.problems = detail::listedProblems(line);
    if (!answer.problems.empty()) {
      return answer;
    }
  }
  answer.result = window[resultBox()].text;
  answer.caption = window[resultCaption].text;
  answer.unit = window[resultUnit].text;
  if (signs) {
    answer.hint = trimmed(line);
  }
  return answer;
}

bool partOfAnswer(Id id) {
  return id == resultBox() || id == resultCaption || id == resultUnit || id == Id::lblDetail ||
         id == Id::imgWarn;
}

} // namespace tovik
