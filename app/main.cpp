#include "app/calculator.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tovik::app::Calculator::nameApplication();
  tovik::app::Calculator calculator;
  calculator.window().show();
  return QApplication::exec();
}
