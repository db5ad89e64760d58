#include "window/frmmain.h"

#include "core/numbers.h"
#include "core/rates.h"
#include "core/utf8.h"
#include "defaults/storeddefaults.h"
#include "product/product.h"
#include "window/detailline.h"
#include "window/storedinputs.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace tovik {

namespace {

// The inputs a detail line names. The third piece depends on the mode: only
// one of audio (video mode) and videoSize (audio mode) is ever set.
struct Invalid {
  bool size = false;
  bool length = false;
  bool audio = false;
  bool videoSize = false;
};

std::string problemPieces(const Invalid& invalid) {
  std::string line;
  if (invalid.size) {
    line += detail::invalidSize;
  }
  if (invalid.length) {
    line += detail::invalidLength;
  }
  if (invalid.audio) {
    line += detail::invalidAudio;
  }
  if (invalid.videoSize) {
    line += detail::invalidVideoSize;
  }
  return line;
}

} // namespace

frmMain::frmMain(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher)
    : store_(store), boxes_(boxes), launcher_(launcher) {
  // The handlers of each control, one row to a control: the only place where a
  // control's events are tied to the window's handlers. Check boxes' clicks
  // come from assigning their value, by a person or by a handler.
  struct HandlerRow {
    Id id;
    void (frmMain::*keyDown)(int, int);
    void (frmMain::*lostFocus)();
    void (frmMain::*click)();
  };

  static constexpr HandlerRow handlerRows[] = {
      {Id::txtLength, &frmMain::txtLength_KeyDown, &frmMain::txtLength_LostFocus, nullptr},
      {Id::txtSize, &frmMain::txtSize_KeyDown, &frmMain::txtSize_LostFocus, nullptr},
      {Id::txtVideoSize, &frmMain::txtVideoSize_KeyDown, &frmMain::txtVideoSize_LostFocus, nullptr},
      {Id::cboAudio, &frmMain::cboAudio_KeyDown, nullptr, &frmMain::cboAudio_Click},
      {Id::chkAudio, nullptr, nullptr, &frmMain::chkAudio_Click},
      {Id::chkStandardAudio, nullptr, nullptr, &frmMain::chkStandardAudio_Click},
      {Id::optVideo, nullptr, nullptr, &frmMain::optVideo_Click},
      {Id::optAudio, nullptr, nullptr, &frmMain::optAudio_Click},
      {Id::lblWebSite, nullptr, nullptr, &frmMain::lblWebSite_Click},
      {Id::cmdDefault, nullptr, nullptr, &frmMain::cmdDefault_Click},
      {Id::cmdRestore, nullptr, nullptr, &frmMain::cmdRestore_Click},
  };
  for (const HandlerRow& row : handlerRows) {
    Handlers handlers;
    if (row.keyDown != nullptr) {
      handlers.keyDown = [this, f = row.keyDown](int keyCode, int shift) { (this->*f)(keyCode, shift); };
    }
    if (row.lostFocus != nullptr) {
      handlers.lostFocus = [this, f = row.lostFocus] { (this->*f)(); };
    }
    if (row.click != nullptr) {
      handlers.click = [this, f = row.click] { (this->*f)(); };
    }
    window_.setHandlers(row.id, std::move(handlers));
  }
}

// --- Startup and status refresh ---

void frmMain::Form_Load() {
  window_.setText(Id::frmMain, std::string(product::caption) + " v" + int16Text(product::versionMajor) + "." +
                                   int16Text(product::versionMinor) + "." +
                                   int16Text(product::versionRevision));
  stdRates_ = tovik::stdRates;
  for (const std::int16_t rate : stdRates_) {
    window_.addItem(Id::cboAudio, int16Text(rate));
  }
  window_.setPicture(Id::imgWarn2, window_[Id::imgWarn].picture);
  getDefaults();
}

void frmMain::getDefaults() {
  // One read of the store, so that the values are always one saved set.
  const SettingsStore::Section saved = store_.readSection(stored::section);
  for (const stored::Input& input : stored::inputs) {
    const auto found = saved.find(input.key);
    const std::string_view text = found == saved.end() ? input.builtIn : std::string_view(found->second);
    if (stored::isCheck(input)) {
      // A change runs the check box's click inside this assignment.
      window_.setValue(input.control, stored::checkValue(text, input));
    } else {
      window_.setText(input.control, std::string(text));
    }
  }
  // Loaded values are trusted, except a length the rate would be divided by.
  lengthOk_ = valueOf(Id::txtLength) > 0;
  sizeOk_ = true;
  audioOk_ = true;
  videoSizeOk_ = true;
  showError();
}

void frmMain::showError() {
  window_.setText(Id::lblDetail, "");
  const bool video = window_.selected(Id::optVideo);
  if (sizeOk_ && lengthOk_ && audioOk_ && video) {
    showSigns(false);
    calcRate();
    return;
  }
  if (sizeOk_ && lengthOk_ && videoSizeOk_ && window_.selected(Id::optAudio)) {
    showSigns(false);
    calcRate();
    return;
  }
  showSigns(true);
  window_.setText(Id::lblDetail, problemPieces({.size = !sizeOk_,
                                                .length = !lengthOk_,
                                                .audio = video && !audioOk_,
                                                .videoSize = !video && !videoSizeOk_}));
}

