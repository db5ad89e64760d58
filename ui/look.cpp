#include "ui/look.h"

#include "window/controls.h"

#include <QFontDatabase>
#include <QString>

namespace tovik::ui {

QFont windowFont() {
  static const QString classic = QStringLiteral("MS Sans Serif");
  QFont font(QFontDatabase::families().contains(classic) ? classic : QStringLiteral("Liberation Sans"));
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
  return QPixmap(QStringLiteral(":/images/tovikbit.png"));
}

} // namespace tovik::ui
