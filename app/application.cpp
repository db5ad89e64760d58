/*
 * Names the program to Qt, by title and desktop ID, from the Application constructor, right after
 * the QApplication base is built.
 */
#include "app/application.h"

#include "product/product.h"
#include "qtcore/modeltext.h"

#include <QGuiApplication>
#include <QString>

namespace tovik::app {

void nameApplication() {
  QApplication::setApplicationName(qText(product::title));
  QGuiApplication::setDesktopFileName(QStringLiteral(TOVIKBIT_APP_ID));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  nameApplication();
}

} // namespace tovik::app
