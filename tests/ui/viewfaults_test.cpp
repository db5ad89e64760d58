// The view's own faults: what the audio rate box steps from, and which
// picture a sign shows. The real model and widgets on the offscreen platform,
// fake message boxes and launcher, the settings store in a temporary folder.
#include "ui/mainwindow.h"

#include "driving.h"
#include "testmain.h"
#include "ui/fontandpictures.h"
#include "viewtesting.h"
#include "window/frmmain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace tovik;
using namespace tovik::testing;

namespace {

// One notch of the mouse wheel over the box, away from the person (up) or
// towards them (down).
void turnWheel(QComboBox& combo, bool up) {
  const QPointF centre = QRectF(combo.rect()).center();
  QWheelEvent wheel(centre, combo.mapToGlobal(centre), {}, {0, up ? 120 : -120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&combo, &wheel);
}

} // namespace

class ViewFaultsTest : public ViewTest {
  Q_OBJECT

private slots:
  void listStepsFromTheShownText_data();
  void listStepsFromTheShownText();
  void signsReadTheirPictureWhenFirstShown();
  void aChangedPictureIsShown();
};

// The box's list holds 56 64 96 112 128 160 192 224 256 320. Each row first
// commits 256, so that the box's own current entry is 256, then commits or
// only types another text and steps.
void ViewFaultsTest::listStepsFromTheShownText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("enter");
  QTest::addColumn<int>("step"); // a key, or 0 for the wheel turned down, 1 up
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("result"); // 640 Mb over 120 minutes less the rate
  const int wheelDown = 0;
  const int wheelUp = 1;
  QTest::newRow("Down after 1: the nearest entry above") << "1" << true << int{Qt::Key_Down} << "56"
                                                         << "672";
  QTest::newRow("Up after 300: the nearest entry below") << "300" << true << int{Qt::Key_Up} << "256"
                                                         << "472";
  QTest::newRow("Up after 64: the entry before the one named") << "64" << true << int{Qt::Key_Up} << "56"
                                                               << "672";
  QTest::newRow("Down after 100 typed, not committed") << "100" << false << int{Qt::Key_Down} << "112"
                                                       << "616";
  QTest::newRow("Page Down after 1") << "1" << true << int{Qt::Key_PageDown} << "56"
                                     << "672";
  QTest::newRow("Page Up after 300") << "300" << true << int{Qt::Key_PageUp} << "256"
                                     << "472";
  QTest::newRow("Up after 1: nothing below, nothing picked") << "1" << true << int{Qt::Key_Up} << "1"
                                                             << "727";
  QTest::newRow("wheel down after 1") << "1" << true << wheelDown << "56"
                                      << "672";
  QTest::newRow("wheel up after 300") << "300" << true << wheelUp << "256"
                                      << "472";
}

void ViewFaultsTest::listStepsFromTheShownText() {
  QFETCH(QString, typed);
  QFETCH(bool, enter);
  QFETCH(int, step);
  QFETCH(QString, shown);
  QFETCH(QString, result);
  const auto r = env().start();
  QVERIFY(r);
  auto* const combo = r->get<QComboBox>(Id::cboAudio);
  typeInto(combo, QStringLiteral("256"));
  QTest::keyClick(combo, Qt::Key_Return);
  // The list opens on the entry the text names, and leaves it the combo
  // box's own entry when it closes.
  QTest::keyClick(combo, Qt::Key_F4);
  QVERIFY(combo->view()->isVisible());
  QCOMPARE(combo->view()->currentIndex().row(), 8);
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  QCOMPARE(combo->currentIndex(), 8);
  typeInto(combo, typed);
  if (enter) {
    QTest::keyClick(combo, Qt::Key_Return);
  }

  if (step == 0 || step == 1) {
    turnWheel(*combo, step == 1);
  } else {
    QTest::keyClick(combo, static_cast<Qt::Key>(step));
  }
  QCOMPARE(combo->currentText(), shown);
  QCOMPARE(r->text(Id::cboAudio), shown);
  // A step is a pick, which commits the rate: the result is for what is shown.
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), result);
  QCOMPARE(combo->count(), 10);
  QCOMPARE(env().boxes.shown.size(), std::size_t{0});
}

// Most runs never show a warning, so start-up reads no picture.
void ViewFaultsTest::signsReadTheirPictureWhenFirstShown() {
  const auto r = env().start();
  QVERIFY(r);
  auto* const left = r->get<QLabel>(Id::imgWarn);
  auto* const right = r->get<QLabel>(Id::imgWarn2);
  QVERIFY(left->pixmap().isNull());
  QVERIFY(right->pixmap().isNull());

  auto* const length = r->get<QLineEdit>(Id::txtLength);
  typeInto(length, QStringLiteral("0"));
  QTest::keyClick(length, Qt::Key_Return);
  QVERIFY(left->isVisible());
  QVERIFY(!left->pixmap().isNull());
  QVERIFY(!right->pixmap().isNull());
}

// The label shows the picture the model names now, not the first it showed.
void ViewFaultsTest::aChangedPictureIsShown() {
  QLabel sign;
  const std::string_view warning = warningPicture;
  ui::showPicture(sign, warning, false);
  QVERIFY(sign.pixmap().isNull());
  ui::showPicture(sign, warning, true);
  QVERIFY(!sign.pixmap().isNull());

  // A name with no picture of its own shows none.
  ui::showPicture(sign, "none by this name", true);
  QVERIFY(sign.pixmap().isNull());
  ui::showPicture(sign, warning, true);
  QVERIFY(!sign.pixmap().isNull());
  ui::showPicture(sign, "", true);
  QVERIFY(sign.pixmap().isNull());
}

TOVIK_TEST_MAIN(ViewFaultsTest)
#include "viewfaults_test.moc"
