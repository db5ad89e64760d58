#pragma once

#include <QWidget>
#include <QtGlobal>

namespace tovik::app {

// Whether Qt clamps the size a Wayland compositor configures to the greatest
// size the window declares. A compositor may maximise, fullscreen or resize
// any window (weston's Super+Shift+M, or the maximise button of the title bar
// Qt draws itself), and it ends the connection when the window then commits
// another size than it configured. Qt 6.4 clamps; Qt 6.8 takes the configured
// size whatever the window declares.
inline constexpr bool qtClampsConfiguredSizes = QT_VERSION < QT_VERSION_CHECK(6, 8, 0);

// Makes the fixed-size window safe on Wayland where Qt clamps configured
// sizes: there the window declares no greatest size, so it takes whatever
// size it is given, and its controls, placed at fixed positions and sizes,
// stay where they are. Its least size stays the fixed one. Everywhere else
// nothing changes: equal least and greatest sizes tell the window manager or
// compositor that it cannot be resized or maximised.
void tolerateConfiguredSizes(QWidget& window);

} // namespace tovik::app
