#include "testmain.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>

namespace tovik::testing {

namespace {

// What the offscreen platform says of the window features it lacks; the
// tests need none of them.
constexpr std::array<QStringView, 3> knownWarnings = {
    u"This plugin does not support propagateSizeHints()",
    u"This plugin does not support raise()",
    u"This plugin does not support grabbing the keyboard",
};

// Where the messages that pass go on to: the handler before this program's
// own, and the test log's, which takes over while the tests run.
QtMessageHandler beforeTests = nullptr;
QtMessageHandler testLog = nullptr;

bool known(QtMsgType type, const QString& message) {
  return type == QtWarningMsg &&
         std::find(knownWarnings.begin(), knownWarnings.end(), QStringView(message)) != knownWarnings.end();
}

void quietBeforeTests(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!known(type, message)) {
    beforeTests(type, context, message);
  }
}

void quietTestLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!known(type, message)) {
    testLog(type, context, message);
  }
}

} // namespace

QuietEnvironment::QuietEnvironment() {
  // Qt warns of a missing runtime folder and makes one of its own in /tmp.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtime_.emplace(); // made for this user alone (0700)
    if (runtime_->isValid()) {
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
    }
  }
  beforeTests = qInstallMessageHandler(quietBeforeTests);
}

QuietEnvironment::~QuietEnvironment() {
  qInstallMessageHandler(beforeTests);
  if (runtime_) {
    qunsetenv("XDG_RUNTIME_DIR");
  }
}

int runTests(QObject& test, int argc, char* argv[]) {
  QTest::qInit(&test, argc, argv);
  // The test log has put its own handler in front by now, which prints every
  // warning; this filter goes in front of that one while the tests run.
  testLog = qInstallMessageHandler(quietTestLog);
  const int failed = QTest::qRun();
  qInstallMessageHandler(testLog);
  QTest::qCleanup();
  return failed;
}

} // namespace tovik::testing