void frmMain::calcRate() {
  const bool video = window_.selected(Id::optVideo);
  const double size = valueOf(Id::txtSize);
  const double length = valueOf(Id::txtLength);
  double rate = 0;
  RateFault fault;
  std::string_view message;
  if (video) {
    if (!lengthOk_ || !sizeOk_ || !audioOk_) {
      return;
    }
    const std::int16_t audio =
        window_[Id::chkAudio].value != 0 ? roundToInt16(valueOf(Id::cboAudio)) : std::int16_t{0};
    rate = videoRate(size, length, audio);
    if (!std::isfinite(rate)) {
      fault = videoRateFault(size, length, audio);
    }
    message = detail::shortfallVideo;
  } else {
    if (!lengthOk_ || !sizeOk_ || !videoSizeOk_) {
      return;
    }
    const double videoSize = valueOf(Id::txtVideoSize);
    rate = audioRate(size, videoSize, length);
    if (!std::isfinite(rate)) {
      fault = audioRateFault(size, videoSize, length);
    }
    message = detail::shortfallAudio;
  }
  // Only values edited into the store by hand get here: a size beyond the
  // double range, or one so large, or a length so small, that the rate
  // leaves it. The result box keeps its last text and the detail line names
  // the inputs that the formula blames.
  if (!std::isfinite(rate)) {
    showSigns(true);
    window_.setText(
        Id::lblDetail,
        problemPieces({.size = fault.size, .length = fault.length, .videoSize = fault.videoSize}));
    return;
  }
  if (video || window_[Id::chkStandardAudio].value == 0) {
    window_.setText(Id::txtVidRate, numberText(floorValue(rate)));
  } else {
    window_.setText(Id::txtVidRate, int16Text(bestStandardRate(rate)));
  }
  if (needsWarning(window_[Id::txtVidRate].text)) {
    showSigns(true);
    window_.setText(Id::lblDetail, std::string(message));
  }
}

// --- Input checks ---

void frmMain::checkLength() {
  lengthOk_ = valueOf(Id::txtLength) > 0;
  showError();
}

void frmMain::checkSize() {
  sizeOk_ = valueOf(Id::txtSize) > 0;
  showError();
}

void frmMain::checkVideoSize() {
  const double s = valueOf(Id::txtSize);
  const double v = valueOf(Id::txtVideoSize);
  videoSizeOk_ = v >= 0 && s >= v;
  showError();
}

void frmMain::checkAudio() {
  if (characterCount(window_[Id::cboAudio].text) > 4) {
    window_.setText(Id::cboAudio, firstCharacters(window_[Id::cboAudio].text, 4));
  }
  window_.setText(Id::cboAudio, numberText(floorValue(valueOf(Id::cboAudio))));
  audioOk_ = !(valueOf(Id::cboAudio) <= 0 && window_[Id::chkAudio].value == 1);
  showError();
}

// --- Event handlers ---

void frmMain::txtLength_KeyDown(int KeyCode, [[maybe_unused]] int Shift) {
  if (KeyCode == keyEnter) {
    checkLength();
  }
}

void frmMain::txtLength_LostFocus() {
  checkLength();
}

void frmMain::txtSize_KeyDown(int KeyCode, [[maybe_unused]] int Shift) {
  if (KeyCode == keyEnter) {
    checkSize();
  }
}

void frmMain::txtSize_LostFocus() {
  checkSize();
}

void frmMain::txtVideoSize_KeyDown(int KeyCode, [[maybe_unused]] int Shift) {
  if (KeyCode == keyEnter) {
    checkVideoSize();
  }
}

void frmMain::txtVideoSize_LostFocus() {
  checkVideoSize();
}

void frmMain::cboAudio_KeyDown(int KeyCode, [[maybe_unused]] int Shift) {
  if (KeyCode == keyEnter) {
    checkAudio();
  }
}

void frmMain::cboAudio_Click() {
  checkAudio();
}

void frmMain::chkAudio_Click() {
  const bool ticked = window_[Id::chkAudio].value != 0;
  window_.setEnabled(Id::cboAudio, ticked);
  window_.setEnabled(Id::lblAudioKb, ticked);
  checkAudio();
}

void frmMain::chkStandardAudio_Click() {
  calcRate();
}

void frmMain::switchMode(bool video) {
  for (const Id id : {Id::lblAudio, Id::chkAudio, Id::lblAudioKb, Id::cboAudio}) {
    window_.setVisible(id, video);
  }
  for (const Id id : {Id::txtVideoSize, Id::lblVideoMb, Id::lblVideoSize, Id::chkStandardAudio}) {
    window_.setVisible(id, !video);
  }
  window_.setText(Id::lblOutput, video ? "Average Video Bit Rate" : "Best Audio Bit Rate");
  showError();
}

void frmMain::optVideo_Click() {
  switchMode(true);
}

void frmMain::optAudio_Click() {
  switchMode(false);
}

void frmMain::lblWebSite_Click() {
  // The address goes to the platform as data, never into a command line.
  if (!launcher_.openUrl(product::webPage)) {
    boxes_.show("No web browser could be started. The web page is at " + std::string(product::webPage),
                MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information);
  }
}

// --- Saving and restoring defaults ---

void frmMain::cmdDefault_Click() {
  // All four, whatever the mode.
  if (!(sizeOk_ && lengthOk_ && audioOk_ && videoSizeOk_)) {
    defaults::refuse(boxes_);
    return;
  }
  // Written in the order of their ranks.
  std::vector<defaults::Entry> entries(stored::inputs.size());
  for (const stored::Input& input : stored::inputs) {
    entries[input.saveRank] = {input.key, stored::storedText(window_, input)};
  }
  defaults::save(stored::section, entries, store_, boxes_);
}

void frmMain::cmdRestore_Click() {
  getDefaults();
}

// --- Helpers ---

// The two warning signs, left and right of the result, always go together.
void frmMain::showSigns(bool shown) {
  window_.setVisible(Id::imgWarn, shown);
  window_.setVisible(Id::imgWarn2, shown);
}

double frmMain::valueOf(Id box) const {
  return leadingValue(window_[box].text);
}

} // namespace tovik
