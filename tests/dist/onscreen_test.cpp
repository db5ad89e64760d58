// The whole program on a real display server, X11 or Wayland: the window
// opens at its fixed size and names itself the way its desktop entry expects,
// so that docks and task bars tie the two together. Its least and greatest
// sizes are equal, which window managers and compositors read as "cannot be
// resized or maximised" (on Wayland with a Qt that clamps configured sizes,
// only the least size is declared). A Wayland compositor may maximise or
// fullscreen any window, so there the window takes any size it is given and
// keeps its controls where they are. Closing the window ends the process.
// Run by onscreen.sh, which starts the display server and keeps the settings
// in a temporary folder.

#include "app/application.h"
#include "app/calculator.h"
#include "app/configuredsize.h"
#include "app/exitguard.h"
#include "ui/mainwindow.h"
#include "ui/widgetfactory.h"
#include "window/controls.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <unistd.h>
#include <xcb/xcb.h>

#include <memory>
#include <string_view>
#include <vector>

namespace {

// The value of one key of the desktop entry's main group.
QString desktopEntryValue(const QString& key) {
  QSettings entry(QStringLiteral(TOVIKBIT_DESKTOP_FILE), QSettings::IniFormat);
  entry.beginGroup(QStringLiteral("Desktop Entry"));
  return entry.value(key).toString();
}

// The class half of the X11 WM_CLASS property ("instance\0class\0").
QString x11WindowClass(const QWindow& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) {
    return {};
  }
  xcb_connection_t* connection = x11->connection();
  const xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  if (!reply) {
    return {};
  }
  const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
  const QByteArray both(value, xcb_get_property_value_length(reply.get()));
  const QList<QByteArray> parts = both.split('\0');
  return parts.size() >= 2 ? QString::fromLocal8Bit(parts[1]) : QString();
}

bool onWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Handles events until `holds` is true, for five seconds at most, and says
// whether it came true: Qt's QTRY_ macros, which would do the same, narrow
// their timeout in the caller's code on Qt 6.8, which -Wconversion reports.
template <typename Condition> bool eventually(Condition holds) {
  return QTest::qWaitFor(holds, 5000);
}

// Where every control of the window stands, in the window's coordinates,
// each found through its Id.
std::vector<QRect> controlPlaces(const QWidget& window) {
  const auto& calculator = static_cast<const tovik::ui::MainWindow&>(window);
  std::vector<QRect> places;
  for (const tovik::ControlRow& row : tovik::controls) {
    if (row.kind != tovik::Kind::Form) { // the window itself is what changes size
      const QWidget* const control = calculator.widget(row.id);
      places.emplace_back(control->mapTo(&window, QPoint(0, 0)), control->size());
    }
  }
  return places;
}

// What the test program does when started with one of these arguments: runs
// the calculator in a process of its own, as main runs it, and closes its
// window; after the event loop, "--stall-teardown" stands for a toolkit
// whose teardown never ends.
constexpr std::string_view closeWindow = "--close-window";
constexpr std::string_view stallTeardown = "--stall-teardown";
constexpr int exitNotShown = 3;

int runAndCloseWindow(int& argc, char** argv, bool stall) {
  tovik::app::ExitGuard exitGuard;
  tovik::app::Application application(argc, argv);
  tovik::app::Calculator calculator;
  QWidget& window = calculator.window();
  window.show();
  QTimer::singleShot(0, &window, [&window] {
    if (!QTest::qWaitForWindowExposed(&window)) {
      QCoreApplication::exit(exitNotShown);
      return;
    }
    // The platform's close request, which a window manager's close button
    // or a compositor's close event makes.
    window.windowHandle()->close();
  });
  const int status = exitGuard.arm(tovik::app::Application::exec());
  while (stall) {
    pause();
  }
  return status;
}

} // namespace

class OnScreenTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    calculator_ = std::make_unique<tovik::app::Calculator>();
    calculator_->window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator_->window()));
  }
  void cleanup() { calculator_.reset(); }

  void opensAtItsFixedSize() {
    const tovik::ControlRow& form = tovik::rowOf(tovik::Id::frmMain);
    const QSize expected(tovik::ui::pixels(form.width), tovik::ui::pixels(form.height));
    QWidget& window = calculator_->window();
    QCOMPARE(window.size(), expected);
    QCOMPARE(window.minimumSize(), expected);
    if (onWayland() && tovik::app::qtClampsConfiguredSizes) {
      // This Qt would clamp a configured maximised size to a declared
      // greatest size, and the compositor ends the connection of a window
      // that then commits another size than it configured.
      QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    } else {
      QCOMPARE(window.maximumSize(), expected);
    }
    // The size the platform window really has, as the display server gave it.
    QCOMPARE(window.windowHandle()->geometry().size(), expected);
  }

  void namesItselfAfterItsDesktopEntry() {
    // The Wayland app_id is desktopFileName(); desktops look the entry up by it.
    const QString entryName = QStringLiteral(TOVIKBIT_DESKTOP_FILE).section(QLatin1Char('/'), -1);
    QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), entryName);
    QCOMPARE(desktopEntryValue(QStringLiteral("Icon")), QGuiApplication::desktopFileName());
    QVERIFY(QFile::exists(QStringLiteral(TOVIKBIT_DESKTOP_FILE)));
  }

  void x11ClassMatchesStartupWMClass() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      QSKIP("WM_CLASS exists on X11 only");
    }
    const QString windowClass = x11WindowClass(*calculator_->window().windowHandle());
    QVERIFY(!windowClass.isEmpty());
    QCOMPARE(desktopEntryValue(QStringLiteral("StartupWMClass")), windowClass);
  }

  void x11OffersNoMaximise() {
    if (onWayland()) {
      QSKIP("the flags below are what X11 window managers read");
    }
    const Qt::WindowFlags flags = calculator_->window().windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  }

  // Maximised and fullscreen by the program's own requests (what the
  // maximise button of the title bar Qt draws does), and back: the program
  // lives on, its controls do not move or grow, and it returns to its size.
  void waylandSurvivesStateRequests_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("fullscreen") << Qt::WindowFullScreen;
  }
  void waylandSurvivesStateRequests() {
    if (!onWayland()) {
      QSKIP("X11 window managers do not maximise a window of fixed size");
    }
    QFETCH(const Qt::WindowState, state);
    QWidget& window = calculator_->window();
    const QSize fixed = window.size();
    const std::vector<QRect> places = controlPlaces(window);
    QWindow* const handle = window.windowHandle();

    handle->setWindowState(state);
    QVERIFY(eventually([&] { return handle->windowStates().testFlag(state); }));
    QVERIFY(eventually([&] { return window.width() > fixed.width() && window.height() > fixed.height(); }));
    QVERIFY(controlPlaces(window) == places);
    handle->showNormal();
    static_cast<void>(eventually([&] { return window.size() == fixed; }));
    QCOMPARE(window.size(), fixed);
    QVERIFY(controlPlaces(window) == places);
  }

  // Maximised by weston's own key binding (Super+Shift+M), typed on the X
  // display that weston runs on, and back by the same keys.
  void westonMaximiseKeys() {
    const QString keysDisplay = qEnvironmentVariable("TOVIKBIT_KEYS_DISPLAY");
    if (!onWayland() || keysDisplay.isEmpty()) {
      QSKIP("needs weston on an X display that keys can be typed on");
    }
    QWidget& window = calculator_->window();
    const QSize fixed = window.size();
    const std::vector<QRect> places = controlPlaces(window);
    QVERIFY(eventually([&] { return window.isActiveWindow(); }));
    const auto typeKeys = [&keysDisplay] {
      QProcess xdotool;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("DISPLAY"), keysDisplay);
      xdotool.setProcessEnvironment(environment);
      xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("super+shift+m")});
      return xdotool.waitForFinished() && xdotool.exitStatus() == QProcess::NormalExit &&
             xdotool.exitCode() == 0;
    };

    QVERIFY(typeKeys());
    QVERIFY(eventually([&] { return window.windowHandle()->windowStates().testFlag(Qt::WindowMaximized); }));
    QVERIFY(eventually([&] { return window.width() > fixed.width() && window.height() > fixed.height(); }));
    QVERIFY(controlPlaces(window) == places);
    // weston toggles by the state the window last committed, which can lag
    // what Qt reports by a frame; keys that came too early maximise again.
    const auto restored = [&window] {
      return !window.windowHandle()->windowStates().testFlag(Qt::WindowMaximized);
    };
    for (int attempt = 0; attempt < 3 && !restored(); ++attempt) {
      QVERIFY(typeKeys());
      static_cast<void>(QTest::qWaitFor(restored, 3000));
    }
    QVERIFY(restored());
    static_cast<void>(eventually([&] { return window.size() == fixed; }));
    QCOMPARE(window.size(), fixed);
    QVERIFY(controlPlaces(window) == places);
  }

  // Closing the window ends the process, with the event loop's status 0,
  // even when the toolkit's teardown stalls (as Qt 6.4's Wayland client's
  // sometimes does). A child process of this program runs the calculator and
  // closes its window; the minute it is given is a guard against a stall,
  // not a measure of speed.
  void closingTheWindowEndsTheProcess_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("closed") << QString::fromLatin1(closeWindow.data(), closeWindow.size());
    QTest::newRow("teardown stalls") << QString::fromLatin1(stallTeardown.data(), stallTeardown.size());
  }
  void closingTheWindowEndsTheProcess() {
    QFETCH(const QString, argument);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {argument});
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
      child.kill();
      child.waitForFinished();
    }
    QVERIFY2(ended, "the process did not end within a minute of its window being closed");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
  }

  void runsOnTheRequestedPlatform() {
    // A fallback to another platform would make the checks above say nothing.
    QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("TOVIKBIT_EXPECTED_PLATFORM"));
  }

private:
  std::unique_ptr<tovik::app::Calculator> calculator_;
};

int main(int argc, char* argv[]) {
  if (argc == 2 && (argv[1] == closeWindow || argv[1] == stallTeardown)) {
    return runAndCloseWindow(argc, argv, argv[1] == stallTeardown);
  }
  QApplication app(argc, argv);
  tovik::app::nameApplication();
  OnScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "onscreen_test.moc"
