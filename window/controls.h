#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "product/product.h"

// Every control of the calculator window, declared once: its kind, its
// container, the state it is created in and where it stands on screen.
namespace tovik {

enum class Kind { Form, Frame, OptionButton, Label, TextBox, ComboBox, CheckBox, Picture, PushButton };

// In the order of the table below.
enum class Id : std::uint8_t {
  frmMain,
  Frame5,
  optVideo,
  optAudio,
  Frame4,
  Label1,
  txtLength,
  Label6,
  Label4,
  txtSize,
  Label5,
  lblAudio,
  chkAudio,
  cboAudio,
  lblAudioKb,
  lblVideoSize,
  txtVideoSize,
  lblVideoMb,
  Frame3,
  imgWarn,
  lblOutput,
  txtVidRate,
  Label8,
  imgWarn2,
  lblDetail,
  chkStandardAudio,
  cmdDefault,
  cmdRestore,
  Label10,
  Label9,
  lblWebSite,
};

inline constexpr std::size_t controlCount = 31;

// How a control looks beyond the window's default font.
namespace style {
inline constexpr unsigned plain = 0;
inline constexpr unsigned bold = 1u << 0;
inline constexpr unsigned underlined = 1u << 1;
inline constexpr unsigned centred = 1u << 2;
inline constexpr unsigned rightAligned = 1u << 3;
inline constexpr unsigned link = 1u << 4;      // the palette's link colour, pointing-hand cursor
inline constexpr unsigned lightFace = 1u << 5; // background of light 3-D edges
// The box that shows the window's answer: read-only, its text set only by the
// window's logic, in a point size of its own.
inline constexpr unsigned result = 1u << 6;
} // namespace style

// The name of the picture every warning sign shows.
inline constexpr std::string_view warningPicture = "warning";

struct ControlRow {
  Id id;
  std::string_view name;
  Kind kind;
  Id container; // frmMain for the window itself and its direct children

  // State at creation. `text` is a box's text or any other control's caption.
  std::string_view text;
  bool visible;
  bool enabled;
  std::int16_t value;    // check box 0/1/2; option button 1 when selected
  std::size_t maxLength; // characters a person may type; 0 for no limit
  std::string_view picture;

