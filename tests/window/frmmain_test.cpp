/*
 * Tests the main form's calculator and its warning display through the FormTest fixture. Each test
 * may seed the fake settings store, then calls start(), drives controls through user() or enter(),
 * and reads back the result box, the detail line and the signs. The store must be filled before
 * start() and cleared before a second start(), since loading reads it only then. Two parameterised
 * fixtures run tables: Scenario replays a list of steps, and StartFromStore loads stored values.
 * One table spells the detail words out literally, and the other tables build them from the
 * model's pieces.
 */
#include "window/frmmain.h"

#include "detailtexts.h"
#include "formtest.h"
#include "window/detailline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tovik {
namespace {

using testing::detailLine;
using testing::FormTest;
using testing::problem;

// Each piece is kept as a std::string so it can sit in a Case field and compare directly with
// detail().
const std::string videoShortfall(detail::shortfallVideo);
const std::string audioShortfall(detail::shortfallAudio);
const std::string invalidSize(detail::invalidSize);
const std::string invalidLength(detail::invalidLength);
const std::string invalidAudio(detail::invalidAudio);
const std::string invalidVideoSize(detail::invalidVideoSize);

// The section name in store.reads shows the defaults come from one read of the "Default" set.
TEST_F(FormTest, FirstStartWithAnEmptyStoreShowsTheBuiltInDefaults) {
  start();
  EXPECT_EQ((*this)[Id::frmMain].text, "Halvern - Pellomar v4.0.1");
  EXPECT_EQ((*this)[Id::cboAudio].list,
            (std::vector<std::string>{"56", "64", "96", "112", "128", "160", "192", "224", "256", "320"}));
  EXPECT_EQ((*this)[Id::imgWarn2].picture, (*this)[Id::imgWarn].picture);
  EXPECT_FALSE((*this)[Id::imgWarn2].picture.empty());
  EXPECT_EQ((*this)[Id::txtLength].text, "120");
  EXPECT_EQ((*this)[Id::txtSize].text, "640");
  EXPECT_EQ((*this)[Id::cboAudio].text, "64");
  EXPECT_EQ((*this)[Id::chkAudio].value, 1);
  EXPECT_EQ((*this)[Id::txtVideoSize].text, "550");
  // 640 Mb is 640 × 8192 kilobits. Over 7200 seconds that is about 728.2 kbit/s, which is floored
  // to 728. Taking away the default audio rate of 64 gives 664.
  EXPECT_EQ(result(), "664");
  EXPECT_FALSE(signs());
  EXPECT_EQ(detail(), "");
  // One read of the section: the five values are one saved set.
  EXPECT_EQ(store.reads, (std::vector<std::string>{"Default"}));
}

// A person's actions, one to a step, and what the window shows after the last.
struct Step {
  // Enter commits with the Return key, Type only types, Leave types and then moves the focus away,
  // Key presses one key, Click clicks a control, and Pick chooses a list entry.
  enum Action { Enter, Leave, Type, Key, Click, Pick } action;
  Id id;
  std::string text = {}; // typed text; for Leave the text typed before leaving
  // Key reuses this field as the key code, and Pick uses it as the zero-based list row. For
  // example, row 4 of the audio list is 128.
  std::size_t entry = 0; // list entry to pick, or key code
};

// One table row: the steps to replay, then the result text, detail line and sign state expected
// after the last step.
struct Case {
  const char* name;
  std::vector<Step> steps;
  std::string result;
  std::string detail;
  bool signs;
};

// GoogleTest prints a parameter in failures and in the test list; the name
// says all, where a byte dump would change with every build.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Scenario : public FormTest, public ::testing::WithParamInterface<Case> {
protected:
  // Steps run in table order, so later rows see the values earlier rows committed.
  void run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      switch (step.action) {
      case Step::Enter:
        enter(step.id, step.text);
        break;
      case Step::Leave: // type, then Tab to the next box
        user().moveFocus(step.id);
        user().type(step.id, step.text);
        // Focus goes to the size box after the length box, and to the length box after any other.
        // The box typed in is therefore always left, so its leave check runs.
        user().moveFocus(step.id == Id::txtLength ? Id::txtSize : Id::txtLength);
        break;
      case Step::Type:
        user().type(step.id, step.text);
        break;
      case Step::Key:
        user().keyDown(step.id, static_cast<int>(step.entry));
        break;
      case Step::Click:
        user().click(step.id);
        break;
      case Step::Pick:
        user().pick(step.id, step.entry);
        break;
      }
    }
  }
};

