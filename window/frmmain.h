#pragma once

#include "window/controls.h"
#include "window/window.h"

#include "platform/launcher.h"
#include "platform/messageboxes.h"
#include "platform/settingsstore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The calculator window: its controls, its four validity flags and the
// handlers of every event. A presentation layer mirrors window() on screen
// (Window::onChange) and forwards what a person does through the actions
// below; the handlers decide everything else.
namespace tovik {

class frmMain {
public:
  static constexpr int keyEnter = 13;

  frmMain(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher);
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  const Window& window() const { return window_; }
  Window& window() { return window_; }

  // What a person does. Hidden and disabled controls take none of it; typing
  // and keys go to the control with the focus, so they move it there first.
  void type(Id box, std::string text); // edits a box's text; runs nothing else
  void keyDown(Id control, int keyCode, int shift = 0);
  void moveFocus(Id to);                  // the control left loses the focus
  void click(Id control);                 // takes the focus first where it can
  void pick(Id combo, std::size_t entry); // an entry of the combo's list
  Id focused() const { return focused_; }

  bool lengthOk() const { return lengthOk_; }
  bool sizeOk() const { return sizeOk_; }
  bool audioOk() const { return audioOk_; }
  bool videoSizeOk() const { return videoSizeOk_; }
  const std::array<std::int16_t, 10>& stdRates() const { return stdRates_; }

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
  Id focused_ = Id::txtLength;

  bool lengthOk_ = false;
  bool sizeOk_ = false;
  bool audioOk_ = false;
  bool videoSizeOk_ = false;
  std::array<std::int16_t, 10> stdRates_{};
};

} // namespace tovik
