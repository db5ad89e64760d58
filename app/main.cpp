#include "app/application.h"
#include "app/calculator.h"

int main(int argc, char* argv[]) {
  tovik::app::Application application(argc, argv);
  tovik::app::Calculator calculator;
  calculator.window().show();
  return tovik::app::Application::exec();
}
