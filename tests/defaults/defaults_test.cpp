/*
 * Drives the window's save-as-default and restore buttons through testing::FormTest, whose fake
 * store records each key written and each commit, and whose fake message boxes record what they
 * show and answer from a queue filled before the click. Saving asks first, then writes five texts
 * under "Default/" and reports; restore reads them back and recomputes.
 */
#include "defaults/storeddefaults.h"

#include "formtest.h"
#include "window/detailline.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tovik {
namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

class SaveDefaults : public testing::FormTest {
protected:
  // Saved keys live under "Default/"; at() throws on a key never saved, which fails the test.
  std::string stored(const std::string& key) const { return store.stored.at("Default/" + key); }
};

TEST_F(SaveDefaults, AcceptedWritesTheFiveTextsAsTheBoxesHoldThem) {
  start();
  enter(Id::txtLength, "90");
  user().type(Id::cboAudio, "96x"); // typed, never committed
  // One answer per box: Yes to the question, Ok to the report.
  boxes.answers = {Answer::Yes, Answer::Ok};
  user().click(Id::cmdDefault);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "Save the current values as default?");
  EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::Buttons::YesNo);
  EXPECT_EQ(boxes.shown[0].icon, Icon::Question);
  EXPECT_EQ(boxes.shown[1].text, "Current values saved as default");
  EXPECT_EQ(boxes.shown[1].icon, Icon::Information);
  // The five keys are written in this order, each once.
  EXPECT_EQ(store.writes, (std::vector<std::string>{"Length", "Size", "Audio", "AudioBit", "VidSize"}));
  EXPECT_EQ(stored("Length"), "90");
  EXPECT_EQ(stored("Size"), "640");
  EXPECT_EQ(stored("Audio"), "1");
  EXPECT_EQ(stored("AudioBit"), "96x");
  EXPECT_EQ(stored("VidSize"), "550");
}

// Answering No ends it after the question: no write and no report.
TEST_F(SaveDefaults, DeclinedWritesNothing) {
  start();
  boxes.answers = {Answer::No};
  user().click(Id::cmdDefault);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(SaveDefaults, InvalidInputsAreRefusedWhateverTheMode) {
  struct Case {
    const char* name;
    void (*spoil)(UserActions&);
  };
  const Case cases[] = {
      // The click takes the focus from the box, whose check then fails.
      {"LengthTypedJustBefore", [](UserActions& person) { person.type(Id::txtLength, "0"); }},
      {"VideoSizeFailedInAudioMode",
       [](UserActions& person) {
         person.click(Id::optAudio);
         person.moveFocus(Id::txtVideoSize);
         person.type(Id::txtVideoSize, "900");
         // Returning to video mode does not clear the video size box's failed check.
         person.click(Id::optVideo);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Store and boxes are reset before each case, so one case's writes or queued answers never
    // reach the next.
    store = {};
    boxes = {};
    start();
    c.spoil(user());
    boxes.answers = {Answer::Ok};
    user().click(Id::cmdDefault);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Can't save to defaults with invalid values");
    EXPECT_EQ(boxes.shown[0].icon, Icon::Exclamation);
    EXPECT_TRUE(store.writes.empty());
  }
}

TEST_F(SaveDefaults, FailedWriteIsReportedAndKeepsTheEarlierDefaults) {
  store.put("Length", "100");
  start();
  enter(Id::txtLength, "90");
  // Every commit now fails with the store's reason, and its pending writes are dropped.
  store.failCommits = true;
  boxes.answers = {Answer::Yes, Answer::Ok};
  user().click(Id::cmdDefault);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].icon, Icon::Exclamation);
  EXPECT_NE(boxes.shown[1].text.find("could not be saved"), std::string::npos);
  EXPECT_NE(boxes.shown[1].text.find(store.location()), std::string::npos);
  // The store's reason is told too.
  EXPECT_NE(boxes.shown[1].text.find(": the disk is full."), std::string::npos);
  // The earlier default is kept, and restore still finds it.
  EXPECT_EQ(stored("Length"), "100");
  user().click(Id::cmdRestore);
  EXPECT_EQ((*this)[Id::txtLength].text, "100");
}

TEST_F(SaveDefaults, SavedValuesComeBackAtTheNextStart) {
  start();
  enter(Id::txtLength, "90");
  user().click(Id::chkAudio);
  boxes.answers = {Answer::Yes, Answer::Ok};
  user().click(Id::cmdDefault);
  // The unchecked box is saved as "0".
  EXPECT_EQ(stored("Audio"), "0");

  start(); // a new window on the same store
  EXPECT_EQ((*this)[Id::txtLength].text, "90");
  EXPECT_EQ((*this)[Id::chkAudio].value, 0);
  EXPECT_FALSE((*this)[Id::cboAudio].enabled);
  EXPECT_FALSE((*this)[Id::lblAudioKb].enabled);
  EXPECT_EQ(result(), "970");
}

TEST_F(SaveDefaults, RestoreBringsBackTheSavedTextsAndRecomputes) {
  store.put("Size", "10");
  start();
  EXPECT_EQ(detail(), detail::shortfallVideo);
  enter(Id::txtSize, "640");
  enter(Id::txtLength, "0");
  user().type(Id::cboAudio, "128");
  user().click(Id::cmdRestore);
  // Restoring shows no box.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ((*this)[Id::txtSize].text, "10");
  EXPECT_EQ((*this)[Id::txtLength].text, "120");
  EXPECT_EQ((*this)[Id::cboAudio].text, "64");
  EXPECT_TRUE(form->lengthOk() && form->sizeOk() && form->audioOk() && form->videoSizeOk());
  // The shortfall comes back with the restored size.
  EXPECT_EQ(result(), "-53");
  EXPECT_EQ(detail(), detail::shortfallVideo);

  // Restore reads the store again on each click, so a value changed since the last one is what
  // comes back.
  store.put("Size", "640");
  user().click(Id::cmdRestore);
  EXPECT_EQ(result(), "664");
  EXPECT_EQ(detail(), "");
  EXPECT_FALSE(signs());
}

} // namespace
} // namespace tovik
