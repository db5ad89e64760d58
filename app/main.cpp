#include "app/calculator.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TovikBit"));
  QApplication::setOrganizationName(QStringLiteral("TovikBit"));
  tovik::app::Calculator calculator;
  calculator.window().show();
  return QApplication::exec();
}
