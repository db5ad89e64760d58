// The whole program as main puts it together: the settings store in a
// temporary folder, real message boxes answered through their buttons, and
// the launcher caught by a URL handler instead of a browser.
#include "app/calculator.h"

#include "driving.h"
#include "qttesting.h"
#include "testmain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using tovik::Id;
using tovik::app::Calculator;
using namespace tovik::testing;

namespace {

// Expects a message box: checks its title, icon and text, and presses a button.
ModalGuard::Handler answer(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButton button) {
  return [=](QWidget& dialog) {
    auto* const box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("TovikBit"));
    QCOMPARE(box->icon(), icon);
    QVERIFY2(box->text().startsWith(text), qPrintable(box->text()));
    press(dialog, button);
  };
}

} // namespace

class CalculatorTest : public QtTest {
  Q_OBJECT

private slots:
  void startsLoadedInAFixedWindow();
  void savedValuesComeBackAfterRestart();
  void failedSaveIsReportedAndLosesNothing();
  void webAddressOpensTheProductPage();
  void webAddressIsALinkForAssistiveTechnology();
};

void CalculatorTest::startsLoadedInAFixedWindow() {
  Calculator calculator;
  QWidget& window = calculator.window();
  // Loaded before it is first shown.
  QVERIFY(!window.isVisible());
  QCOMPARE(window.windowTitle(), QStringLiteral("Halvern - Pellomar v4.0.1"));
  QCOMPARE(control<QLineEdit>(calculator.window(), Id::txtVidRate)->text(), QStringLiteral("664"));
  QCOMPARE(control<QComboBox>(calculator.window(), Id::cboAudio)->count(), 10);
  QVERIFY(!window.windowIcon().isNull());

  QVERIFY(showAndWait(calculator.window()));
  QCOMPARE(window.size(), QSize(442, 322));
  QCOMPARE(window.minimumSize(), window.maximumSize());
  QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

  // Both warning signs show the same picture once a problem is shown.
  auto* length = control<QLineEdit>(calculator.window(), Id::txtLength);
  typeInto(length, QStringLiteral("0"));
  QTest::keyClick(length, Qt::Key_Return);
  for (const Id sign : {Id::imgWarn, Id::imgWarn2}) {
    QVERIFY(control<QLabel>(calculator.window(), sign)->isVisible());
    QCOMPARE(control<QLabel>(calculator.window(), sign)->pixmap().size(), QSize(32, 32));
  }
}

void CalculatorTest::savedValuesComeBackAfterRestart() {
  {
    Calculator calculator;
    QVERIFY(showAndWait(calculator.window()));
    typeInto(control<QLineEdit>(calculator.window(), Id::txtLength), QStringLiteral("90"));
    click(control(calculator.window(), Id::chkAudio));
    env().guard.expect(answer(QMessageBox::Question, QStringLiteral("Save the current values as default?"),
                              QMessageBox::Yes));
    env().guard.expect(
        answer(QMessageBox::Information, QStringLiteral("Current values saved as default"), QMessageBox::Ok));
    click(control(calculator.window(), Id::cmdDefault));
    QCOMPARE(env().guard.unanswered(), std::size_t{0});
  }
  // On disk: a copy of the file, which no QSettings of this process has cached.
  const QString copy = env().settings.folder() + QStringLiteral("/copy.conf");
  QVERIFY(QFile::copy(env().settings.defaultsFile(), copy));
  const QSettings file(copy, QSettings::IniFormat);
  QCOMPARE(file.value(QStringLiteral("Default/Length")).toString(), QStringLiteral("90"));
  QCOMPARE(file.value(QStringLiteral("Default/Audio")).toString(), QStringLiteral("0"));

  Calculator restarted;
  QVERIFY(showAndWait(restarted.window()));
  QCOMPARE(control<QLineEdit>(restarted.window(), Id::txtLength)->text(), QStringLiteral("90"));
  QCOMPARE(control<QCheckBox>(restarted.window(), Id::chkAudio)->checkState(), Qt::Unchecked);
  QVERIFY(!control(restarted.window(), Id::cboAudio)->isEnabled());
  QCOMPARE(control<QLineEdit>(restarted.window(), Id::txtVidRate)->text(), QStringLiteral("970"));
}

void CalculatorTest::failedSaveIsReportedAndLosesNothing() {
  // Tests run as root, whom file permissions do not stop: a file where a
  // folder should be does.
  const QString blocker = QDir(env().settings.folder()).filePath(QStringLiteral("afile"));
  QFile file(blocker);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  env().settings.pointAt(blocker + QStringLiteral("/sub"));

  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  auto* const length = control<QLineEdit>(calculator.window(), Id::txtLength);
  typeInto(length, QStringLiteral("90"));
  QTest::keyClick(length, Qt::Key_Tab);
  env().guard.expect(
      answer(QMessageBox::Question, QStringLiteral("Save the current values as default?"), QMessageBox::Yes));
  env().guard.expect(answer(QMessageBox::Warning,
                            QStringLiteral("The defaults could not be saved to ") + blocker +
                                QStringLiteral("/sub/TovikBit/TovikBit.conf"),
                            QMessageBox::Ok));
  click(control(calculator.window(), Id::cmdDefault));
  QCOMPARE(env().guard.unanswered(), std::size_t{0});

  // What was never saved does not come back.
  click(control(calculator.window(), Id::cmdRestore));
  QCOMPARE(length->text(), QStringLiteral("120"));
  QVERIFY(QFileInfo(blocker).isFile());
}

void CalculatorTest::webAddressOpensTheProductPage() {
  const UrlCatcher browser(QStringLiteral("https"));
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  click(control(calculator.window(), Id::lblWebSite));
  QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://tovikbit.example/index.html"))});
}

// A screen reader sees the address as a link and opens the page through its
// action, once; the Tab key passes it by, and the help key opens it too.
void CalculatorTest::webAddressIsALinkForAssistiveTechnology() {
  const UrlCatcher browser(QStringLiteral("https"));
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  auto* const address = control<QLabel>(calculator.window(), Id::lblWebSite);
  QCOMPARE(address->focusPolicy(), Qt::NoFocus);

  QAccessibleInterface* const link = QAccessible::queryAccessibleInterface(address);
  QVERIFY(link != nullptr);
  QCOMPARE(link->role(), QAccessible::Link);
  QCOMPARE(link->text(QAccessible::Name), address->text());
  QVERIFY(link->state().linked);
  QAccessibleActionInterface* const actions = link->actionInterface();
  QVERIFY(actions != nullptr);
  QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  QVERIFY(browser.opened.isEmpty());
  actions->doAction(QAccessibleActionInterface::pressAction());
  const QUrl page(QStringLiteral("https://tovikbit.example/index.html"));
  QCOMPARE(browser.opened, QList<QUrl>{page});

  const QKeySequence help(QKeySequence::HelpContents);
  QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
           QStringList{help.toString(QKeySequence::NativeText)});
  auto* const length = control<QLineEdit>(calculator.window(), Id::txtLength);
  QVERIFY(length->hasFocus());
  QTest::keySequence(length, help);
  QCOMPARE(browser.opened, (QList<QUrl>{page, page}));
  QCOMPARE(length->text(), QStringLiteral("120"));
}

TOVIK_TEST_MAIN(CalculatorTest)
#include "calculator_test.moc"
