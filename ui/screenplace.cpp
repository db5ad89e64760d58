#include "ui/screenplace.h"

#include <QGuiApplication>
#include <QLatin1String>
#include <QPointF>
#include <QRectF>
#include <QScreen>
#include <QSizeF>
#include <QtGlobal>

namespace tovik::ui {

namespace {

// How many of AT-SPI's pixels one of Qt's is on the screen of `widget`: its
// scale on X11 with the Qt releases measured to pass Qt's pixels on (6.4 and
// 6.8), else 1. Wayland's places are the window's own, in its pixels.
qreal factor(const QWidget& widget) {
#if QT_VERSION < QT_VERSION_CHECK(6, 9, 0)
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (const QScreen* const screen = widget.screen()) {
      return screen->devicePixelRatio();
    }
  }
#else
  Q_UNUSED(widget);
#endif
  return 1;
}

// Qt keeps a screen's corner at the same place in both kinds of pixels.
QPoint screenCorner(const QWidget& widget) {
  const QScreen* const screen = widget.screen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint();
}

} // namespace

QRect screenRect(const QRect& rect, const QWidget& widget) {
  const qreal scale = factor(widget);
  if (scale == 1 || rect.isNull()) {
    return rect;
  }
  const QPointF corner = screenCorner(widget);
  return QRectF(corner + (QPointF(rect.topLeft()) - corner) * scale, QSizeF(rect.size()) * scale).toRect();
}

QPoint fromScreen(const QPoint& point, const QWidget& widget) {
  const qreal scale = factor(widget);
  if (scale == 1) {
    return point;
  }
  const QPointF corner = screenCorner(widget);
  return (corner + (QPointF(point) - corner) / scale).toPoint();
}

QRect PlacedAccessibleWidget::rect() const {
  return screenRect(QAccessibleWidget::rect(), *widget());
}

} // namespace tovik::ui
