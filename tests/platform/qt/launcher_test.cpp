// The launcher hands the address to the desktop, caught here by a URL
// handler instead of a browser.
#include "platform/qt/qtlauncher.h"

#include "qttesting.h"
#include "testmain.h"

#include <QList>
#include <QTest>
#include <QUrl>

using tovik::testing::QtTest;

class LauncherTest : public QtTest {
  Q_OBJECT

private slots:
  void handsTheAddressToTheDesktop_data();
  void handsTheAddressToTheDesktop();
};

void LauncherTest::handsTheAddressToTheDesktop_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("opened");
  QTest::newRow("product-page") << QStringLiteral("https://tovikbit.example/index.html") << true;
  // Characters a shell would act on travel as part of the address.
  QTest::newRow("shell-characters") << QStringLiteral("https://tovikbit.example/a;b&c$(d)") << true;
  QTest::newRow("no-address") << QString() << false;
}

void LauncherTest::handsTheAddressToTheDesktop() {
  QFETCH(QString, address);
  QFETCH(bool, opened);
  const tovik::testing::UrlCatcher browser(QStringLiteral("https"));
  tovik::QtLauncher launcher;
  QCOMPARE(launcher.openUrl(address.toStdString()), opened);
  QCOMPARE(browser.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

TOVIK_TEST_MAIN(LauncherTest)
#include "launcher_test.moc"
