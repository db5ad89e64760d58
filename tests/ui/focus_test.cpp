// The keyboard focus through the real widgets: the Tab order in each mode,
// the option group's arrow keys and Enter on a push button.
#include "driving.h"
#include "testmain.h"
#include "viewtesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace tovik;
using namespace tovik::testing;

namespace {

// One row of arrowKeysSwitchTheMode: the steps performed first, the key pressed on the focused
// option button, then the button expected to hold both the selection and the focus, and the
// caption and result that its mode shows.
struct ModeKey {
  QStringList steps;
  Qt::Key key;
  QString selected; // the option button selected and focused after the key
  QString caption;
  QString result;
};

// One row of returnPressesTheFocusedButton: the push button reached with Shift+Tab, and the key
// and modifiers then pressed on it.
struct ButtonKey {
  QString button;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// Sends the key to whichever widget has the focus, as a person's keyboard would, so the focus
// chain decides where it goes and not a widget the test picks.
void tabBack() {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
}

void tab() {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

} // namespace

// Both row types are registered as metatypes so that QTest::addColumn and QFETCH can carry them
// through the data table.
Q_DECLARE_METATYPE(ModeKey)
Q_DECLARE_METATYPE(ButtonKey)

class FocusTest : public ViewTest {
  Q_OBJECT

private slots:
  void tabOrder_data();
  void tabOrder();
  void arrowKeysSwitchTheMode_data();
  void arrowKeysSwitchTheMode();
  void returnPressesTheFocusedButton_data();
  void returnPressesTheFocusedButton();
};

// Each order lists the stops that Tab reaches from txtLength and ends on txtLength itself after
// going all the way round. Hidden or disabled controls drop out, so unticking chkAudio removes
// cboAudio.
void FocusTest::tabOrder_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("video") << QStringList{} << QStringList{"txtSize",    "chkAudio",   "cboAudio", "optVideo",
                                                         "cmdDefault", "cmdRestore", "txtLength"};
  QTest::newRow("audio") << QStringList{"optAudio"}
                         << QStringList{"txtSize",    "txtVideoSize", "optAudio", "chkStandardAudio",
                                        "cmdDefault", "cmdRestore",   "txtLength"};
  QTest::newRow("audio-rate-unticked")
      << QStringList{"chkAudio"}
      << QStringList{"txtSize", "chkAudio", "optVideo", "cmdDefault", "cmdRestore", "txtLength"};
}

void FocusTest::tabOrder() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, order);
  const auto r = env().start();
  QVERIFY(r);
  QCOMPARE(r->focused(), QStringLiteral("txtLength"));
  perform(r->window, steps);
  // Clicking txtLength gives both loops the same start, whatever the steps left focused.
  click(r->get(Id::txtLength));

  // Backwards first: the option group entered from behind stops on the
  // selected button too, and leaves the forward order as it was.
  QStringList backward;
  for (qsizetype i = 0; i < order.size(); ++i) {
    tabBack();
    backward << r->focused();
  }
  // The expected backward list is the order without its last txtLength, reversed, and then
  // txtLength. For the video row that is cmdRestore, cmdDefault, optVideo, cboAudio, chkAudio,
  // txtSize, txtLength: seven Shift+Tabs lead all the way round.
  QStringList reversed(order.rbegin() + 1, order.rend());
  reversed << QStringLiteral("txtLength");
  QCOMPARE(backward, reversed);

  QStringList forward;
  for (qsizetype i = 0; i < order.size(); ++i) {
    tab();
    forward << r->focused();
  }
  QCOMPARE(forward, order);
}

void FocusTest::arrowKeysSwitchTheMode_data() {
  QTest::addColumn<ModeKey>("row");
  const QStringList audioMode{"optAudio"};
  const QString audio = QStringLiteral("Best Audio Bit Rate");
  const QString video = QStringLiteral("Average Video Bit Rate");
  QTest::newRow("right-from-video") << ModeKey{{}, Qt::Key_Right, "optAudio", audio, "96"};
  QTest::newRow("left-from-video") << ModeKey{{}, Qt::Key_Left, "optAudio", audio, "96"}; // all round
  QTest::newRow("up-from-audio") << ModeKey{audioMode, Qt::Key_Up, "optVideo", video, "664"};
  QTest::newRow("down-from-audio") << ModeKey{audioMode, Qt::Key_Down, "optVideo", video, "664"}; // all round
  // Keys that are no arrows step nothing.
  QTest::newRow("space-on-video") << ModeKey{{}, Qt::Key_Space, "optVideo", video, "664"};
  QTest::newRow("page-down-on-audio") << ModeKey{audioMode, Qt::Key_PageDown, "optAudio", audio, "96"};
}

