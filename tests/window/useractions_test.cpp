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

TEST_F(Events, ArrowsStepTheAudioListFromTheShownText) {
  start();
  user().pick(Id::cboAudio, 8);
  enter(Id::cboAudio, "1");
  user().step(Id::cboAudio, Arrow::Up); // nothing below 1
  EXPECT_EQ((*this)[Id::cboAudio].text, "1");
  user().step(Id::cboAudio, Arrow::Down);
  EXPECT_EQ((*this)[Id::cboAudio].text, "56");
  EXPECT_EQ(result(), "672"); // a step is a pick, which commits
}

// Pick 256, type 1 and press Enter: Down goes on from where the text stands,
// not from the entry picked last.
TEST_F(Events, ArrowAfterATypedRateStartsFromTheShownText) {
  start();
  user().pick(Id::cboAudio, 8);
  enter(Id::cboAudio, "1");
  const Control& combo = (*this)[Id::cboAudio];
  const std::optional<std::size_t> entry = entryForArrow(combo.list, combo.text, Arrow::Down);
  ASSERT_TRUE(entry.has_value());
  user().pick(Id::cboAudio, *entry);
  EXPECT_EQ(combo.text, "56");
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
