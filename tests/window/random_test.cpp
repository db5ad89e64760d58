// Long random sequences of a person's actions; after every step the window
// must show one of its display states and a whole number in the result box,
// and whenever every box has been committed, a detail line that names exactly
// the inputs whose texts are wrong.
// The sequences are the same on every run: RANDOM_SEED explores others, and
// RANDOM_STEPS runs more steps than the default budget.
#include "window/detailline.h"
#include "window/frmmain.h"
#include "window/useractions.h"

#include "core/numbers.h"
#include "core/rates.h"
#include "formtest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace tovik {
namespace {

// The texts are the window's own (FormTest's tables check them word for word).
const std::string videoShortfall(detail::shortfallVideo);
const std::string audioShortfall(detail::shortfallAudio);
constexpr std::string_view pieceSize = detail::invalidSize;
constexpr std::string_view pieceLength = detail::invalidLength;
constexpr std::string_view pieceAudio = detail::invalidAudio;
constexpr std::string_view pieceVideoSize = detail::invalidVideoSize;

class RandomUse : public testing::FormTest {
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
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:
      user().type(id, randomText());
      break;
    case 1:
      user().keyDown(id, std::uniform_int_distribution<int>(0, 1)(random) == 0 ? keyEnter : keyTab);
      break;
    case 2:
      user().moveFocus(id);
      break;
    case 3:
      boxes.answers = {MessageBoxes::Answer::Yes, MessageBoxes::Answer::Ok};
      user().click(id);
      break;
    case 4:
      user().pick(id, std::uniform_int_distribution<std::size_t>(0, 10)(random));
      break;
    default: // an arrow key on any control; only the audio rate box and the mode group step
      user().step(id, std::uniform_int_distribution<int>(0, 1)(random) == 0 ? Arrow::Up : Arrow::Down);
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

    const bool video = form->model().selected(Id::optVideo);
    const std::string& shortfall = video ? videoShortfall : audioShortfall;
    if (!signs()) { // a result
      ASSERT_EQ(detail(), "");
      ASSERT_FALSE(needsWarning(shown));
    } else if (detail() == shortfall) {
      // Only the standard-rate box, which recomputes without refreshing the
      // detail line, can leave a shortfall line over a result.
      ASSERT_TRUE(needsWarning(shown) || !video);
    } else { // inputs named: some of the mode's pieces, in their order
      const std::string line = detail();
      std::string_view rest = line;
      for (const std::string_view piece : {pieceSize, pieceLength, video ? pieceAudio : pieceVideoSize}) {
        if (rest.starts_with(piece)) {
          rest.remove_prefix(piece.size());
        }
      }
      ASSERT_FALSE(detail().empty());
      ASSERT_TRUE(rest.empty()) << detail();
    }
  }

  // A person commits each box of the mode: the size, the length, then the
  // mode's own box, which is judged against the size.
  void commitEveryBox() {
    const bool video = form->model().selected(Id::optVideo);
    for (const Id box : {Id::txtSize, Id::txtLength, video ? Id::cboAudio : Id::txtVideoSize}) {
      if (user().takesUserEvents(box)) {
        user().moveFocus(box);
        user().keyDown(box, keyEnter);
      }
    }
  }

  // Once every box is committed, the detail line names exactly the inputs
  // whose own texts are wrong, judged here from the texts alone with core's
  // reading of numbers rather than from the form's own verdicts. It restates
  // the check rules on purpose: an oracle written apart from the model, so a
  // fault in the model's checks shows as a disagreement.
  void expectDetailFromTheTexts() {
    const Window& shown = form->model();
    const bool video = shown.selected(Id::optVideo);
    const double size = leadingValue(shown[Id::txtSize].text);
    const double length = leadingValue(shown[Id::txtLength].text);
    const double videoSize = leadingValue(shown[Id::txtVideoSize].text);
    const bool audioTicked = shown[Id::chkAudio].value != 0;
    const double audio = leadingValue(shown[Id::cboAudio].text);
    std::string expected;
    if (!(size > 0)) {
      expected += pieceSize;
    }
    if (!(length > 0)) {
      expected += pieceLength;
    }
    if (video && shown[Id::chkAudio].value == 1 && audio <= 0) {
      expected += pieceAudio;
    }
    if (!video && !(videoSize >= 0 && size >= videoSize)) {
      expected += pieceVideoSize;
    }
    if (!expected.empty()) {
      ASSERT_TRUE(signs());
      ASSERT_EQ(detail(), expected);
    } else if (detail().empty()) {
      ASSERT_FALSE(signs());
    } else if (detail() == (video ? videoShortfall : audioShortfall)) {
      ASSERT_TRUE(signs());
      ASSERT_TRUE(needsWarning(result())) << result();
    } else { // only a rate beyond the number range names valid inputs
      const double rate = video ? videoRate(size, length, audioTicked ? roundToInt16(audio) : std::int16_t{0})
                                : audioRate(size, videoSize, length);
      ASSERT_FALSE(std::isfinite(rate)) << detail();
    }
  }

  std::mt19937 random;
};

TEST_F(RandomUse, EveryStepLeavesAValidDisplay) {
  const unsigned long seed = fromEnvironment("RANDOM_SEED", 20261213);
  const unsigned long steps = fromEnvironment("RANDOM_STEPS", 200000);
  constexpr unsigned long stepsPerRun = 500; // then a fresh window on an empty store
  random.seed(static_cast<std::mt19937::result_type>(seed));
  SCOPED_TRACE("RANDOM_SEED=" + std::to_string(seed));
  for (unsigned long done = 0; done < steps;) {
    store = {};
    start();
    for (unsigned long step = 0; step < stepsPerRun && done < steps; ++step, ++done) {
      randomAction();
      ASSERT_NO_FATAL_FAILURE(expectDisplayState()) << "step " << done;
      if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
        commitEveryBox();
        ASSERT_NO_FATAL_FAILURE(expectDisplayState()) << "step " << done << ", every box committed";
        ASSERT_NO_FATAL_FAILURE(expectDetailFromTheTexts()) << "step " << done;
      }
    }
  }
}

} // namespace
} // namespace tovik
