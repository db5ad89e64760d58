/*
 * Lifts the window's greatest size only on Wayland, and only with a Qt that clamps configured
 * sizes.
 */
#include "app/configuredsize.h"

#include <QGuiApplication>
#include <QString>

namespace tovik::app {

void tolerateConfiguredSizes(QWidget& window) {
  if (qtClampsConfiguredSizes && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

} // namespace tovik::app
