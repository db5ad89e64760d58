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
#include <vector>

// The calculator window's logic: its four validity flags, its procedures and
// the handlers of every control's events, over the controls of the model. A
// view mirrors model() on screen (Window::subscribe) and forwards what a
// person does through user(), whose event rules run the handlers; the
// handlers decide everything else.
namespace tovik {

class frmMain {
public:
  frmMain(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher);
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  // The controls, to read and to listen to: only the handlers change them,
  // and they run only as the events of what a person does through user().
  const Window& model() const { return window_; }
  UserActions& user() { return user_; }

  bool lengthOk() const { return lengthOk_; }
  bool sizeOk() const { return sizeOk_; }
  bool audioOk() const { return audioOk_; }
  bool videoSizeOk() const { return videoSizeOk_; }

  // The load event, raised once before the window is first shown.
  void Form_Load();

private:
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

} // namespace tovik