  // Place inside the container, in twips (15 to a pixel at 96 dpi).
  int left;
  int top;
  int width;
  int height;
  int tabIndex; // -1: takes no part in the tab order
  unsigned look;
};

// clang-format off
inline constexpr std::array<ControlRow, controlCount> controls{{
  // id                   name                kind               container    text                          visible enabled value max picture           left  top   width height tab look
  {Id::frmMain,          "frmMain",          Kind::Form,         Id::frmMain, product::caption,                    true,  true,  0, 0, {},                  0,    0,    6630, 4830, -1, style::plain},
  {Id::Frame5,           "Frame5",           Kind::Frame,        Id::frmMain, "Calculator Mode",             true,  true,  0, 0, {},                  120,  120,  6375, 855,  22, style::plain},
  {Id::optVideo,         "optVideo",         Kind::OptionButton, Id::Frame5,  "Calculate Video Bitrate",     true,  true,  1, 0, {},                  480,  360,  2415, 255,  23, style::bold},
  {Id::optAudio,         "optAudio",         Kind::OptionButton, Id::Frame5,  "Calculate Audio Bitrate",     true,  true,  0, 0, {},                  3480, 360,  2295, 255,  24, style::bold},
  {Id::Frame4,           "Frame4",           Kind::Frame,        Id::frmMain, "Details",                     true,  true,  0, 0, {},                  120,  1080, 6375, 1575, 5,  style::plain},
  {Id::Label1,           "Label1",           Kind::Label,        Id::Frame4,  "Length of Video",             true,  true,  0, 0, {},                  420,  540,  1155, 195,  8,  style::plain},
  {Id::txtLength,        "txtLength",        Kind::TextBox,      Id::Frame4,  "120",                         true,  true,  0, 5, {},                  1680, 480,  675,  285,  6,  style::plain},
  {Id::Label6,           "Label6",           Kind::Label,        Id::Frame4,  "Minutes",                     true,  true,  0, 0, {},                  2460, 540,  675,  195,  11, style::plain},
  {Id::Label4,           "Label4",           Kind::Label,        Id::Frame4,  "Desired File Size",           true,  true,  0, 0, {},                  360,  1020, 1275, 195,  9,  style::plain},
  {Id::txtSize,          "txtSize",          Kind::TextBox,      Id::Frame4,  "640",                         true,  true,  0, 5, {},                  1680, 960,  675,  285,  7,  style::plain},
  {Id::Label5,           "Label5",           Kind::Label,        Id::Frame4,  "Mb",                          true,  true,  0, 0, {},                  2460, 1020, 615,  195,  10, style::plain},
  {Id::lblAudio,         "lblAudio",         Kind::Label,        Id::Frame4,  "Audio",                       true,  true,  0, 0, {},                  3600, 540,  495,  195,  21, style::plain},
  {Id::chkAudio,         "chkAudio",         Kind::CheckBox,     Id::Frame4,  "",                            true,  true,  1, 0, {},                  4140, 540,  315,  195,  12, style::plain},
  {Id::cboAudio,         "cboAudio",         Kind::ComboBox,     Id::Frame4,  "",                            true,  true,  0, 0, {},                  4560, 480,  915,  315,  13, style::plain},
  {Id::lblAudioKb,       "lblAudioKb",       Kind::Label,        Id::Frame4,  "KBits/s",                     true,  true,  0, 0, {},                  5580, 540,  615,  195,  14, style::plain},
  {Id::lblVideoSize,     "lblVideoSize",     Kind::Label,        Id::Frame4,  "Size of Video",               false, true,  0, 0, {},                  3600, 540,  1035, 195,  19, style::plain},
  {Id::txtVideoSize,     "txtVideoSize",     Kind::TextBox,      Id::Frame4,  "550",                         false, true,  0, 5, {},                  4680, 480,  675,  285,  18, style::plain},
  {Id::lblVideoMb,       "lblVideoMb",       Kind::Label,        Id::Frame4,  "Mb",                          false, true,  0, 0, {},                  5460, 540,  375,  195,  20, style::plain},
  {Id::Frame3,           "Frame3",           Kind::Frame,        Id::frmMain, "",                            true,  true,  0, 0, {},                  120,  2760, 6375, 1635, 0,  style::plain},
  {Id::imgWarn,          "imgWarn",          Kind::Picture,      Id::Frame3,  "",                            false, true,  0, 0, warningPicture,      240,  480,  480,  480,  -1, style::plain},
  {Id::lblOutput,        "lblOutput",        Kind::Label,        Id::Frame3,  "Average Video Bit Rate",      true,  true,  0, 0, {},                  1320, 540,  1755, 255,  17, style::plain},
  {Id::txtVidRate,       "txtVidRate",       Kind::TextBox,      Id::Frame3,  "",                            true,  false, 0, 0, {},                  3180, 480,  735,  285,  15, style::centred | style::lightFace | style::result},
  {Id::Label8,           "Label8",           Kind::Label,        Id::Frame3,  "KBits/s",                     true,  true,  0, 0, {},                  4080, 540,  735,  255,  16, style::plain},
  {Id::imgWarn2,         "imgWarn2",         Kind::Picture,      Id::Frame3,  "",                            false, true,  0, 0, {},                  5640, 480,  480,  480,  -1, style::plain},
  {Id::lblDetail,        "lblDetail",        Kind::Label,        Id::Frame3,  "",                            true,  true,  0, 0, {},                  960,  840,  4515, 195,  1,  style::centred | style::bold},
  {Id::chkStandardAudio, "chkStandardAudio", Kind::CheckBox,     Id::Frame3,  "Show Best Standard Bitrate",  false, true,  1, 0, {},                  240,  1200, 2295, 255,  25, style::plain},
  {Id::cmdDefault,       "cmdDefault",       Kind::PushButton,   Id::Frame3,  "Save as default",             true,  true,  0, 0, {},                  4860, 1200, 1395, 315,  26, style::plain},
  {Id::cmdRestore,       "cmdRestore",       Kind::PushButton,   Id::Frame3,  "Restore defaults",            true,  true,  0, 0, {},                  3360, 1200, 1395, 315,  27, style::plain},
  {Id::Label10,          "Label10",          Kind::Label,        Id::frmMain, product::authorLine,                 true,  true,  0, 0, {},          120,  4500, 2655, 255,  4,  style::plain},
  {Id::Label9,           "Label9",           Kind::Label,        Id::frmMain, "Latest version at:",          true,  true,  0, 0, {},                  2760, 4500, 1275, 255,  3,  style::rightAligned},
  {Id::lblWebSite,       "lblWebSite",       Kind::Label,        Id::frmMain, product::webSite,                    true,  true,  0, 0, {},                  4080, 4500, 2475, 255,  2,  style::underlined | style::link},
}};
// clang-format on

constexpr const ControlRow& rowOf(Id id) {
  return controls[static_cast<std::size_t>(id)];
}

// rowOf relies on every row standing at the index of its id.
static_assert([] {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (static_cast<std::size_t>(controls[i].id) != i) {
      return false;
    }
  }
  return true;
}());

// The option buttons of the frame that holds `button`, in the order of the
// table: the group in which selecting one clears the others, and which the
// arrow keys step through.
std::vector<Id> optionGroup(Id button);

// Kinds that can hold the keyboard focus (when visible and enabled).
constexpr bool takesFocus(Kind kind) {
  return kind == Kind::TextBox || kind == Kind::ComboBox || kind == Kind::CheckBox ||
         kind == Kind::OptionButton || kind == Kind::PushButton;
}

} // namespace tovik
