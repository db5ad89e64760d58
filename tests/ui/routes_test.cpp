// Every way into a control reaches the model, so that the window never shows
// a value the calculation does not use: an assistive tool's text edits and
// toggle actions, keys into a full box wherever the cursor stands, a paste
// that overflows, undo, a drop. The real model and widgets on the offscreen platform.
#include "driving.h"
#include "testmain.h"
#include "viewtesting.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace tovik;
using namespace tovik::testing;

namespace {

struct TextRoute {
  QStringList steps;
  QString box;
  QString how; // set, insert, delete or replace
  int start;
  int end;
  QString text;
  QString shown; // what the box then shows, and the model holds
};

struct Toggle {
  QByteArray stored; // the settings file, or empty
  QStringList steps;
  QString control;
};

struct Keys {
  QByteArray stored;
  QString box;
  QString before; // typed over the box first, or nothing typed
  QString clipboard;
  QList<QKeyCombination> keys;
  QString shown;
  int cursor; // where the cursor then stands
};

// The text field that holds what a box shows.
QLineEdit* fieldOf(QWidget* control) {
  if (auto* const combo = qobject_cast<QComboBox*>(control)) {
    return combo->lineEdit();
  }
  return qobject_cast<QLineEdit*>(control);
}

QString result(const Running& r) {
  return r.get<QLineEdit>(Id::txtVidRate)->text();
}

} // namespace

Q_DECLARE_METATYPE(TextRoute)
Q_DECLARE_METATYPE(Toggle)
Q_DECLARE_METATYPE(Keys)

class RoutesTest : public ViewTest {
  Q_OBJECT

private slots:
  void accessibleTextReachesTheModel_data();
  void accessibleTextReachesTheModel();
  void refusedAccessibleTextIsUndone();
  void accessibleToggleReachesTheModel_data();
  void accessibleToggleReachesTheModel();
  void keysAndPasteKeepToTheLimit_data();
  void keysAndPasteKeepToTheLimit();
  void undoReachesTheModel();
  void dropReachesTheModel();

private:
  // The result after the steps taken with a person's keys and mouse.
  QString resultOf(const QStringList& steps, const QByteArray& stored = {});
};

QString RoutesTest::resultOf(const QStringList& steps, const QByteArray& stored) {
  if (!stored.isEmpty()) {
    env().settings.writeDefaultsFile(stored);
  }
  const auto r = env().start();
  if (!r) {
    return QStringLiteral("<not shown>");
  }
  perform(r->window, steps);
  return result(*r);
}

void RoutesTest::accessibleTextReachesTheModel_data() {
  QTest::addColumn<TextRoute>("row");
  const QStringList audio{"optAudio"};
  QTest::newRow("length-set") << TextRoute{{}, "txtLength", "set", 0, 0, "60", "60"};
  QTest::newRow("size-set") << TextRoute{{}, "txtSize", "set", 0, 0, "700", "700"};
  QTest::newRow("audio-rate-set") << TextRoute{{}, "cboAudio", "set", 0, 0, "128", "128"};
  QTest::newRow("video-size-set") << TextRoute{audio, "txtVideoSize", "set", 0, 0, "500", "500"};
  QTest::newRow("length-insert") << TextRoute{{}, "txtLength", "insert", 0, 0, "1", "1120"};
  QTest::newRow("length-delete") << TextRoute{{}, "txtLength", "delete", 2, 3, "", "12"};
  QTest::newRow("size-replace") << TextRoute{{}, "txtSize", "replace", 0, 1, "9", "940"};
  QTest::newRow("audio-rate-insert") << TextRoute{{}, "cboAudio", "insert", 2, 2, "0", "640"};
  QTest::newRow("video-size-delete") << TextRoute{audio, "txtVideoSize", "delete", 0, 1, "", "50"};
  // The box's limit holds on this route too.
  QTest::newRow("size-set-too-long") << TextRoute{{}, "txtSize", "set", 0, 0, "1234567", "12345"};
  QTest::newRow("full-size-insert") << TextRoute{{"txtSize=12345"}, "txtSize", "insert", 2, 2, "9", "12345"};
}

