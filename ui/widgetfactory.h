#pragma once

#include "window/controls.h"

#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QWidget>

// Builds the widget that shows one row of the control table: the Qt widget
// for its kind, set up to behave as the model expects, at its place, in its
// font and look. What it shows comes later, from the model.
namespace tovik::ui {

// Twips, the unit of the control table, to logical pixels (15 to a pixel).
constexpr int pixels(int twips) {
  return (twips + 7) / 15;
}

// Where a control stands in its container, in pixels.
QRect placeOf(const ControlRow& row);

// The widget for a control of any kind but the window itself, made a child
// of `parent` (the widget of its container).
QWidget* createControl(const ControlRow& row, QWidget& parent);

// Gives a control the colours of its look that the window's palette gives
// only in part, and a check box the mark of its focus while it has it;
// called again whenever that palette or the box's focus changes.
void colourControl(QWidget& control, const ControlRow& row, const QPalette& window);

// Qt's Windows style, which draws the classic 3-D controls at the sizes the
// layout assumes; one for all windows, owned by the application. Null where
// the style is missing.
QStyle* classicStyle();

} // namespace tovik::ui
