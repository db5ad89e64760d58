// For many random inputs, tovikbit-rate and the window's model (frmMain on
// the fakes, worked here by hand as a person would, typed the same texts)
// agree on the result and the problems; and the working that --explain shows
// comes to the printed result.
// The inputs are the same on every run: RANDOM_SEED explores others, and
// RANDOM_CASES runs more of them.
#include "program.h"

#include "core/numbers.h"
#include "core/utf8.h"
#include "formtest.h"
#include "window/detailline.h"
#include "window/frmmain.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::testing {
namespace {

// The texts are the window's own (FormTest's tables check them word for word).
const std::string videoShortfall(detail::shortfallVideo);
const std::string audioShortfall(detail::shortfallAudio);
constexpr std::array<std::string_view, 4> pieces{detail::invalidSize, detail::invalidLength,
                                                 detail::invalidAudio, detail::invalidVideoSize};

// The lines of a detail line's problem pieces, as the program is to write them.
std::string problemLines(std::string_view detail) {
  std::string lines;
  while (!detail.empty()) {
    bool found = false;
    for (const std::string_view piece : pieces) {
      if (detail.starts_with(piece)) {
        std::string_view text = piece.substr(1, piece.size() - 2);
        lines += std::string(text) + "\n";
        detail.remove_prefix(piece.size());
        found = true;
      }
    }
    if (!found) {
      ADD_FAILURE() << "not a problem piece: '" << detail << "'";
      return lines;
    }
  }
  return lines;
}

class Agreement : public FormTest {
protected:
  std::string randomText() {
    static const std::array<std::string, 18> parts{"0",    "1",     "9",   "64",       "120", "640",
                                                   "550",  "-",     ".",   "abc",      " ",   "k",
                                                   "0.01", "99999", "1e9", "\xc3\xa9", "7.5", "320"};
    std::string text;
    const auto count = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < count; ++i) {
      text += parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(random)];
    }
    return text;
  }

  bool coin() { return std::uniform_int_distribution<int>(0, 1)(random) == 0; }

  struct Given {
    Id box;
    const char* option;
    std::string text;
  };

  // The window worked by hand: the mode and check boxes clicked, every text
  // typed into its emptied box, then each box of the mode committed with
  // Enter. Notes whether a box kept less than it was given.
  bool work(bool video, const std::vector<Given>& given) {
    bool cut = false;
    for (const Given& g : given) {
      user().moveFocus(g.box);
      user().type(g.box, "");
      cut = user().type(g.box, g.text) != Edit::Taken || cut;
    }
    std::optional<std::string> audioTyped;
    if (video && (*this)[Id::chkAudio].value != 0) {
      audioTyped = (*this)[Id::cboAudio].text;
    }
    for (const Id box : {Id::txtSize, Id::txtLength, video ? Id::cboAudio : Id::txtVideoSize}) {
      if (user().takesUserEvents(box)) {
        user().moveFocus(box);
        user().keyDown(box, keyEnter);
      }
    }
    // The audio box's check keeps a number of at most four characters.
    if (audioTyped && characterCount(*audioTyped) > 4 &&
        leadingValue((*this)[Id::cboAudio].text) != floorValue(leadingValue(*audioTyped))) {
      cut = true;
    }
    return cut;
  }

  std::mt19937 random;
};

TEST_F(Agreement, ProgramAndWindowAgreeOnResultAndProblems) {
  const unsigned long seed = fromEnvironment("RANDOM_SEED", 20261213);
  const unsigned long cases = fromEnvironment("RANDOM_CASES", 250);
  random.seed(static_cast<std::mt19937::result_type>(seed));
  SCOPED_TRACE("RANDOM_SEED=" + std::to_string(seed));
  ProgramHome home;
  for (unsigned long n = 0; n < cases; ++n) {
    store = {};
    start();
    const bool video = coin();
    std::vector<std::string> arguments{video ? "video" : "audio", "--no-defaults"};
    if (!video) {
      user().click(Id::optAudio);
      if (coin()) {
        const bool raw = coin();
        arguments.emplace_back(raw ? "--raw" : "--standard");
        if (raw) {
          user().click(Id::chkStandardAudio);
        }
      }
    }
    std::vector<Given> given;
    for (const auto& [box, option] :
         {std::pair{Id::txtSize, "--size"}, std::pair{Id::txtLength, "--length"},
          video ? std::pair{Id::cboAudio, "--audio"} : std::pair{Id::txtVideoSize, "--video-size"}}) {
      if (box == Id::cboAudio) {
        const int choice = std::uniform_int_distribution<int>(0, 2)(random);
        if (choice == 1) {
          arguments.emplace_back("--no-audio");
          user().click(Id::chkAudio);
          continue;
        }
        if (choice == 0) {
          continue;
        }
      } else if (coin()) {
        continue;
      }
      given.push_back({box, option, randomText()});
      arguments.emplace_back(option);
      arguments.push_back(given.back().text);
    }
    const bool cut = work(video, given);

    std::string described;
    for (const std::string& a : arguments) {
      described += " '" + a + "'";
    }
    SCOPED_TRACE("case " + std::to_string(n) + ": tovikbit-rate" + described);
    const ProgramRun run = home.run(arguments);
    if (cut) {
      ASSERT_EQ(run.status, 2) << run.err;
      ASSERT_EQ(run.out, "");
      continue;
    }
    const std::string shortfall = video ? videoShortfall : audioShortfall;
    if (!signs()) {
      ASSERT_EQ(run.status, 0) << run.err;
      ASSERT_EQ(run.out, result() + "\n");
      ASSERT_EQ(run.err, "");
    } else if (detail() == shortfall) {
      ASSERT_EQ(run.status, 3) << run.err;
      ASSERT_EQ(run.out, result() + "\n");
      ASSERT_EQ(run.err, shortfall + "\n");
    } else {
      ASSERT_EQ(run.status, 1) << run.out;
      ASSERT_EQ(run.out, "");
      ASSERT_EQ(run.err, problemLines(detail()));
    }

    // Now and then, the working must come to the very result printed.
    if (run.status != 1 && std::uniform_int_distribution<int>(0, 4)(random) == 0) {
      std::vector<std::string> explain = arguments;
      explain.emplace_back("--explain");
      const ProgramRun explained = home.run(explain);
      ASSERT_EQ(explained.status, run.status);
      ASSERT_TRUE(explained.out.starts_with(run.out)) << explained.out;
      ASSERT_NE(explained.out.find("\nResult: " + result() + " kbit/s"), std::string::npos) << explained.out;
    }
  }
}

} // namespace
} // namespace tovik::testing
