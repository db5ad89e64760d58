#pragma once

#include <QApplication>

namespace tovik::app {

// Names the program to Qt before any window exists: by its product name (the
// X11 window class) and by its application ID (the desktop entry that Wayland
// and X11 desktops tie the window to). No file location derives from these.
void nameApplication();

// The program's QApplication, named as above: main and the start-up
// benchmarks set up the process the same way.
class Application : public QApplication {
public:
  Application(int& argc, char** argv);
};

} // namespace tovik::app
