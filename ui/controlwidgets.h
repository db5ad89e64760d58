#pragma once

#include "window/controls.h"

#include <array>

class QWidget;

namespace tovik::ui {

// The widget of each control, by the index of its id.
using ControlWidgets = std::array<QWidget*, controlCount>;

} // namespace tovik::ui