// The text an assistive tool sets is the text the calculation uses: Enter
// then gives the result that typing the same text gives.
void RoutesTest::accessibleTextReachesTheModel() {
  QFETCH(TextRoute, row);
  const QString typed = resultOf(row.steps + QStringList{row.box + u'=' + row.shown});
  const QString untouched = resultOf(row.steps);
  QVERIFY2(typed != untouched || row.shown == QStringLiteral("12345"), qPrintable(typed));

  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  QLineEdit* const field = fieldOf(r->get(row.box));
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(field);
  QVERIFY(accessible != nullptr);
  QAccessibleEditableTextInterface* const editable = accessible->editableTextInterface();
  if (row.how == QStringLiteral("set")) {
    accessible->setText(QAccessible::Value, row.text);
  } else {
    QVERIFY(editable != nullptr);
    if (row.how == QStringLiteral("insert")) {
      editable->insertText(row.start, row.text);
    } else if (row.how == QStringLiteral("delete")) {
      editable->deleteText(row.start, row.end);
    } else {
      editable->replaceText(row.start, row.end, row.text);
    }
  }
  QCOMPARE(field->text(), row.shown);
  QCOMPARE(r->text(idNamed(row.box)), row.shown);

  QTest::keyClick(r->get(row.box), Qt::Key_Return);
  QCOMPARE(result(*r), typed);
  compareWithModel(r->form, r->window);
}

// What the person cannot edit, no tool edits for them: the result, the audio
// rate while it is not taken off (disabled), the video size in video mode
// (hidden). Each shows the model's text again.
void RoutesTest::refusedAccessibleTextIsUndone() {
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, {QStringLiteral("chkAudio")});
  QCOMPARE(result(*r), QStringLiteral("728"));
  for (const Id id : {Id::txtVidRate, Id::cboAudio, Id::txtVideoSize}) {
    const QString before = r->text(id);
    QLineEdit* const field = fieldOf(r->get(id));
    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible != nullptr);
    accessible->setText(QAccessible::Value, QStringLiteral("99"));
    if (QAccessibleEditableTextInterface* const editable = accessible->editableTextInterface()) {
      editable->insertText(0, QStringLiteral("1"));
    }
    QCOMPARE(field->text(), before);
    QCOMPARE(r->text(id), before);
  }
  QCOMPARE(result(*r), QStringLiteral("728"));
  compareWithModel(r->form, r->window);
}

void RoutesTest::accessibleToggleReachesTheModel_data() {
  QTest::addColumn<Toggle>("row");
  QTest::newRow("audio-rate-taken-off") << Toggle{{}, {}, "chkAudio"};
  QTest::newRow("greyed-audio-rate") << Toggle{"[Default]\nAudio=2\n", {}, "chkAudio"};
  QTest::newRow("best-standard-rate") << Toggle{{}, {"optAudio"}, "chkStandardAudio"};
  QTest::newRow("audio-mode") << Toggle{{}, {}, "optAudio"};
  QTest::newRow("video-mode") << Toggle{{}, {"optAudio"}, "optVideo"};
}

// A tool's toggle (and press, where offered) acts as a click does: the
// value the control shows is the model's, and so is the result.
void RoutesTest::accessibleToggleReachesTheModel() {
  QFETCH(Toggle, row);
  const QString clicked = resultOf(row.steps + QStringList{row.control}, row.stored);
  // A greyed box counts as ticked: its click changes the value, not the result.
  QVERIFY2(clicked != resultOf(row.steps, row.stored) || !row.stored.isEmpty(), qPrintable(clicked));

  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(r->get(row.control));
  QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
  QAccessibleActionInterface* const actions = accessible->actionInterface();
  const QString toggle = QAccessibleActionInterface::toggleAction();
  QVERIFY2(actions->actionNames().contains(toggle), qPrintable(actions->actionNames().join(u',')));
  actions->doAction(toggle);
  QCOMPARE(result(*r), clicked);
  if (!row.stored.isEmpty()) {
    // From grey a click ticks the box.
    QCOMPARE(r->model(idNamed(row.control)).value, std::int16_t{1});
  }
  compareWithModel(r->form, r->window);
}

