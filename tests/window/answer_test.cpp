#include "window/answer.h"

#include "window/detailline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovik {
namespace {

// A state of the controls the answer is read from, whether or not the
// window's logic can reach it: the rule must hold for every one.
struct State {
  const char* name;
  bool signs;
  std::string detail;
  std::string result;
  Answer expected;
};

const std::string caption = "Average Video Bit Rate";
const std::string unit = "KBits/s";
const std::string twoProblems = std::string(detail::invalidSize) + std::string(detail::invalidLength);

Answer result(std::string text, std::string hint = {}) {
  return {{}, std::move(text), caption, unit, std::move(hint)};
}

Answer problems(std::vector<std::string> listed) {
  return {std::move(listed), {}, {}, {}, {}};
}

// The first four are what the window shows; the rest are the states where
// the announcements and tovikbit-rate once read the controls differently.
const State states[] = {
    {"aResultAlone", false, "", "1392", result("1392")},
    {"problemsStand", true, twoProblems, "1392",
     problems({"Invalid final video size", "Invalid length of video"})},
    {"aHintBesideAResultNotAboveZero", true, std::string(detail::shortfallVideo), "-5",
     result("-5", std::string(detail::shortfallVideo))},
    {"noResultYet", true, std::string(detail::invalidLength), "", problems({"Invalid length of video"})},
    // The signs decide: hidden, a line that lists problems is not read.
    {"problemsWithoutTheSigns", false, twoProblems, "1392", result("1392")},
    // The blanks around a hint are layout, not words.
    {"aHintWithBlanksAfterIt", true, std::string(detail::shortfallAudio) + "  ", "0",
     result("0", std::string(detail::shortfallAudio))},
    // A line with no text beside the signs adds nothing to the result.
    {"signsWithAnEmptyLine", true, "", "1392", result("1392")},
    // An empty result box is no result, with or without the signs.
    {"anEmptyResultBox", false, "", "", result("")},
};

class AnswerOf : public ::testing::TestWithParam<State> {};

TEST_P(AnswerOf, FollowsTheSignsThenTheDetailLine) {
  const State& state = GetParam();
  Window window;
  window.setVisible(Id::imgWarn, state.signs);
  window.setVisible(Id::imgWarn2, state.signs);
  window.setText(Id::lblDetail, state.detail);
  window.setText(resultBox(), state.result);
  window.setText(resultCaption, caption);
  window.setText(resultUnit, unit);
  EXPECT_EQ(answerOf(window), state.expected);
}

INSTANTIATE_TEST_SUITE_P(States, AnswerOf, ::testing::ValuesIn(states),
                         [](const ::testing::TestParamInfo<State>& row) {
                           return std::string(row.param.name);
                         });

TEST(ResultBox, IsTheOneControlFlaggedAsTheResult) {
  int flagged = 0;
  for (const ControlRow& row : controls) {
    flagged += (row.look & style::result) != 0 ? 1 : 0;
  }
  EXPECT_EQ(flagged, 1);
}

} // namespace
} // namespace tovik