// Every case starts from the built-in defaults, because start() runs with an empty store.
TEST_P(Scenario, ShowsTheExpectedDisplay) {
  start();
  run(GetParam().steps);
  EXPECT_EQ(result(), GetParam().result);
  EXPECT_EQ(detail(), GetParam().detail);
  EXPECT_EQ(signs(), GetParam().signs);
}

using S = Step;
// These short names keep each Case row on one or two lines.
constexpr Id len = Id::txtLength, size = Id::txtSize, vid = Id::txtVideoSize, cbo = Id::cboAudio;

// The detail line's words, exactly as the window must show them: the one
// table that spells them out. Every other test takes them from the model's
// pieces (window/detailline.h), so a change of wording fails here alone.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Wording, Scenario, ::testing::Values(
  Case{"ZeroLengthOnEnter", {{S::Enter, len, "0"}}, "664", " Invalid length of video ", true},
  Case{"AudioNotANumber", {{S::Enter, cbo, "abc"}}, "664", " Invalid audio bit rate ", true},
  Case{"SizeAndLengthInvalid", {{S::Enter, size, "0"}, {S::Enter, len, "-5"}},
       "664", " Invalid final video size  Invalid length of video ", true},
  Case{"VideoSizeAboveFile", {{S::Click, Id::optAudio}, {S::Enter, vid, "700"}}, "96", " Invalid video size ", true},
  Case{"SmallFile", {{S::Enter, size, "10"}}, "-53", "Video too long for file size (reduce audio bitrate?)", true},
  Case{"NoStandardRateLeft", {{S::Click, Id::optAudio}, {S::Enter, vid, "635"}},
       "0", "Video too big for file size (reduce video bitrate/length?)", true}
), [](const auto& param) { return std::string(param.param.name); });

