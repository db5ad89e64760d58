// The message boxes answered through their real buttons: the answer each
// button gives, and the box as it is shown.
#include "platform/qt/qtmessageboxes.h"

#include "qttesting.h"
#include "testmain.h"

#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <optional>

using tovik::MessageBoxes;
using tovik::testing::QtTest;

namespace {

// A message box shown with these buttons and icon, and answered.
struct BoxAnswer {
  MessageBoxes::Buttons buttons;
  MessageBoxes::Icon icon;
  std::optional<QMessageBox::StandardButton> press; // none: the box is closed
  // answer is what show() must return for the row; shownIcon is the icon the box must display,
  // which in the exclamation row differs from the requested icon.
  MessageBoxes::Answer answer;
  QMessageBox::Icon shownIcon;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the whole struct as a single data column.
Q_DECLARE_METATYPE(BoxAnswer)

class MessageBoxesTest : public QtTest {
  Q_OBJECT

private slots:
  void answers_data();
  void answers();
};

void MessageBoxesTest::answers_data() {
  QTest::addColumn<BoxAnswer>("row");
  using B = MessageBoxes::Buttons;
  using I = MessageBoxes::Icon;
  using A = MessageBoxes::Answer;
  QTest::newRow("question-yes") << BoxAnswer{B::YesNo, I::Question, QMessageBox::Yes, A::Yes,
                                             QMessageBox::Question};
  QTest::newRow("question-no") << BoxAnswer{B::YesNo, I::Question, QMessageBox::No, A::No,
                                            QMessageBox::Question};
  // Closing a Yes/No box without pressing a button must answer No.
  QTest::newRow("question-closed") << BoxAnswer{B::YesNo, I::Question, std::nullopt, A::No,
                                                QMessageBox::Question};
  QTest::newRow("information") << BoxAnswer{B::Ok, I::Information, QMessageBox::Ok, A::Ok,
                                            QMessageBox::Information};
  // Closing an Ok box still answers Ok, and an Exclamation icon is displayed as
  // QMessageBox::Warning.
  QTest::newRow("exclamation-closed")
      << BoxAnswer{B::Ok, I::Exclamation, std::nullopt, A::Ok, QMessageBox::Warning};
}

void MessageBoxesTest::answers() {
  QFETCH(BoxAnswer, row);
  // The window is shown first so that the box's parent can be checked against it.
  QWidget window;
  window.show();
  // The box is modal over the window a person works in.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  tovik::QtMessageBoxes boxes(QStringLiteral("TovikBit"));

  const bool yesNo = row.buttons == MessageBoxes::Buttons::YesNo;
  // The handler is queued before show() because show() blocks in the box's own event loop; the
  // guard runs it once the box appears and fails the test if it leaves the box open.
  env().guard.expect([&](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("TovikBit"));
    QCOMPARE(box->text(), QStringLiteral("Save the current values as default?"));
    QCOMPARE(box->icon(), row.shownIcon);
    // Yes/No rows must offer exactly Yes and No; every other row offers only Ok.
    QCOMPARE(box->standardButtons(),
             yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->parentWidget(), &window);
    QVERIFY(box->isModal());
    if (row.press) {
      tovik::testing::press(dialog, *row.press);
    } else {
      box->close();
    }
  });
  // Returns only after the queued handler has pressed a button or closed the box.
  const MessageBoxes::Answer got = boxes.show("Save the current values as default?", row.buttons, row.icon);
  QCOMPARE(got, row.answer);
}

TOVIK_TEST_MAIN(MessageBoxesTest)
#include "messageboxes_test.moc"
