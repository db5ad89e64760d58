// The floor of the toolkit: the least a Qt Widgets program does to show a
// painted window. Started, sized and quit like tovikbit_firstpaint, so the two
// differ only by the calculator's own window.

#include "firstpaintquit.h"

#include "app/application.h"
#include "window/controls.h"

#include <QLabel>
#include <QWidget>

namespace {
// The calculator's form size, so both runs paint and flush the same area.
constexpr int twipsPerPixel = 15;
constexpr int width = tovik::rowOf(tovik::Id::frmMain).width / twipsPerPixel;
constexpr int height = tovik::rowOf(tovik::Id::frmMain).height / twipsPerPixel;
} // namespace

int main(int argc, char* argv[]) {
  tovik::app::Application application(argc, argv);

  QWidget window;
  window.resize(width, height);
  QLabel label(QApplication::applicationName(), &window);
  label.move(8, 8);

  FirstPaintQuit quitter(window);
  window.show();
  return tovik::app::Application::exec();
}
