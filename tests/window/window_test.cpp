#include "window/window.h"

#include "calculator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tovik {
namespace {

TEST(Window, CheckBoxAssignmentRunsItsClickOnlyWhenTheValueChanges) {
  Window window;
  int clicks = 0;
  window.onClick(Id::chkAudio, [&] { ++clicks; });
  window.setValue(Id::chkAudio, 0);
  EXPECT_EQ(clicks, 1);
  window.setValue(Id::chkAudio, 1);
  EXPECT_EQ(clicks, 2);
  window.setValue(Id::chkAudio, 1);
  EXPECT_EQ(clicks, 2);
}

TEST(Window, ClickRunsInsideTheAssignmentWithTheNewValue) {
  Window window;
  std::vector<std::int16_t> seen;
  window.onClick(Id::chkAudio, [&] { seen.push_back(window[Id::chkAudio].value); });
  window.setValue(Id::chkAudio, 2);
  EXPECT_EQ(seen, std::vector<std::int16_t>{2});
}

TEST(Window, TellsAListenerOfEveryChangeAndOfNothingElse) {
  Window window;
  std::vector<std::pair<Id, Property>> changes;
  window.onChange([&](Id id, Property property) { changes.emplace_back(id, property); });
  window.setText(Id::txtLength, "120"); // unchanged
  window.setVisible(Id::lblAudio, true);
  window.setText(Id::txtLength, "90");
  window.setEnabled(Id::cboAudio, false);
  window.select(Id::optAudio);
  const std::vector<std::pair<Id, Property>> expected{{Id::txtLength, Property::Text},
                                                      {Id::cboAudio, Property::Enabled},
                                                      {Id::optVideo, Property::Value},
                                                      {Id::optAudio, Property::Value}};
  EXPECT_EQ(changes, expected);
}

TEST(Window, IsCreatedInVideoMode) {
  Window window;
  EXPECT_TRUE(window.selected(Id::optVideo));
  EXPECT_FALSE(window.selected(Id::optAudio));
  for (Id id : {Id::lblAudio, Id::chkAudio, Id::cboAudio, Id::lblAudioKb}) {
    EXPECT_TRUE(window[id].visible) << rowOf(id).name;
  }
  for (Id id : {Id::lblVideoSize, Id::txtVideoSize, Id::lblVideoMb, Id::chkStandardAudio, Id::imgWarn,
                Id::imgWarn2}) {
    EXPECT_FALSE(window[id].visible) << rowOf(id).name;
  }
  EXPECT_EQ(window[Id::txtLength].text, "120");
  EXPECT_EQ(window[Id::chkAudio].value, 1);
  EXPECT_TRUE(window[Id::cboAudio].list.empty());
  EXPECT_FALSE(window.live(Id::txtVidRate));
}

TEST(Window, ControlTableListsEachControlAtItsOwnIndex) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(controls[i].id), i) << controls[i].name;
  }
}

using Events = testing::Calculator;

TEST_F(Events, HiddenAndDisabledControlsTakeNoUserEvent) {
  start();
  // Video mode: the video-size inputs are hidden.
  form->type(Id::txtVideoSize, "9");
  form->keyDown(Id::txtVideoSize, frmMain::keyEnter);
  form->click(Id::chkStandardAudio);
  form->moveFocus(Id::txtVidRate);
  EXPECT_EQ((*this)[Id::txtVideoSize].text, "550");
  EXPECT_EQ((*this)[Id::chkStandardAudio].value, 1);
  EXPECT_EQ(form->focused(), Id::txtLength);

  form->click(Id::chkAudio); // disables the audio rate
  form->type(Id::cboAudio, "128");
  form->pick(Id::cboAudio, 4);
  EXPECT_EQ((*this)[Id::cboAudio].text, "64");
  EXPECT_EQ(result(), "728");
}

TEST_F(Events, AssigningTheComboTextRunsNothing) {
  start();
  form->window().setText(Id::cboAudio, "128"); // an entry of its list
  EXPECT_EQ(result(), "664");
}

TEST_F(Events, TypingStopsAtTheBoxLimitButMayShortenALongerText) {
  store.put("Length", "1234567");
  start();
  form->type(Id::txtSize, "123456789");
  EXPECT_EQ((*this)[Id::txtSize].text, "12345");
  form->type(Id::txtLength, "123456");
  EXPECT_EQ((*this)[Id::txtLength].text, "123456");
  form->type(Id::txtLength, "12345678");
  EXPECT_EQ((*this)[Id::txtLength].text, "123456");
}

} // namespace
} // namespace tovik