// The option group reached backwards with the keyboard, an arrow key selects
// the other button, which shows its mode, and stays the group's stop.
void FocusTest::arrowKeysSwitchTheMode() {
  QFETCH(ModeKey, row);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  click(r->get(Id::txtLength));
  // At most six Shift+Tabs are pressed, so if no option button is reached the loop ends and the
  // QVERIFY2 below fails instead of cycling forever.
  for (int i = 0; i < 6 && !r->focused().startsWith(QStringLiteral("opt")); ++i) {
    tabBack();
  }
  const QString before = r->focused();
  QVERIFY2(r->get<QRadioButton>(before) != nullptr && r->get<QRadioButton>(before)->isChecked(),
           qPrintable(before));

  QTest::keyClick(QApplication::focusWidget(), row.key);
  QCOMPARE(r->focused(), row.selected);
  // A value of 1 in the model marks the selected option.
  QCOMPARE(r->model(idNamed(row.selected)).value, 1);
  QCOMPARE(r->get<QLabel>(Id::lblOutput)->text(), row.caption);
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), row.result);
  compareWithModel(r->form, r->window);

  // Leaving the group and coming back, from either side, must land on the newly selected button
  // and not on the one that had the focus before.
  tab();
  tabBack();
  QCOMPARE(r->focused(), row.selected);
  tabBack();
  tab();
  QCOMPARE(r->focused(), row.selected);
}

void FocusTest::returnPressesTheFocusedButton_data() {
  QTest::addColumn<ButtonKey>("row");
  QTest::newRow("return-on-save") << ButtonKey{"cmdDefault", Qt::Key_Return, Qt::NoModifier};
  QTest::newRow("keypad-enter-on-save") << ButtonKey{"cmdDefault", Qt::Key_Enter, Qt::KeypadModifier};
  QTest::newRow("return-on-restore") << ButtonKey{"cmdRestore", Qt::Key_Return, Qt::NoModifier};
  QTest::newRow("keypad-enter-on-restore") << ButtonKey{"cmdRestore", Qt::Key_Enter, Qt::KeypadModifier};
  QTest::newRow("space-on-save") << ButtonKey{"cmdDefault", Qt::Key_Space, Qt::NoModifier};
}

// The key presses the button once, as Space does: Save asks its question,
// Restore puts the stored length back.
void FocusTest::returnPressesTheFocusedButton() {
  QFETCH(ButtonKey, row);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, {QStringLiteral("txtLength=30")});
  // txtSize comes first in the Tab order, so the loop also stops there when the button is never
  // reached, and the QCOMPARE below then fails rather than cycling.
  while (r->focused() != row.button && r->focused() != QStringLiteral("txtSize")) {
    tabBack();
  }
  QCOMPARE(r->focused(), row.button);
  // Save asks a question, which is answered No here so nothing is stored. Restore shows no box,
  // and its branch below drops the unused answer.
  env().boxes.answers.push_back(MessageBoxes::Answer::No);
  QSignalSpy clicked(r->get<QPushButton>(row.button), &QAbstractButton::clicked);

  QTest::keyClick(QApplication::focusWidget(), row.key, row.modifiers);
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(r->focused(), row.button);
  // Save leaves the typed length of 30 in place, while Restore brings the length back to 120.
  if (row.button == QStringLiteral("cmdDefault")) {
    QCOMPARE(env().boxes.shown.size(), std::size_t{1});
    QCOMPARE(qText(env().boxes.shown.front().text), QStringLiteral("Save the current values as default?"));
    QCOMPARE(r->get<QLineEdit>(Id::txtLength)->text(), QStringLiteral("30"));
  } else {
    env().boxes.answers.clear();
    QCOMPARE(r->get<QLineEdit>(Id::txtLength)->text(), QStringLiteral("120"));
  }
}

TOVIK_TEST_MAIN(FocusTest)
#include "focus_test.moc"
