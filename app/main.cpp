#include "app/application.h"
#include "app/calculator.h"
#include "app/exitguard.h"

int main(int argc, char* argv[]) {
  // First, so that it outlives the application whose teardown it bounds.
  tovik::app::ExitGuard exitGuard;
  tovik::app::Application application(argc, argv);
  tovik::app::Calculator calculator;
  calculator.window().show();
  return exitGuard.arm(tovik::app::Application::exec());
}
