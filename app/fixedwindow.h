#pragma once

#include <QWidget>

namespace tovik::app {

// Makes the fixed-size window safe on Wayland. There a compositor may
// maximise, fullscreen or resize any window (weston's Super+Shift+M, or the
// maximise button of the title bar Qt draws itself), and it ends the
// connection when the window then commits another size than it configured.
// Qt clamps the configured size to the greatest size the window declares, so
// on Wayland the window declares none: it takes whatever size it is given,
// and its controls, placed at fixed positions and sizes, stay where they are.
// Its least size stays the fixed one. On X11 nothing changes: equal least and
// greatest sizes tell the window manager that it cannot be resized or
// maximised.
void tolerateConfiguredSizes(QWidget& window);

} // namespace tovik::app
