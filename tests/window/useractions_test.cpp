#include "window/useractions.h"

#include "formtest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tovik {
namespace {

using Events = testing::FormTest;

TEST_F(Events, HiddenAndDisabledControlsTakeNoUserEvent) {
  start();
  EXPECT_FALSE(user().takesUserEvents(Id::txtVidRate));
  // Video mode: the video-size inputs are hidden.
  user().type(Id::txtVideoSize, "9");
  user().keyDown(Id::txtVideoSize, keyEnter);
  user().click(Id::chkStandardAudio);
  user().moveFocus(Id::txtVidRate);
  EXPECT_EQ((*this)[Id::txtVideoSize].text, "550");
  EXPECT_EQ((*this)[Id::chkStandardAudio].value, 1);
  EXPECT_EQ(user().focused(), Id::txtLength);

  user().click(Id::chkAudio); // disables the audio rate
  user().type(Id::cboAudio, "128");
  user().pick(Id::cboAudio, 4);
  EXPECT_EQ((*this)[Id::cboAudio].text, "64");
  EXPECT_EQ(result(), "728");
}

TEST_F(Events, TypingStopsAtTheBoxLimitButMayShortenALongerText) {
  store.put("Length", "1234567");
  start();
  EXPECT_EQ(user().type(Id::txtSize, "123456789"), Edit::Cut);
  EXPECT_EQ((*this)[Id::txtSize].text, "12345");
  EXPECT_EQ(user().type(Id::txtLength, "123456"), Edit::Taken);
  EXPECT_EQ((*this)[Id::txtLength].text, "123456");
  EXPECT_EQ(user().type(Id::txtLength, "12345678"), Edit::Cut);
  EXPECT_EQ((*this)[Id::txtLength].text, "123456");
  // The view is told when a box takes no edit at all.
  EXPECT_EQ(user().type(Id::txtVideoSize, "9"), Edit::Refused);
  EXPECT_EQ(user().type(Id::txtVidRate, "9"), Edit::Refused);
  EXPECT_EQ(user().type(Id::lblDetail, "9"), Edit::Refused);
}

// A full box refuses a typed character wherever the cursor stands; a paste
// keeps what fits, where it went; a longer text may only be shortened.
TEST(FitEdit, KeepsWhatFitsWhereItWasInserted) {
  struct Row {
    const char* name;
    const char* before;
    const char* after;
    std::size_t limit;
    const char* kept;
  };
  const Row rows[] = {
      {"typed at the start of a full box", "12345", "912345", 5, "12345"},
      {"typed in the middle of a full box", "12345", "129345", 5, "12345"},
      {"typed at the end of a full box", "12345", "123459", 5, "12345"},
      {"typed into room", "1234", "12934", 5, "12934"},
      {"paste that overflows, in the middle", "12", "1abcd2", 5, "1abc2"},
      {"paste that overflows an empty box", "", "1234567", 5, "12345"},
      {"paste over a selection, cut", "12345", "1abcd45", 5, "1ab45"},
      {"paste over a selection that fits", "12345", "1ab45", 5, "1ab45"},
      {"text replaced whole", "640", "123456789", 5, "12345"},
      {"longer stored text shortened", "1234567", "123467", 5, "123467"},
      {"longer stored text lengthened", "1234567", "12345678", 5, "1234567"},
      {"longer stored text, a character replaced", "1234567", "1234x67", 5, "1234x67"},
      {"no limit", "56", "1234567890", 0, "1234567890"},
      {"characters, not bytes", "\u00e9\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e9\u00e9\u00e9", 5,
       "\u00e9\u00e9\u00e9\u00e9\u00e9"},
      {"a character cut whole", "\u00e9\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e8\u00e8\u00e9\u00e9", 5,
       "\u00e9\u00e9\u00e8\u00e9\u00e9"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fitEdit(row.before, row.after, row.limit), row.kept) << row.name;
  }
}

TEST_F(Events, ArrowsStepTheOptionGroupAllRound) {
  start();
  user().step(Id::optVideo, Arrow::Down);
  EXPECT_EQ((*this)[Id::optAudio].value, 1);
  EXPECT_EQ((*this)[Id::optVideo].value, 0);
  EXPECT_EQ(user().focused(), Id::optAudio);
  EXPECT_EQ((*this)[Id::lblOutput].text, "Best Audio Bit Rate");
  user().step(Id::optAudio, Arrow::Down); // past the last button: the first
  EXPECT_EQ((*this)[Id::optVideo].value, 1);
  user().step(Id::optVideo, Arrow::Up); // before the first: the last
  EXPECT_EQ((*this)[Id::optAudio].value, 1);
  // A control that takes no events steps nothing.
  user().step(Id::txtVidRate, Arrow::Down);
  user().step(Id::txtLength, Arrow::Down);
  EXPECT_EQ((*this)[Id::optAudio].value, 1);
}

// The list holds 56 64 96 112 128 160 192 224 256 320. Each row first picks
// 256, then types another text, with or without Enter, and steps: the step
// goes on from the text shown, not from the entry picked last, and is a pick,
// which commits (the result is 640 MB over 120 minutes less the rate).
TEST_F(Events, ArrowsStepTheAudioListFromTheShownText) {
  struct Row {
    const char* name;
    const char* typed;
    bool entered;
    Arrow arrow;
    const char* shown;
    const char* result;
  };
  const Row rows[] = {
      {"Down after 1: the nearest entry above", "1", true, Arrow::Down, "56", "672"},
      {"Up after 1: nothing below, nothing picked", "1", true, Arrow::Up, "1", "727"},
      {"Up after 300: the nearest entry below", "300", true, Arrow::Up, "256", "472"},
      {"Down after 64: the entry after the one named", "64", true, Arrow::Down, "96", "632"},
      {"Down after 100 typed, not entered", "100", false, Arrow::Down, "112", "616"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    start();
    user().pick(Id::cboAudio, 8);
    ASSERT_EQ((*this)[Id::cboAudio].text, "256");
    if (row.entered) {
      enter(Id::cboAudio, row.typed);
    } else {
      user().type(Id::cboAudio, row.typed);
    }
    user().step(Id::cboAudio, row.arrow);
    EXPECT_EQ((*this)[Id::cboAudio].text, row.shown);
    EXPECT_EQ(result(), row.result);
  }
}

TEST(EntryForArrow, MovesOnFromWhereTheShownTextStands) {
  const std::vector<std::string> rates{"56", "64", "96", "112", "128", "160", "192", "224", "256", "320"};
  constexpr std::optional<std::size_t> none;
  struct Row {
    const char* shown;
    Arrow arrow;
    std::optional<std::size_t> entry;
  };
  const Row rows[] = {
      // The entry the text names, and its neighbour.
      {"128", Arrow::Down, 5},
      {"128", Arrow::Up, 3},
      {"56", Arrow::Down, 1},
      {"56", Arrow::Up, none},
      {"320", Arrow::Down, none},
      {"320", Arrow::Up, 8},
      // A value between entries, or beyond them: the nearest entry that way.
      {"1", Arrow::Down, 0},
      {"1", Arrow::Up, none},
      {"100", Arrow::Down, 3},
      {"100", Arrow::Up, 2},
      {"0", Arrow::Down, 0},
      {"", Arrow::Down, 0},
      {"abc", Arrow::Up, none},
      {"1000", Arrow::Up, 9},
      {"1000", Arrow::Down, none},
      {"-5", Arrow::Down, 0},
      // A text that reads as an entry's value without naming it.
      {"128k", Arrow::Down, 5},
      {"128k", Arrow::Up, 3},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(entryForArrow(rates, row.shown, row.arrow), row.entry)
        << '"' << row.shown << "\" " << (row.arrow == Arrow::Down ? "Down" : "Up");
  }
  EXPECT_EQ(entryForArrow({}, "64", Arrow::Down), none);
}

} // namespace
} // namespace tovik
