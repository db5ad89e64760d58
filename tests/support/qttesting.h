#pragma once

#include "fakes/fakes.h"
#include "palette.h"

#include <QByteArray>
#include <QMessageBox>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the Qt test programs share: the base of every Qt test class and the
// environment each test runs in (a guard against modal dialogs nobody
// answers, settings kept in a temporary folder), the dark palette, and
// recording fakes of the message boxes and the launcher.
namespace tovik::testing {

// A test that needs root or a file system feature skips where it lacks them;
// CI runs as root on a file system that has them, so there the same lack is a
// failure rather than a silent skip.
#define TOVIKBIT_SKIP_OUTSIDE_CI(reason)                                                                     \
  do {                                                                                                       \
    if (qgetenv("CI") == QByteArrayLiteral("true"))                                                          \
      QFAIL(reason);                                                                                         \
    QSKIP(reason);                                                                                           \
  } while (false)

// Watches for modal dialogs. One the test expects goes to the handler queued
// for it; any other fails the running test at once and is closed, so that no
// test waits on a dialog that nobody answers.
class ModalGuard : public QObject {
public:
  using Handler = std::function<void(QWidget& dialog)>;

  ModalGuard();
  ~ModalGuard() override;

  void expect(Handler handler) { expected_.push_back(std::move(handler)); }
  std::size_t unanswered() const { return expected_.size(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void handle(const QPointer<QWidget>& dialog);

  std::deque<Handler> expected_;
};

// Presses a standard button of a message box.
void press(QWidget& dialog, QMessageBox::StandardButton button);

// Points the per-user settings of this process at a fresh temporary folder
// for as long as it lives.
class TemporarySettings {
public:
  TemporarySettings();
  ~TemporarySettings();
  TemporarySettings(const TemporarySettings&) = delete;
  TemporarySettings& operator=(const TemporarySettings&) = delete;

  QString folder() const { return dir_.path(); }
  // The administrator's folder ($XDG_CONFIG_DIRS) in that folder, not made.
  QString systemFolder() const { return dir_.filePath(QStringLiteral("system")); }
  // Where the calculator's defaults are kept in that folder: filed under the
  // stored defaults' application, whatever name the program shows.
  QString defaultsFile() const;
  // Points the settings at another folder, for one that cannot be written.
  void pointAt(const QString& folder);
  // Writes the defaults file as a person would by hand.
  void writeDefaultsFile(const QByteArray& content) const;

private:
  QByteArray saved_;
  QByteArray savedSystem_;
  QTemporaryDir dir_;
};

// What each Qt test runs in, made before it and dropped after it: the
// settings in a fresh temporary folder and modal dialogs guarded.
class TestEnvironment {
public:
  TestEnvironment() = default;
  virtual ~TestEnvironment() = default;
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  // What the test left unanswered, one line each: dialogs it expected that
  // never opened (and, in an environment with fake message boxes, boxes shown
  // with no answer queued). Empty when nothing was.
  virtual QStringList unanswered() const;

  TemporarySettings settings;
  ModalGuard guard;
};

// The base of every Qt test class. Each test function runs in an environment
// of its own, made before it and dropped after it (Qt Test calls the private
// init and cleanup slots here for every function of the derived class), and
// fails when it left a dialog or message box unanswered. A test class needs
// no init or cleanup slots of its own: it reaches its environment through
// env(), makes a richer one by overriding makeEnvironment(), readies its own
// state for each function in setUp() and drops what must go before the
// environment in tearDown().
class QtTest : public QObject {
  Q_OBJECT

public:
  ~QtTest() override;

protected:
  QtTest();

  // The environment of the running test function.
  TestEnvironment& env() const { return *env_; }

  virtual std::unique_ptr<TestEnvironment> makeEnvironment() const;
  // Run before each test function, once its environment is made, and after
  // it, while its environment is still there.
  virtual void setUp() {}
  virtual void tearDown() {}

private slots:
  void init();
  void cleanup();

private:
  std::unique_ptr<TestEnvironment> env_;
};

// Sets a palette on the application for as long as it lives.
class ApplicationPalette {
public:
  explicit ApplicationPalette(const QPalette& palette);
  ~ApplicationPalette();
  ApplicationPalette(const ApplicationPalette&) = delete;
  ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
  QPalette original_;
};

using FakeBoxes = fakes::Boxes;
using FakeLauncher = fakes::Launcher;

// Takes the addresses of one scheme that are handed to the desktop, instead
// of a browser, for as long as it lives.
class UrlCatcher : public QObject {
  Q_OBJECT

public:
  explicit UrlCatcher(QString scheme);
  ~UrlCatcher() override;

  QList<QUrl> opened;

public slots:
  void open(const QUrl& url) { opened.append(url); }

private:
  QString scheme_;
};

} // namespace tovik::testing
