#pragma once

#include "fakes/fakes.h"
#include "window/frmmain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tovik::testing {

// Starts the window on fake platform services and drives it as a person would.
class FormTest : public ::testing::Test {
protected:
  void TearDown() override { EXPECT_EQ(boxes.unexpected, 0) << "a message box nobody expected was shown"; }

  void start() {
    form = std::make_unique<frmMain>(store, boxes, launcher);
    form->Form_Load();
  }

  UserActions& user() { return form->user(); }
  const Control& operator[](Id id) const { return form->model()[id]; }
  std::string result() const { return (*this)[Id::txtVidRate].text; }
  std::string detail() const { return (*this)[Id::lblDetail].text; }
  bool signs() const {
    EXPECT_EQ((*this)[Id::imgWarn].visible, (*this)[Id::imgWarn2].visible);
    return (*this)[Id::imgWarn].visible;
  }

  // Puts the focus in a box, replaces its text and presses Enter.
  void enter(Id box, const std::string& text) {
    user().moveFocus(box);
    user().type(box, text);
    user().keyDown(box, keyEnter);
  }

  // A whole number from the environment (RANDOM_SEED and the like, for the
  // random tests), or the fallback when it is unset, empty or not a number.
  static unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* given = std::getenv(name);
    if (given == nullptr || *given == '\0') {
      return fallback;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(given, &end, 10);
    return *end == '\0' ? value : fallback;
  }

  fakes::Store store;
  fakes::Boxes boxes;
  fakes::Launcher launcher;
  std::unique_ptr<frmMain> form;
};

} // namespace tovik::testing
