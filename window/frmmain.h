#pragma once

#include "window/controls.h"
#include "window/useractions.h"
#include "window/window.h"

#include "platform/launcher.h"
#include "platform/messageboxes.h"
#include "platform/settingsstore.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The calculator window: its controls, its four validity flags, its
// procedures and the handlers of every event. A presentation layer mirrors
// model() on screen (subscribe) and forwards what a person does through
// user(); the handlers decide everything else.
namespace tovik {

class frmMain {
public:
  static constexpr int keyEnter = 13;

  frmMain(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher);
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  // The controls, read-only: only the handlers change them.
  const Window& model() const { return window_; }
  [[nodiscard]] Subscription subscribe(ChangeListener listener) {
    return window_.subscribe(std::move(listener));
  }
  UserActions& user() { return user_; }

  bool lengthOk() const { return lengthOk_; }
  bool sizeOk() const { return sizeOk_; }
  bool audioOk() const { return audioOk_; }
  bool videoSizeOk() const { return videoSizeOk_; }

  // The load event, raised once before the window is first shown.
  void Form_Load();
  void getDefaults();
  void showError();

  void txtLength_KeyDown(int KeyCode, int Shift);
  void txtLength_LostFocus();
  void txtSize_KeyDown(int KeyCode, int Shift);
  void txtSize_LostFocus();
  void txtVideoSize_KeyDown(int KeyCode, int Shift);
  void txtVideoSize_LostFocus();
  void cboAudio_KeyDown(int KeyCode, int Shift);
  void cboAudio_Click();
  void chkAudio_Click();
  void chkStandardAudio_Click();
  void optVideo_Click();
  void optAudio_Click();
  void lblWebSite_Click();
  void cmdDefault_Click();
  void cmdRestore_Click();

private:
  void calcRate();
  void checkLength();
  void checkSize();
  void checkVideoSize();
  void checkAudio();
  void switchMode(bool video);
  void showSigns(bool shown);
  double valueOf(Id box) const;

  SettingsStore& store_;
  MessageBoxes& boxes_;
  Launcher& launcher_;
  Window window_;
  UserActions user_{window_};

  bool lengthOk_ = false;
  bool sizeOk_ = false;
  bool audioOk_ = false;
  bool videoSizeOk_ = false;
  std::array<std::int16_t, 10> stdRates_{};
};

// The problems a detail line lists, each without the blanks around it; none
// when the line is empty or gives the hint of a result not above zero (a
// problem piece begins with a blank, a hint never does).
std::vector<std::string> listedProblems(std::string_view detail);

} // namespace tovik
