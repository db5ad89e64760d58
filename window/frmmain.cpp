#include "window/frmmain.h"

#include "core/numbers.h"
#include "core/rates.h"
#include "defaults/storeddefaults.h"
#include "window/product.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tovik {

namespace {

// Each control's handlers, so a view connects a widget by its control's id.
struct Handlers {
  Id id;
  void (frmMain::*keyDown)(int, int);
  void (frmMain::*lostFocus)();
  void (frmMain::*click)();
};

constexpr Handlers handlers[] = {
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

const Handlers* handlersOf(Id id) {
  for (const Handlers& h : handlers) {
    if (h.id == id) {
      return &h;
    }
  }
  return nullptr;
}

// Problem pieces of the detail line, in the order they are listed.
constexpr std::string_view pieceSize = " Invalid final video size ";
constexpr std::string_view pieceLength = " Invalid length of video ";
constexpr std::string_view pieceAudio = " Invalid audio bit rate ";
constexpr std::string_view pieceVideoSize = " Invalid video size ";

constexpr std::string_view shortfallVideo = "Video too long for file size (reduce audio bitrate?)";
constexpr std::string_view shortfallAudio = "Video too big for file size (reduce video bitrate/length?)";

std::string pieces(bool badSize, bool badLength, bool badThird, bool video) {
  std::string detail;
  if (badSize) {
    detail += pieceSize;
  }
  if (badLength) {
    detail += pieceLength;
  }
  if (badThird) {
    detail += video ? pieceAudio : pieceVideoSize;
  }
  return detail;
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0u) != 0x80u && seen++ == count) {
      return text.substr(0, i);
    }
  }
  return text;
}

std::size_t characterCount(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1u : 0u;
  }
  return count;
}

} // namespace

frmMain::frmMain(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher)
    : store_(store), boxes_(boxes), launcher_(launcher) {
  window_.onClick(Id::chkAudio, [this] { chkAudio_Click(); });
  window_.onClick(Id::chkStandardAudio, [this] { chkStandardAudio_Click(); });
}

double frmMain::valueOf(Id box) const {
  return leadingValue(window_[box].text);
}

// --- What a person does ---

void frmMain::type(Id box, std::string text) {
  const Kind kind = rowOf(box).kind;
  if ((kind != Kind::TextBox && kind != Kind::ComboBox) || !window_.live(box)) {
    return;
  }
  // Typing goes to the box with the focus; getting it there commits the box left.
  moveFocus(box);
  if (focused_ != box) {
    return;
  }
  // A person cannot type past the box's limit, but may shorten a longer text
  // that was loaded into it.
  if (const std::size_t limit = rowOf(box).maxLength; limit != 0) {
    const std::size_t allowed = std::max(limit, characterCount(window_[box].text));
    text = firstCharacters(text, allowed);
  }
  window_.setText(box, std::move(text));
}

void frmMain::keyDown(Id control, int keyCode, int shift) {
  // Keys go to the control with the focus.
  moveFocus(control);
  const Handlers* h = handlersOf(control);
  if (h != nullptr && h->keyDown != nullptr && focused_ == control && window_.live(control)) {
    (this->*h->keyDown)(keyCode, shift);
  }
}

void frmMain::moveFocus(Id to) {
  if (to == focused_ || !takesFocus(rowOf(to).kind) || !window_.live(to)) {
    return;
  }
  const Id left = focused_;
  focused_ = to;
  if (const Handlers* h = handlersOf(left); h != nullptr && h->lostFocus != nullptr) {
    (this->*h->lostFocus)();
  }
}

