#pragma once

#include "window/controls.h"
#include "window/window.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The inputs kept as per-user defaults, declared once: where the store files
// them, what each holds before anything is stored, the control it fills,
// what a screen reader calls it, and the option that gives it to
// tovikbit-rate. The store, the window's defaults, the spoken names, the
// announcer and tovikbit-rate all read this table.
namespace tovik::stored {

// The store's application and section for the defaults; the settings file
// is named after the application alone (TovikBit/TovikBit.conf).
inline constexpr std::string_view application = "TovikBit";
inline constexpr std::string_view section = "Default";

// The window's mode in which an input takes part in the result.
enum class Mode { Both, Video, Audio };

struct Input {
  std::string_view key;
  std::string_view builtIn;
  // A box's text is stored as it stands; a check box's value as its number.
  Id control;
  // The caption beside it: a screen reader names the input after its text,
  // followed by `spokenSuffix`, and hears `unit` as its description.
  Id caption;
  std::string_view spokenSuffix;
  std::string_view unit;
  Mode mode;
  // tovikbit-rate's long option and its short form ('\0' for none). The
  // option of a box takes its text; that of a check box takes no value and
  // clears the box.
  std::string_view option;
  char shortOption;
  // Where the save writes it among the others, from 0.
  std::size_t saveRank;
};

// In the order the window loads them: the audio rate's text is in place
// before the check box's click, which the load may run, reads it.
// clang-format off
inline constexpr std::array<Input, 5> inputs{{
  // key        built-in control            caption             spoken suffix           unit                                               mode         option         short rank
  {"Length",   "120",   Id::txtLength,    Id::Label1,       "",                    "in minutes",                                     Mode::Both,  "length",     'l', 0},
  {"Size",     "640",   Id::txtSize,      Id::Label4,       "",                    "in megabytes",                                   Mode::Both,  "size",       's', 1},
  {"AudioBit", "64",    Id::cboAudio,     Id::lblAudio,     " bit rate",           "in kilobits per second",                         Mode::Video, "audio",      'a', 3},
  {"Audio",    "1",     Id::chkAudio,     Id::lblAudio,     " bit rate taken off", "Takes the audio bit rate off the video bit rate", Mode::Video, "no-audio",   '\0', 2},
  {"VidSize",  "550",   Id::txtVideoSize, Id::lblVideoSize, "",                    "in megabytes",                                   Mode::Audio, "video-size", '\0', 4},
}};
// clang-format on

// Every rank is used once.
static_assert([] {
  std::array<bool, inputs.size()> used{};
  for (const Input& input : inputs) {
    if (input.saveRank >= used.size() || used[input.saveRank]) {
      return false;
    }
    used[input.saveRank] = true;
  }
  return true;
}());

// The stored input a control holds, if it holds one.
constexpr const Input* inputOf(Id control) {
  for (const Input& input : inputs) {
    if (input.control == control) {
      return &input;
    }
  }
  return nullptr;
}

// Its place in the table, for arrays kept alongside it.
constexpr std::size_t indexOf(const Input& input) {
  return static_cast<std::size_t>(&input - inputs.data());
}

// The place in the table of the input a control holds; the control must hold
// one.
constexpr std::size_t indexOf(Id control) {
  return indexOf(*inputOf(control));
}

// Whether the control holds its value as a check box does.
constexpr bool isCheck(const Input& input) {
  return rowOf(input.control).kind == Kind::CheckBox;
}

// What the store keeps of an input, as the window holds it now.
std::string storedText(const Window& window, const Input& input);

// The value a check box loads from a stored text: one it cannot hold (edited
// into the store by hand) loads as the built-in one.
std::int16_t checkValue(std::string_view text, const Input& input);

} // namespace tovik::stored
