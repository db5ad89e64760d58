#include "ui/fontandpictures.h"

#include "qtcore/modeltext.h"
#include "window/controls.h"

#include <QFontDatabase>
#include <QPixmap>
#include <QString>

namespace tovik::ui {

namespace {
#include "images/tovikbit.xpm"

// The name of the picture a label shows, as a dynamic property of the label.
constexpr char pictureProperty[] = "tovikPicture";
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

void showPicture(QLabel& label, std::string_view name, bool visible) {
  const QString wanted = qText(name);
  if (name.empty()) {
    label.clear();
  } else if (visible && label.property(pictureProperty).toString() != wanted) {
    label.setPixmap(picture(name));
  } else {
    return; // a hidden sign's picture is read when it is shown, and only once
  }
  label.setProperty(pictureProperty, wanted);
}

QPixmap programIcon() {
  // Compiled in from its source: reading a PNG would make Qt look through all
  // its image plugins while the window starts.
  return QPixmap(tovikbit);
}

} // namespace tovik::ui