void frmMain::click(Id control) {
  if (!window_.live(control)) {
    return;
  }
  const Kind kind = rowOf(control).kind;
  if (takesFocus(kind)) {
    moveFocus(control);
    // The check of the box left may have changed what can be clicked.
    if (!window_.live(control)) {
      return;
    }
  }
  switch (kind) {
  case Kind::CheckBox:
    // A click ticks an unticked or greyed box and unticks a ticked one; the
    // assignment runs the click handler.
    window_.setValue(control, window_[control].value == 1 ? 0 : 1);
    return;
  case Kind::OptionButton:
    if (window_.selected(control)) {
      return;
    }
    window_.select(control);
    break;
  default:
    break;
  }
  if (const Handlers* h = handlersOf(control); h != nullptr && h->click != nullptr) {
    (this->*h->click)();
  }
}

void frmMain::pick(Id combo, std::size_t entry) {
  if (rowOf(combo).kind != Kind::ComboBox || !window_.live(combo) || entry >= window_[combo].list.size()) {
    return;
  }
  moveFocus(combo);
  window_.setText(combo, window_[combo].list[entry]);
  if (const Handlers* h = handlersOf(combo); h != nullptr && h->click != nullptr) {
    (this->*h->click)();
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
  window_.setText(Id::txtLength, defaults::read(store_, defaults::length));
  window_.setText(Id::txtSize, defaults::read(store_, defaults::size));
  window_.setText(Id::cboAudio, defaults::read(store_, defaults::audioBit));
  // A value the check box cannot hold (edited into the store by hand) loads
  // as the built-in one. A change runs chkAudio_Click inside this assignment.
  std::int16_t audio = textToInt16(defaults::read(store_, defaults::audio));
  if (audio < 0 || audio > 2) {
    audio = textToInt16(defaults::audio.builtIn);
  }
  window_.setValue(Id::chkAudio, audio);
  window_.setText(Id::txtVideoSize, defaults::read(store_, defaults::videoSize));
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
  window_.setText(Id::lblDetail, pieces(!sizeOk_, !lengthOk_, video ? !audioOk_ : !videoSizeOk_, video));
}

// The two warning signs, left and right of the result, always go together.
void frmMain::showSigns(bool shown) {
  window_.setVisible(Id::imgWarn, shown);
  window_.setVisible(Id::imgWarn2, shown);
}

void frmMain::calcRate() {
  const bool video = window_.selected(Id::optVideo);
  const double size = valueOf(Id::txtSize);
  const double length = valueOf(Id::txtLength);
  double rate = 0;
  std::string_view message;
  bool badThird = false;
  if (video) {
    if (!lengthOk_ || !sizeOk_ || !audioOk_) {
      return;
    }
    const std::int16_t audio =
        window_[Id::chkAudio].value != 0 ? roundToInt16(valueOf(Id::cboAudio)) : std::int16_t{0};
    rate = videoRate(size, length, audio);
    message = shortfallVideo;
  } else {
    if (!lengthOk_ || !sizeOk_ || !videoSizeOk_) {
      return;
    }
    const double videoSize = valueOf(Id::txtVideoSize);
    rate = audioRate(size, videoSize, length);
    message = shortfallAudio;
    badThird = !std::isfinite(videoSize);
  }
  // Only values edited into the store by hand get here: a size beyond the
  // double range, or a length so small that the rate overflows. The result
  // box keeps its last text and the detail line names the input at fault.
  if (!std::isfinite(rate)) {
    const bool badSize = !std::isfinite(size);
    const bool badLength = !badSize && !badThird;
    showSigns(true);
    window_.setText(Id::lblDetail, pieces(badSize, badLength, badThird, video));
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
  const bool e = window_[Id::chkAudio].value != 0;
  window_.setEnabled(Id::cboAudio, e);
  window_.setEnabled(Id::lblAudioKb, e);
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
  defaults::save({window_[Id::txtLength].text, window_[Id::txtSize].text,
                  int16Text(window_[Id::chkAudio].value), window_[Id::cboAudio].text,
                  window_[Id::txtVideoSize].text},
                 store_, boxes_);
}

void frmMain::cmdRestore_Click() {
  getDefaults();
}

} // namespace tovik
