#include "window/window.h"

#include "window/useractions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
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

// The view may drop its subscription after the window is gone. The window's
// end neither calls the listener nor frees what it holds; ending the
// subscription then frees it, touching nothing of the window (a use after
// free under the sanitizers).
TEST(Window, ASubscriptionMayOutliveTheWindow) {
  const auto held = std::make_shared<int>(0);
  int calls = 0;
  Subscription subscription;
  {
    Window window;
    subscription = window.subscribe([held, &calls](Id, Property) { ++calls; });
    window.setText(Id::txtLength, "90");
    ASSERT_EQ(calls, 1);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(held.use_count(), 2) << "the listener went with the window";
  subscription.cancel();
  EXPECT_EQ(held.use_count(), 1) << "the listener outlived its subscription";
  subscription.cancel();
  EXPECT_EQ(calls, 1);
}

// What a person can work on the moment the window exists: the video mode's
// inputs, the two modes and the two default buttons, in the order they stand;
// not the audio mode's inputs, nor the result, which is only read. No warning
// sign shows before anything was judged.
TEST(Window, IsCreatedInVideoMode) {
  Window window;
  const UserActions person(window);
  std::vector<std::string_view> workable;
  for (const ControlRow& row : controls) {
    const bool input = row.kind == Kind::OptionButton || row.kind == Kind::TextBox ||
                       row.kind == Kind::ComboBox || row.kind == Kind::CheckBox ||
                       row.kind == Kind::PushButton;
    if (input && person.takesUserEvents(row.id)) {
      workable.push_back(row.name);
    }
  }
  const std::vector<std::string_view> expected{"optVideo", "optAudio", "txtLength",  "txtSize",
                                               "chkAudio", "cboAudio", "cmdDefault", "cmdRestore"};
  EXPECT_EQ(workable, expected);
  EXPECT_TRUE(window.selected(Id::optVideo));
  EXPECT_FALSE(window.selected(Id::optAudio));
  EXPECT_FALSE(window[Id::imgWarn].visible);
  EXPECT_FALSE(window[Id::imgWarn2].visible);
}

} // namespace
} // namespace tovik
