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
  user().keyDown(Id::txtVideoSize, frmMain::keyEnter);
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
  user().type(Id::txtSize, "123456789");
  EXPECT_EQ((*this)[Id::txtSize].text, "12345");
  user().type(Id::txtLength, "123456");
  EXPECT_EQ((*this)[Id::txtLength].text, "123456");
  user().type(Id::txtLength, "12345678");
  EXPECT_EQ((*this)[Id::txtLength].text, "123456");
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
