// The program's start-up up to its first painted window: the application is
// created and the window built and shown exactly as app/main.cpp does it;
// only the quit after the first paint is added, from outside the window.
// main's bound on the toolkit's teardown is left out, as it is from the bare
// window: a teardown that stalls is then a run that bench/startup.sh stops and
// reports, never a slow one that it counts.

#include "firstpaintquit.h"

#include "app/application.h"
#include "app/calculator.h"

int main(int argc, char* argv[]) {
  tovik::app::Application application(argc, argv);

  tovik::app::Calculator calculator;
  FirstPaintQuit quitter(calculator.window());
  calculator.window().show();
  return tovik::app::Application::exec();
}
