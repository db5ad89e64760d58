#include "ui/look.h"

#include "window/controls.h"

#include <QFontDatabase>
#include <QPixmap>
#include <QString>

namespace tovik::ui {

namespace {
#include "images/tovikbit.xpm"
} // namespace

QFont windowFont() {
  // Looked up once: listing the font families is not cheap.
  static const QString family = [] {
    const QString classic = QStringLiteral("MS Sans Serif");
    return QFontDatabase::families().contains(classic) ? classic : QStringLiteral("Liberation Sans");
  }();
  QFont font(family);
  font.setPointSizeF(8.25);
  return font;
}

QPixmap picture(std::string_view name) {
  if (name == warningPicture) {
    return QPixmap(QStringLiteral(":/images/warning.gif"));
  }
  return {};
}

QPixmap programIcon() {
  // Compiled in from its source: reading a PNG would make Qt look through all
  // its image plugins while the window starts.
  return QPixmap(tovikbit);
}

} // namespace tovik::ui
