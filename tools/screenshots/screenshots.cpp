// Saves pictures of the real calculator window in its three typical states,
// video mode, audio mode and an invalid input, and in video mode under a dark
// palette. Driven through the window's own widgets, as a person would, with
// the tests' hands; run by tools/screenshots.sh under Xvfb.
// Usage: ui_screenshots FOLDER
#include "app/calculator.h"

#include "driving.h"
#include "palette.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtGlobal>

#include <cstdio>

namespace {

bool save(QWidget& window, const QString& path) {
  QApplication::processEvents();
  // What the display shows of the window; grab() draws it again where
  // the platform cannot read the screen back.
  QPixmap shot = window.screen()->grabWindow(window.winId());
  if (shot.isNull()) {
    shot = window.grab();
  }
  if (!shot.save(path)) {
    std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

} // namespace

int main(int argc, char* argv[]) {
  const tovik::testing::QuietEnvironment quiet;
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_screenshots FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // The built-in defaults, whatever this user has saved: the store finds its
  // folder through XDG_CONFIG_HOME, here an empty one of its own.
  const QTemporaryDir settings;
  if (!settings.isValid()) {
    std::fprintf(stderr, "screenshots: no temporary folder for the settings\n");
    return 1;
  }
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));

  tovik::app::Calculator calculator;
  QWidget& window = calculator.window();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "screenshots: the window was not shown\n");
    return 1;
  }
  // With no window manager to do it: the window takes the input focus itself.
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) {
    std::fprintf(stderr, "screenshots: the window did not become active\n");
    return 1;
  }
  bool ok = save(window, folder.filePath(QStringLiteral("video-mode.png")));

  using tovik::testing::perform;
  perform(window, {QStringLiteral("optAudio")});
  ok = save(window, folder.filePath(QStringLiteral("audio-mode.png"))) && ok;

  perform(window, {QStringLiteral("optVideo"), QStringLiteral("txtLength=0")});
  ok = save(window, folder.filePath(QStringLiteral("invalid-input.png"))) && ok;

  perform(window, {QStringLiteral("txtLength=120")});
  QApplication::setPalette(tovik::testing::darkPalette());
  ok = save(window, folder.filePath(QStringLiteral("dark-palette.png"))) && ok;
  return ok ? 0 : 1;
}
