#pragma once

#include "window/controls.h"

#include <QWidget>

#include <array>

// What a screen reader says of the window's controls beyond their own text:
// the inputs are named after the label beside them, with their unit as the
// description, and the buttons describe what they do.
namespace tovik::ui {

// The widget of each control, by the index of its id.
using ControlWidgets = std::array<QWidget*, controlCount>;

// The units and purposes, which never change.
void describeControls(const ControlWidgets& widgets);

// Names the inputs that `label` is the caption of after its text, as it is
// now, and makes the label the buddy of the first of them.
void nameAfterCaption(Id label, const ControlWidgets& widgets);

} // namespace tovik::ui
