#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>

#include <string_view>

// The window's font, the pictures its controls show and its icon.
namespace tovik::ui {

// "MS Sans Serif" 8.25 pt where it is installed; elsewhere "Liberation Sans",
// which has the metrics of the sans-serif the window was laid out with. (A
// missing "MS Sans Serif" is matched by fontconfig to a much wider face that
// would clip the captions.)
QFont windowFont();

// The picture a control shows, by the name the model gives it; a null pixmap
// for no picture.
QPixmap picture(std::string_view name);

// Shows the picture that `name` names, or none, reading it again only when
// the name changes. A picture is read only while its label is visible, so a
// hidden sign costs no image file until it is first shown.
void showPicture(QLabel& label, std::string_view name, bool visible);

// The window's icon.
QPixmap programIcon();

} // namespace tovik::ui
