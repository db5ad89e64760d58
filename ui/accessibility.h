#pragma once

#include "ui/controlwidgets.h"
#include "window/controls.h"

// What a screen reader is told of the window beyond Qt's own: the accessible
// interfaces the program puts in place of Qt's, and what its controls are
// called and what they do beyond their own text: the inputs are named after
// the label beside them, with their unit as the description, and the buttons
// describe what they do.
namespace tovik::ui {

// Installs the controls' accessible interfaces in place of Qt's: the text
// boxes' (ui/accessibletext.h) and the link's (ui/link.h). Needs the
// QApplication; costs nothing until assistive technology first asks about an
// object; calling it again does nothing.
void installAccessibleInterfaces();

// The units and purposes, which never change.
void describeControls(const ControlWidgets& widgets);

// Names the inputs that `label` is the caption of after its text, as it is
// now, and makes the label the buddy of the first of them.
void nameAfterCaption(Id label, const ControlWidgets& widgets);

} // namespace tovik::ui
