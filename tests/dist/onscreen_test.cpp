// The whole program on a real display server, X11 or Wayland: the window
// opens at its fixed size (its least and greatest sizes equal, which is what
// window managers and compositors read as "cannot be resized or maximised")
// and names itself the way its
// desktop entry expects, so that docks and task bars tie the two together.
// Run by onscreen.sh, which starts the display server and keeps the settings
// in a temporary folder.

#include "app/application.h"
#include "app/calculator.h"
#include "ui/look.h"
#include "window/controls.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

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
    QCOMPARE(window.maximumSize(), expected);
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

  void runsOnTheRequestedPlatform() {
    // A fallback to another platform would make the checks above say nothing.
    QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("TOVIKBIT_EXPECTED_PLATFORM"));
  }

private:
  std::unique_ptr<tovik::app::Calculator> calculator_;
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tovik::app::nameApplication();
  OnScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "onscreen_test.moc"