// In audio mode the raw rate is the room left after the video size. For example, (640 − 550) ×
// 8192 / 7200 ≈ 102.4, floored to 102. With the standard-rate box ticked, 102 becomes 96, the
// largest list entry not above it. At 635 no entry fits 5, so the result is 0 with the shortfall
// line. At 600 with a size of 500 the rate is about −113.8, floored to −114.
INSTANTIATE_TEST_SUITE_P(Calculator, Scenario, ::testing::Values(
  Case{"TypingAloneChangesNothing", {{S::Type, len, "0"}}, "664", "", false},
  Case{"ZeroLengthOnLeaving", {{S::Leave, len, "0"}}, "664", invalidLength, true},
  Case{"CorrectedLength", {{S::Enter, len, "0"}, {S::Enter, len, "60"}}, "1392", "", false},
  Case{"OtherKeysDoNotCommit", {{S::Type, len, "60"}, {S::Key, len, "", 9}, {S::Key, len, "", 10}}, "664", "", false},
  Case{"AudioUnticked", {{S::Click, Id::chkAudio}}, "728", "", false},
  Case{"AudioPicked", {{S::Pick, cbo, "", 4}}, "600", "", false},
  Case{"AudioTypedWithoutEnterIsUsedByTheNextResult", {{S::Type, cbo, "128"}, {S::Enter, len, "120"}}, "600", "", false},
  Case{"AudioTooLarge", {{S::Enter, cbo, "99999"}}, "-9271", videoShortfall, true},
  Case{"AllThreeInvalid", {{S::Enter, cbo, "0"}, {S::Enter, len, "x"}, {S::Leave, size, ""}},
       "664", detailLine({detail::invalidSize, detail::invalidLength, detail::invalidAudio}), true},
  Case{"AudioMode", {{S::Click, Id::optAudio}}, "96", "", false},
  Case{"AudioModeRaw", {{S::Click, Id::optAudio}, {S::Click, Id::chkStandardAudio}}, "102", "", false},
  Case{"BackToVideoMode", {{S::Click, Id::optAudio}, {S::Click, Id::chkStandardAudio}, {S::Click, Id::optVideo}},
       "664", "", false},
  Case{"VideoSizeZero", {{S::Click, Id::optAudio}, {S::Enter, vid, "0"}}, "320", "", false},
  Case{"VideoSizeZeroRaw", {{S::Click, Id::optAudio}, {S::Enter, vid, "0"}, {S::Click, Id::chkStandardAudio}},
       "728", "", false},
  Case{"VideoSizeNegative", {{S::Click, Id::optAudio}, {S::Enter, vid, "-1"}}, "96", invalidVideoSize, true},
  Case{"VideoSizeEqualsFile", {{S::Click, Id::optAudio}, {S::Click, Id::chkStandardAudio}, {S::Enter, vid, "640"}},
       "0", audioShortfall, true},
  Case{"LengthAndVideoSizeInvalid", {{S::Click, Id::optAudio}, {S::Enter, vid, "900"}, {S::Enter, len, "0"}},
       "96", detailLine({detail::invalidLength, detail::invalidVideoSize}), true},
  Case{"VideoSizeFlagPlaysNoPartInVideoMode",
       {{S::Click, Id::optAudio}, {S::Enter, vid, "900"}, {S::Click, Id::optVideo}}, "664", "", false},
  Case{"AudioFlagPlaysNoPartInAudioMode", {{S::Enter, cbo, "0"}, {S::Click, Id::optAudio}}, "96", "", false},
  // A check is never repeated because another input changed.
  Case{"StaleVideoSizeFlag",
       {{S::Click, Id::optAudio}, {S::Click, Id::chkStandardAudio}, {S::Enter, vid, "600"}, {S::Enter, size, "500"}},
       "-114", audioShortfall, true},
  Case{"ModeSwitchKeepsTheVideoSize",
       {{S::Click, Id::optAudio}, {S::Enter, vid, "580"}, {S::Click, Id::optVideo}, {S::Click, Id::optAudio}},
       "64", "", false},
  // Clicking a button takes the focus first, so the box's check runs.
  Case{"ClickAfterTypingChecksTheBoxFirst", {{S::Type, len, "60"}, {S::Click, Id::optAudio}}, "192", "", false},
  // The standard-rate box recomputes without refreshing the detail line.
  Case{"StandardRateToggleKeepsTheShortfallLine",
       {{S::Click, Id::optAudio}, {S::Enter, vid, "635"}, {S::Click, Id::chkStandardAudio}}, "5", audioShortfall,
       true}
), [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(FormTest, CheckAudioNormalisesTheComboText) {
  // Each case pairs a committed rate text with the text the box shows after its check.
  struct Typed {
    std::string typed;
    std::string shown;
  };
  // The results show floor, not rounding: −3.5 becomes −4. Text cut after four characters gives
  // 1234, and text that is not a number gives 0.
  const Typed cases[] = {{"12.9", "12"},    {"128k", "128"}, {"abc", "0"},  {"", "0"},
                         {"12345", "1234"}, {"-3.5", "-4"},  {" 96", "96"}, {"9.99999", "9"}};
  start();
  for (const auto& c : cases) {
    enter(Id::cboAudio, c.typed);
    EXPECT_EQ((*this)[Id::cboAudio].text, c.shown) << c.typed;
  }
}

// Unticking checks the uncommitted "abc", which becomes 0. The result becomes the full 728, with
// no audio taken away.
TEST_F(FormTest, AudioCheckBoxEnablesTheRateAndRechecksIt) {
  start();
  user().type(Id::cboAudio, "abc"); // not committed
  user().click(Id::chkAudio);       // untick
  EXPECT_FALSE((*this)[Id::cboAudio].enabled);
  EXPECT_FALSE((*this)[Id::lblAudioKb].enabled);
  EXPECT_TRUE((*this)[Id::lblAudio].enabled);
  EXPECT_EQ((*this)[Id::cboAudio].text, "0");
  EXPECT_EQ(result(), "728");
  // Ticking again rechecks the 0 left by the untick, so the invalid-audio line and the signs
  // appear.
  user().click(Id::chkAudio); // tick again: 0 is no usable rate
  EXPECT_TRUE((*this)[Id::cboAudio].enabled);
  EXPECT_TRUE((*this)[Id::lblAudioKb].enabled);
  EXPECT_EQ(detail(), invalidAudio);
  EXPECT_TRUE(signs());
}

// Switching mode hides the audio-rate inputs and shows the video-size inputs and the video-rate
// box. Switching back reverses both.
TEST_F(FormTest, ModeSwitchExchangesTheInputs) {
  start();
  user().click(Id::optAudio);
  EXPECT_EQ((*this)[Id::lblOutput].text, "Best Audio Bit Rate");
  for (Id id : {Id::lblAudio, Id::chkAudio, Id::lblAudioKb, Id::cboAudio}) {
    EXPECT_FALSE((*this)[id].visible) << rowOf(id).name;
  }
  for (Id id : {Id::txtVideoSize, Id::lblVideoMb, Id::lblVideoSize, Id::chkStandardAudio, Id::Label8,
                Id::txtVidRate}) {
    EXPECT_TRUE((*this)[id].visible) << rowOf(id).name;
  }
  user().click(Id::optVideo);
  EXPECT_EQ((*this)[Id::lblOutput].text, "Average Video Bit Rate");
  EXPECT_TRUE((*this)[Id::cboAudio].visible);
  EXPECT_FALSE((*this)[Id::txtVideoSize].visible);
}

// One settings key and the raw text stored under it.
struct StoredText {
  const char* key;
  std::string text;
};

// Stored values to load, with the result, detail line and enabled state expected after start().
struct Stored {
  const char* name;
  std::vector<StoredText> values;
  std::string result;
  std::string detail;
  bool audioEnabled;
};

void PrintTo(const Stored& s, std::ostream* out) {
  *out << s.name;
}

class StartFromStore : public FormTest, public ::testing::WithParamInterface<Stored> {};

// Puts go before start(), because loading reads the store only during start().
TEST_P(StartFromStore, LoadsTheStoredValues) {
  for (const StoredText& value : GetParam().values) {
    store.put(value.key, value.text);
  }
  start();
  EXPECT_EQ(result(), GetParam().result);
  EXPECT_EQ(detail(), GetParam().detail);
  // The signs are expected exactly when the detail line is not empty.
  EXPECT_EQ(signs(), !GetParam().detail.empty());
  EXPECT_EQ((*this)[Id::cboAudio].enabled, GetParam().audioEnabled);
  EXPECT_EQ((*this)[Id::lblAudioKb].enabled, GetParam().audioEnabled);
  // Whatever is loaded, the result box holds only an optional minus and digits. This rules out
  // exponent, infinity or NaN text.
  EXPECT_EQ(result().find_first_not_of("-0123456789"), std::string::npos) << result();
}

// Four hundred nines lies beyond the largest double, about 1.8e308. The tiny number is 1e-321: it
// is above zero, but dividing by it overflows.
const std::string hugeNumber(400, '9');
const std::string tinyNumber = "0." + std::string(320, '0') + "1";
// Sizes inside the double range whose rates leave it.
const std::string largeSize = "17" + std::string(307, '0');
// 1e308 minus −1e308 is 2e308, beyond the double range, although each size parses.
const std::string nearlyLargest = "1" + std::string(308, '0');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculator, StartFromStore, ::testing::Values(
  Stored{"Length90", {{"Length", "90"}}, "906", "", true},
  Stored{"AudioOff", {{"Audio", "0"}}, "728", "", false},
  Stored{"AudioGreyed", {{"Audio", "2"}}, "664", "", true},
  Stored{"AudioGreyedWithNoRate", {{"Audio", "2"}, {"AudioBit", "0"}}, "728", "", true},
  Stored{"AudioOutOfRange", {{"Audio", "7"}}, "664", "", true},
  Stored{"AudioNegative", {{"Audio", "-1"}}, "664", "", true},
  // Unticking while loading normalises the rate text, and the loaded values
  // are then trusted.
  Stored{"AudioOffWithGarbageRate", {{"Audio", "0"}, {"AudioBit", "abc"}}, "728", "", false},
  Stored{"RateBeyondSixteenBits", {{"AudioBit", "99999999"}}, "-32039", videoShortfall, true},
  Stored{"LengthZero", {{"Length", "0"}}, "", invalidLength, true},
  Stored{"LengthNotANumber", {{"Length", "abc"}}, "", invalidLength, true},
  Stored{"SizeBeyondDoubles", {{"Size", hugeNumber}}, "", invalidSize, true},
  Stored{"LengthSoSmallTheRateOverflows", {{"Length", tinyNumber}}, "", invalidLength, true},
  // The length is valid: the size, scaled to kilobits, leaves the range.
  Stored{"SizeSoLargeTheRateOverflows", {{"Size", largeSize}}, "", invalidSize, true},
  Stored{"VideoSizeAboveFileIsTrusted", {{"VidSize", "700"}}, "664", "", true},
  Stored{"SizeInvalidIsTrusted", {{"Size", "-1"}}, "-66", videoShortfall, true}
), [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(FormTest, OverflowingRatesInAudioModeNameTheInputAtFault) {
  // One stored set for audio mode: three inputs and the detail line expected after the switch.
  struct Row {
    const char* name;
    std::string size;
    std::string videoSize;
    std::string length;
    std::string detail;
  };
  const Row rows[] = {
      {"VideoSizeBeyondDoubles", "640", "-" + hugeNumber, "120", invalidVideoSize},
      {"SizeSoLargeTheRateOverflows", largeSize, "550", "120", invalidSize},
      {"VideoSizeSoLargeTheRateOverflows", "640", largeSize, "120", invalidVideoSize},
      {"SizesWhoseDifferenceOverflows", nearlyLargest, "-" + nearlyLargest, "120",
       detailLine({detail::invalidSize, detail::invalidVideoSize})},
      {"LengthSoSmallTheRateOverflows", "640", "550", tinyNumber, invalidLength},
  };
  // Each row refills a cleared store and starts again, so no value leaks from the row before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    store = {};
    store.put("Size", row.size);
    store.put("VidSize", row.videoSize);
    store.put("Length", row.length);
    start();
    // The video-mode result is remembered so the switch can be shown to leave it unchanged.
    const std::string inVideoMode = result();
    user().click(Id::optAudio);
    EXPECT_EQ(result(), inVideoMode); // kept
    EXPECT_EQ(detail(), row.detail);
    EXPECT_TRUE(signs());
  }
}

// Audio stored as 0 must survive Restore, even after the mode, the standard-rate box and the
// length were changed.
TEST_F(FormTest, AudioStoredAsZeroStaysDisabledAfterRestore) {
  store.put("Audio", "0");
  start();
  user().click(Id::optAudio);
  user().click(Id::chkStandardAudio);
  user().type(Id::txtLength, "60");
  user().click(Id::cmdRestore);
  EXPECT_EQ((*this)[Id::chkAudio].value, 0);
  EXPECT_FALSE((*this)[Id::cboAudio].enabled);
  // The mode and the standard-rate box stay as they are.
  EXPECT_TRUE(form->model().selected(Id::optAudio));
  // One click turned the standard-rate box from 1 to 0, and Restore leaves it there.
  EXPECT_EQ((*this)[Id::chkStandardAudio].value, 0);
  // 102 is the raw audio-mode rate for 640 and 550 over 120 minutes. The length typed as 60 was
  // never committed.
  EXPECT_EQ(result(), "102");
}

// What the detail line lists, read back from the lines the window writes:
// each problem apart, and nothing from a result or the hint beside one.
TEST_F(FormTest, DetailLineListsItsProblems) {
  start();
  EXPECT_EQ(detail::listedProblems(detail()), std::vector<std::string>{});
  enter(Id::txtLength, "0");
  EXPECT_EQ(detail::listedProblems(detail()), std::vector<std::string>{problem(detail::invalidLength)});
  enter(Id::txtSize, "0");
  enter(Id::cboAudio, "0");
  EXPECT_EQ(detail::listedProblems(detail()),
            (std::vector<std::string>{problem(detail::invalidSize), problem(detail::invalidLength),
                                      problem(detail::invalidAudio)}));
  enter(Id::txtLength, "120");
  enter(Id::cboAudio, "64");
  // A size of 1 gives 1 × 8192 / 7200 ≈ 1.1, floored to 1, and 1 − 64 = −63. A result not above
  // zero shows the shortfall hint, and the hint is not a listed problem.
  enter(Id::txtSize, "1");
  ASSERT_EQ(detail(), videoShortfall);
  EXPECT_EQ(detail::listedProblems(detail()), std::vector<std::string>{});
}

// A launcher that works opens the address with no message box and leaves the result as it was.
TEST_F(FormTest, WebAddressOpensTheProductPage) {
  start();
  user().click(Id::lblWebSite);
  EXPECT_EQ(launcher.opened, std::vector<std::string>{"https://tovikbit.example/index.html"});
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(result(), "664");
}

// The single queued Ok answers the one information box. That box must quote the address that
// failed to open.
TEST_F(FormTest, WebAddressThatCannotBeOpenedIsShownToTheUser) {
  start();
  launcher.works = false;
  boxes.answers = {MessageBoxes::Answer::Ok};
  user().click(Id::lblWebSite);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("https://tovikbit.example/index.html"), std::string::npos);
  EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Icon::Information);
}

} // namespace
} // namespace tovik
