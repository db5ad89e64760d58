/*
 * Scoped helpers for Qt tests. ModalGuard filters application events to catch each modal window as
 * it is shown and hands it to the next queued handler. TemporarySettings points the XDG
 * configuration variables at a temporary folder and restores them when it goes, and
 * ApplicationPalette and UrlCatcher likewise swap a palette or a URL handler for their lifetime.
 * QtTest's init slot builds a TestEnvironment through makeEnvironment before setUp; cleanup runs
 * tearDown, collects what the environment left unanswered, then drops it, so the environment
 * outlives both setUp and tearDown.
 */
#include "qttesting.h"

#include "qtcore/modeltext.h"
#include "window/storedinputs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace tovik::testing {

ModalGuard::ModalGuard() {
  qApp->installEventFilter(this);
}

ModalGuard::~ModalGuard() {
  qApp->removeEventFilter(this);
}

bool ModalGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    // Only top-level modal widgets are caught; ordinary windows pass untouched.
    if (widget->isWindow() && widget->isModal()) {
      // Handled once the dialog's own event loop runs.
      QMetaObject::invokeMethod(
          this, [this, dialog = QPointer<QWidget>(widget)] { handle(dialog); }, Qt::QueuedConnection);
    }
  }
  // The base result is returned, so the Show event is never consumed.
  return QObject::eventFilter(watched, event);
}

void ModalGuard::handle(const QPointer<QWidget>& dialog) {
  // The QPointer shows whether the dialog was deleted or hidden between its Show event and this
  // queued call.
  if (dialog.isNull() || !dialog->isVisible()) {
    return;
  }
  const auto* box = qobject_cast<QMessageBox*>(dialog.data());
  const QString text = box != nullptr ? box->text() : dialog->windowTitle();
  // An unexpected dialog fails the test and then falls through to be closed below.
  if (expected_.empty()) {
    QTest::qFail(qPrintable(QStringLiteral("an unexpected modal dialog opened: ") + text), __FILE__,
                 __LINE__);
  } else {
    const Handler handler = std::move(expected_.front());
    expected_.pop_front();
    handler(*dialog);
    // A handler that closed or deleted the dialog ends here; one that left it open fails the test
    // and the dialog is closed below.
    if (dialog.isNull() || !dialog->isVisible()) {
      return;
    }
    QTest::qFail(qPrintable(QStringLiteral("a modal dialog was left open: ") + text), __FILE__, __LINE__);
  }
  // A QDialog is rejected so that its exec() returns; any other modal widget is closed.
  if (auto* modal = qobject_cast<QDialog*>(dialog.data())) {
    modal->reject();
  } else {
    dialog->close();
  }
}

void press(QWidget& dialog, QMessageBox::StandardButton button) {
  auto* box = qobject_cast<QMessageBox*>(&dialog);
  // QVERIFY2 returns from press on failure, so the click is skipped and the test is marked failed.
  QVERIFY2(box != nullptr, "the dialog is not a message box");
  QAbstractButton* const pressed = box->button(button);
  QVERIFY2(pressed != nullptr, "the message box lacks the button");
  pressed->click();
}

// The store finds the user's configuration folder through XDG_CONFIG_HOME,
// and the administrator's through XDG_CONFIG_DIRS: never this machine's.
TemporarySettings::TemporarySettings()
    : saved_(qgetenv("XDG_CONFIG_HOME")), savedSystem_(qgetenv("XDG_CONFIG_DIRS")) {
  // The old values were read in the initializer list, before either variable is changed here.
  pointAt(dir_.path());
  qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir_.filePath(QStringLiteral("system"))));
}

TemporarySettings::~TemporarySettings() {
  qputenv("XDG_CONFIG_HOME", saved_);
  qputenv("XDG_CONFIG_DIRS", savedSystem_);
}

void TemporarySettings::pointAt(const QString& folder) {
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
}

QString TemporarySettings::defaultsFile() const {
  const QString application = qText(stored::application);
  // For an application name app this gives <temporary folder>/app/app.conf.
  return dir_.filePath(application + u'/' + application + QStringLiteral(".conf"));
}

void TemporarySettings::writeDefaultsFile(const QByteArray& content) const {
  // The parent folder is created first; the truncating open replaces any earlier content.
  QDir().mkpath(QFileInfo(defaultsFile()).path());
  QFile file(defaultsFile());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(content), content.size());
}

QStringList TestEnvironment::unanswered() const {
  if (guard.unanswered() == 0) {
    return {};
  }
  // Two handlers left in the queue give "2 expected dialog(s) never opened".
  return {QStringLiteral("%1 expected dialog(s) never opened").arg(guard.unanswered())};
}

QtTest::QtTest() = default;

QtTest::~QtTest() = default;

std::unique_ptr<TestEnvironment> QtTest::makeEnvironment() const {
  return std::make_unique<TestEnvironment>();
}

void QtTest::init() {
  // The environment is made before setUp so that setUp can already reach it through env().
  env_ = makeEnvironment();
  setUp();
}

void QtTest::cleanup() {
  tearDown();
  // Faults are collected before reset, since the guard and its queue go with the environment.
  const QStringList faults = env_->unanswered();
  env_.reset();
  // A test that failed on the way may well have stopped before its dialogs.
  if (!faults.isEmpty() && !QTest::currentTestFailed()) {
    QTest::qFail(qPrintable(faults.join(QStringLiteral("; "))), __FILE__, __LINE__);
  }
}

ApplicationPalette::ApplicationPalette(const QPalette& palette) : original_(QApplication::palette()) {
  QApplication::setPalette(palette);
}

ApplicationPalette::~ApplicationPalette() {
  QApplication::setPalette(original_);
}

UrlCatcher::UrlCatcher(QString scheme) : scheme_(std::move(scheme)) {
  // While this lives, Qt calls this object's open slot with each URL of the scheme passed to
  // QDesktopServices::openUrl.
  QDesktopServices::setUrlHandler(scheme_, this, "open");
}

UrlCatcher::~UrlCatcher() {
  QDesktopServices::unsetUrlHandler(scheme_);
}

} // namespace tovik::testing
