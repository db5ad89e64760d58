#pragma once

#include <QFont>
#include <QPixmap>

#include <string_view>

// How the window looks beyond its control table: the font, the pictures and
// the unit of its measures.
namespace tovik::ui {

// Twips, the unit of the control table, to logical pixels (15 to a pixel).
constexpr int pixels(int twips) {
  return (twips + 7) / 15;
}

// "MS Sans Serif" 8.25 pt where it is installed; elsewhere "Liberation Sans",
// which has the metrics of the sans-serif the window was laid out with. (A
// missing "MS Sans Serif" is matched by fontconfig to a much wider face that
// would clip the captions.)
QFont windowFont();

// The picture a control shows, by the name the model gives it; a null pixmap
// for no picture.
QPixmap picture(std::string_view name);

// The window's icon.
QPixmap programIcon();

} // namespace tovik::ui