void RoutesTest::keysAndPasteKeepToTheLimit_data() {
  QTest::addColumn<Keys>("row");
  const QKeyCombination home(Qt::Key_Home);
  const QKeyCombination end(Qt::Key_End);
  const QKeyCombination right(Qt::Key_Right);
  const QKeyCombination nine(Qt::Key_9);
  const QKeyCombination paste(Qt::ControlModifier, Qt::Key_V);
  const QKeyCombination all(Qt::ControlModifier, Qt::Key_A);
  const QKeyCombination back(Qt::Key_Backspace);
  const QKeyCombination eight(Qt::Key_8);
  QTest::newRow("full-box-typed-at-start") << Keys{{}, "txtSize", "12345", {}, {home, nine}, "12345", 0};
  QTest::newRow("full-box-typed-in-middle")
      << Keys{{}, "txtSize", "12345", {}, {home, right, right, nine}, "12345", 2};
  QTest::newRow("full-box-typed-at-end") << Keys{{}, "txtSize", "12345", {}, {end, nine}, "12345", 5};
  QTest::newRow("box-with-room") << Keys{{}, "txtLength", "1234", {}, {home, right, nine}, "19234", 2};
  QTest::newRow("paste-overflows-in-middle")
      << Keys{{}, "txtSize", "123", "6789", {home, right, paste}, "16723", 3};
  QTest::newRow("paste-overflows-whole-box")
      << Keys{{}, "txtLength", {}, "1234567", {all, paste}, "12345", 5};
  QTest::newRow("paste-that-fits") << Keys{{}, "txtLength", {}, "6789", {all, paste}, "6789", 4};
  QTest::newRow("longer-stored-text-shortened")
      << Keys{"[Default]\nLength=1234567\n", "txtLength", {}, {}, {end, back}, "123456", 6};
  QTest::newRow("longer-stored-text-not-lengthened")
      << Keys{"[Default]\nLength=1234567\n", "txtLength", {}, {}, {end, back, eight}, "123456", 6};
}

void RoutesTest::keysAndPasteKeepToTheLimit() {
  QFETCH(Keys, row);
  if (!row.stored.isEmpty()) {
    env().settings.writeDefaultsFile(row.stored);
  }
  const auto r = env().start();
  QVERIFY(r);
  QWidget* const box = r->get(row.box);
  if (row.before.isEmpty()) {
    click(box);
  } else {
    typeInto(box, row.before);
  }
  if (!row.clipboard.isEmpty()) {
    QApplication::clipboard()->setText(row.clipboard);
    QCOMPARE(QApplication::clipboard()->text(), row.clipboard);
  }
  for (const QKeyCombination key : row.keys) {
    QTest::keyClick(box, key.key(), key.keyboardModifiers());
  }
  QCOMPARE(qobject_cast<QLineEdit*>(box)->text(), row.shown);
  QCOMPARE(r->text(idNamed(row.box)), row.shown);
  QCOMPARE(qobject_cast<QLineEdit*>(box)->cursorPosition(), row.cursor);
  QTest::keyClick(box, Qt::Key_Return);
  compareWithModel(r->form, r->window);
}

void RoutesTest::undoReachesTheModel() {
  const auto r = env().start();
  QVERIFY(r);
  auto* const box = r->get<QLineEdit>(Id::txtLength);
  typeInto(box, QStringLiteral("60"));
  QCOMPARE(r->text(Id::txtLength), QStringLiteral("60"));
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(box->text() != QStringLiteral("60"));
  QCOMPARE(r->text(Id::txtLength), box->text());
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(r->text(Id::txtLength), box->text());
}

// Text dropped at the end of a box: taken where there is room, refused by a
// full box.
void RoutesTest::dropReachesTheModel() {
  const auto r = env().start();
  QVERIFY(r);
  auto* const length = r->get<QLineEdit>(Id::txtLength);
  auto* const size = r->get<QLineEdit>(Id::txtSize);
  typeInto(size, QStringLiteral("12345"));
  for (QLineEdit* const box : {length, size}) {
    QMimeData dropped;
    dropped.setText(QStringLiteral("5"));
    const QPointF end(box->width() - 3, box->height() / 2.0);
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
  }
  QCOMPARE(length->text(), QStringLiteral("1205"));
  QCOMPARE(r->text(Id::txtLength), QStringLiteral("1205"));
  QCOMPARE(size->text(), QStringLiteral("12345"));
  QCOMPARE(r->text(Id::txtSize), QStringLiteral("12345"));
}

TOVIK_TEST_MAIN(RoutesTest)
#include "routes_test.moc"
