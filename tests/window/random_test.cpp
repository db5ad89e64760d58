// Long random sequences of a person's actions; after every step the window
// must show one of its display states and a whole number in the result box.
#include "window/frmmain.h"

#include "calculator.h"
#include "core/numbers.h"
#include "core/rates.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

namespace tovik {
namespace {

const std::string videoShortfall = "Video too long for file size (reduce audio bitrate?)";
const std::string audioShortfall = "Video too big for file size (reduce video bitrate/length?)";

class RandomUse : public testing::Calculator {
protected:
  std::string randomText() {
    static const std::array<std::string, 16> pieces{"0",   "1",    "9",   "64",      "120",   "640",
                                                    "550", "-",    ".",   "abc",     "99999", " ",
                                                    "k",   "0.01", "1e9", "\xc3\xa9"};
    std::string text;
    const auto count = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < count; ++i) {
      text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    return text;
  }

  void randomAction() {
    static const std::array<Id, 13> targets{
        Id::txtLength,        Id::txtSize,    Id::txtVideoSize, Id::cboAudio,   Id::chkAudio,
        Id::chkStandardAudio, Id::optVideo,   Id::optAudio,     Id::cmdRestore, Id::cmdDefault,
        Id::lblWebSite,       Id::txtVidRate, Id::lblDetail};
    const Id id = targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
    case 0:
      form->type(id, randomText());
      break;
    case 1:
      form->keyDown(id, std::uniform_int_distribution<int>(0, 1)(random) == 0 ? frmMain::keyEnter : 9);
      break;
    case 2:
      form->moveFocus(id);
      break;
    case 3:
      boxes.answers = {MessageBoxes::Answer::Yes, MessageBoxes::Answer::Ok};
      form->click(id);
      break;
    default:
      form->pick(id, std::uniform_int_distribution<std::size_t>(0, 10)(random));
      break;
    }
    if (std::uniform_int_distribution<int>(0, 40)(random) == 0) {
      store.failCommits = !store.failCommits;
    }
  }

  void expectDisplayState() {
    const std::string shown = result();
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.find_first_not_of("-0123456789"), std::string::npos) << shown;
    ASSERT_EQ(numberText(leadingValue(shown)), shown);

    const bool video = form->window().selected(Id::optVideo);
    const std::string& shortfall = video ? videoShortfall : audioShortfall;
    if (!signs()) { // a result
      ASSERT_EQ(detail(), "");
      ASSERT_FALSE(needsWarning(shown));
    } else if (detail() == shortfall) {
      // Only the standard-rate box, which recomputes without refreshing the
      // detail line, can leave a shortfall line over a result.
      ASSERT_TRUE(needsWarning(shown) || !video);
    } else { // invalid inputs: the pieces in their order
      std::string expected;
      if (!form->sizeOk()) {
        expected += " Invalid final video size ";
      }
      if (!form->lengthOk()) {
        expected += " Invalid length of video ";
      }
      if (video ? !form->audioOk() : !form->videoSizeOk()) {
        expected += video ? " Invalid audio bit rate " : " Invalid video size ";
      }
      ASSERT_FALSE(expected.empty());
      ASSERT_EQ(detail(), expected);
    }
  }

  std::mt19937 random{std::random_device{}()};
};

TEST_F(RandomUse, EveryStepLeavesAValidDisplay) {
  // RANDOM_SEED repeats a failed run.
  const char* given = std::getenv("RANDOM_SEED");
  const unsigned seed = given != nullptr ? static_cast<unsigned>(std::stoul(given)) : std::random_device{}();
  random.seed(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int runs = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    store = {};
    start();
    for (int step = 0; step < 500; ++step) {
      randomAction();
      ASSERT_NO_FATAL_FAILURE(expectDisplayState()) << "run " << runs << " step " << step;
    }
    ++runs;
  }
  EXPECT_GT(runs, 0);
}

} // namespace
} // namespace tovik
