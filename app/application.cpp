#include "app/application.h"

#include "window/product.h"

#include <QGuiApplication>
#include <QString>

namespace tovik::app {

void nameApplication() {
  QApplication::setApplicationName(
      QString::fromUtf8(product::title.data(), static_cast<qsizetype>(product::title.size())));
  QGuiApplication::setDesktopFileName(QStringLiteral(TOVIKBIT_APP_ID));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  nameApplication();
}

} // namespace tovik::app
