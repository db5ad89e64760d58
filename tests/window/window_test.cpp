#include "window/window.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tovik {
namespace {

TEST(Window, CheckBoxAssignmentRunsItsClickOnlyWhenTheValueChanges) {
  Window window;
  int clicks = 0;
  window.setHandlers(Id::chkAudio, {.click = [&] { ++clicks; }});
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
  window.setHandlers(Id::chkAudio, {.click = [&] { seen.push_back(window[Id::chkAudio].value); }});
  window.setValue(Id::chkAudio, 2);
  EXPECT_EQ(seen, std::vector<std::int16_t>{2});
}

TEST(Window, NoOtherAssignmentRunsAHandler) {
  Window window;
  int runs = 0;
  for (const ControlRow& row : controls) {
    window.setHandlers(
        row.id,
        {.keyDown = [&](int, int) { ++runs; }, .lostFocus = [&] { ++runs; }, .click = [&] { ++runs; }});
  }
  window.addItem(Id::cboAudio, "128");
  window.setText(Id::cboAudio, "128"); // an entry of its list
  window.select(Id::optAudio);
  window.setVisible(Id::txtVideoSize, true);
  window.setEnabled(Id::cboAudio, false);
  window.setPicture(Id::imgWarn2, "warning");
  window.setValue(Id::optVideo, 1);
  EXPECT_EQ(runs, 0);
}

TEST(Window, TellsAListenerOfEveryChangeAndOfNothingElse) {
  Window window;
  std::vector<std::pair<Id, Property>> changes;
  const Subscription subscription =
      window.subscribe([&](Id id, Property property) { changes.emplace_back(id, property); });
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

// A second observer (another view, an accessibility hook) must not silence
// the first.
TEST(Window, TellsEveryListenerUntilItsSubscriptionEnds) {
  Window window;
  std::vector<int> told;
  Subscription first = window.subscribe([&](Id, Property) { told.push_back(1); });
  Subscription second = window.subscribe([&](Id, Property) { told.push_back(2); });
  window.setText(Id::txtLength, "90");
  EXPECT_EQ(told, (std::vector<int>{1, 2}));

  told.clear();
  first.cancel();
  window.setText(Id::txtLength, "60");
  EXPECT_EQ(told, std::vector<int>{2});

  told.clear();
  {
    const Subscription third = window.subscribe([&](Id, Property) { told.push_back(3); });
  }
  second = {};
  window.setText(Id::txtLength, "30");
  EXPECT_TRUE(told.empty());
}

TEST(Window, ASubscriptionMayOutliveTheWindow) {
  Subscription subscription;
  {
    Window window;
    subscription = window.subscribe([](Id, Property) {});
  }
  subscription.cancel();
  SUCCEED(); // under the sanitizers, a use after free would fail here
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
  EXPECT_FALSE(window[Id::txtVidRate].enabled);
}

} // namespace
} // namespace tovik
