// What a screen reader is told by the program as main puts it together: the
// pieces of text a box answers at every offset, edits made through the text
// interface, and the announcements of new results and problems.
#include "app/calculator.h"

#include "detailtexts.h"
#include "driving.h"
#include "qtcore/modeltext.h"
#include "qttesting.h"
#include "testmain.h"
#include "window/detailline.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using tovik::Id;
using tovik::app::Calculator;
using namespace tovik::testing;

namespace {

// The problems as a screen reader is told them, each without its blanks.
const QString sizeProblem = tovik::qText(problem(tovik::detail::invalidSize));
const QString lengthProblem = tovik::qText(problem(tovik::detail::invalidLength));
const QString audioProblem = tovik::qText(problem(tovik::detail::invalidAudio));

struct Piece {
  QString text;
  int start = 0;
  int end = 0;
  bool operator==(const Piece&) const = default;
};

struct Pieces {
  Id box;
  QString text;
  QAccessible::TextBoundaryType boundary;
  int offset;
  Piece before;
  Piece at;
  Piece after;
};

struct Announced {
  QStringList steps;
  Id focus; // the control that holds the focus after the steps
  QStringList said;
};

char* toString(const Piece& piece) {
  return QTest::toString(QStringLiteral("\"%1\" [%2, %3)").arg(piece.text).arg(piece.start).arg(piece.end));
}

// Ends the program when the calls of its lifetime have not returned within
// ten seconds: a query that loops would otherwise hold the test until CTest's
// timeout, without saying where.
class StallGuard {
public:
  explicit StallGuard(const char* what)
      : watcher_([this, what] {
          std::unique_lock lock(mutex_);
          if (!returned_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
            std::fprintf(stderr, "FAIL: %s did not return\n", what);
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
          }
        }) {}
  ~StallGuard() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    returned_.notify_one();
    watcher_.join();
  }
  StallGuard(const StallGuard&) = delete;
  StallGuard& operator=(const StallGuard&) = delete;

private:
  std::mutex mutex_;
  std::condition_variable returned_;
  bool done_ = false;
  std::thread watcher_;
};

// What objects of the accessible role of a notification said when they were
// shown, the way a screen reader hears an announcement, while it lives.
class Notifications : public QObject {
public:
  Notifications() { qApp->installEventFilter(this); }

  const QStringList& said() const { return said_; }
  void clear() { said_.clear(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      QAccessibleInterface* const shown = QAccessible::queryAccessibleInterface(watched);
      if (shown != nullptr && shown->role() == QAccessible::Notification) {
        said_ << shown->text(QAccessible::Name);
      }
    }
    return false;
  }

private:
  QStringList said_;
};

// The text field that a screen reader reads of a box or a combo box.
QLineEdit* fieldOf(QWidget& window, Id id) {
  QWidget* const box = control(window, id);
  if (auto* combo = qobject_cast<QComboBox*>(box)) {
    return combo->lineEdit();
  }
  return qobject_cast<QLineEdit*>(box);
}

QAccessibleTextInterface* textOf(QLineEdit* field) {
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(field);
  return accessible != nullptr ? accessible->textInterface() : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Pieces)
Q_DECLARE_METATYPE(Announced)

class SpeechTest : public QtTest {
  Q_OBJECT

protected:
  void setUp() override { notifications_.clear(); }

private slots:

  void boxAnswersEveryOffset_data();
  void boxAnswersEveryOffset();
  void boxGivesItsWholeText();
  void editsGoThroughTheBox_data();
  void editsGoThroughTheBox();
  void changesAreAnnounced_data();
  void changesAreAnnounced();
  void leavingIsAnsweredOnChange();
  void staleResultIsNotTold();
  void storedProblemIsToldOnce();
  void announcementsLeaveNothing();
  void listStepIsOneChange();
  void messageBoxesTellTheirKind();
  void nothingIsAnnouncedAtStart();

private:
  Notifications notifications_;
};

void SpeechTest::boxAnswersEveryOffset_data() {
  QTest::addColumn<Pieces>("row");
  const auto none = [](int at) { return Piece{{}, at, at}; };
  const Piece one{"1", 0, 1};
  const Piece two{"2", 1, 2};
  const Piece zero{"0", 2, 3};
  const Piece all{"120", 0, 3};
  constexpr auto character = QAccessible::CharBoundary;
  constexpr auto word = QAccessible::WordBoundary;
  constexpr auto line = QAccessible::LineBoundary;
  // Each character, and after the last none: the cursor stands there. Where
  // there is nothing before or after, an empty piece at the start or the end.
  QTest::newRow("char-0") << Pieces{Id::txtLength, "120", character, 0, none(0), one, two};
  QTest::newRow("char-1") << Pieces{Id::txtLength, "120", character, 1, one, two, zero};
  QTest::newRow("char-2") << Pieces{Id::txtLength, "120", character, 2, two, zero, none(3)};
  QTest::newRow("char-end") << Pieces{Id::txtLength, "120", character, 3, zero, none(3), none(3)};
  // One word wherever the cursor stands, the end included (where Qt's own
  // interface never returns).
  for (int offset = 0; offset <= 3; ++offset) {
    QTest::addRow("word-%d", offset) << Pieces{Id::txtLength, "120", word, offset, none(0), all, none(3)};
  }
  QTest::newRow("line-end") << Pieces{Id::txtLength, "120", line, 3, none(0), all, none(3)};
  QTest::newRow("empty-char") << Pieces{Id::txtLength, "", character, 0, none(0), none(0), none(0)};
  QTest::newRow("empty-word") << Pieces{Id::txtLength, "", word, 0, none(0), none(0), none(0)};
  QTest::newRow("empty-line") << Pieces{Id::txtLength, "", line, 0, none(0), none(0), none(0)};
  // Two words, each with the blank after it.
  QTest::newRow("words-end") << Pieces{Id::txtSize, "12 34", word, 5, {"12 ", 0, 3}, {"34", 3, 5}, none(5)};
  QTest::newRow("words-blank") << Pieces{Id::txtSize, "12 34", word, 2, none(0), {"12 ", 0, 3}, {"34", 3, 5}};
  QTest::newRow("combo-word-end") << Pieces{Id::cboAudio, "64", word, 2, none(0), {"64", 0, 2}, none(2)};
}

void SpeechTest::boxAnswersEveryOffset() {
  QFETCH(Pieces, row);
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  QLineEdit* const field = fieldOf(calculator.window(), row.box);
  typeInto(control(calculator.window(), row.box), row.text);
  QCOMPARE(field->text(), row.text);
  QAccessibleTextInterface* const text = textOf(field);
  QVERIFY(text != nullptr);

  const StallGuard guard("a question about a piece of text");
  Piece before;
  Piece at;
  Piece after;
  before.text = text->textBeforeOffset(row.offset, row.boundary, &before.start, &before.end);
  at.text = text->textAtOffset(row.offset, row.boundary, &at.start, &at.end);
  after.text = text->textAfterOffset(row.offset, row.boundary, &after.start, &after.end);
  QCOMPARE(before, row.before);
  QCOMPARE(at, row.at);
  QCOMPARE(after, row.after);
}

// The whole number, its last digit too, however it is asked for.
void SpeechTest::boxGivesItsWholeText() {
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  for (const Id id : {Id::txtLength, Id::cboAudio}) {
    QLineEdit* const field = fieldOf(calculator.window(), id);
    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible != nullptr && accessible->textInterface() != nullptr);
    QAccessibleTextInterface* const text = accessible->textInterface();
    const QString whole = field->text();
    QVERIFY(!whole.isEmpty());
    QCOMPARE(accessible->text(QAccessible::Value), whole);
    QCOMPARE(text->characterCount(), whole.size());
    QCOMPARE(text->text(0, text->characterCount()), whole);
    QCOMPARE(text->text(0, -1), whole);
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(0, QAccessible::NoBoundary, &start, &end), whole);
    QCOMPARE(end, whole.size());
  }
}

void SpeechTest::editsGoThroughTheBox_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("shown");
  QTest::newRow("insert") << "insert"
                          << "1205";
  QTest::newRow("delete") << "delete"
                          << "12";
  QTest::newRow("replace") << "replace"
                           << "60";
  QTest::newRow("set") << "set"
                       << "90";
}

// An edit by assistive technology is the box's own edit, which the box tells
// of as it does of a person's keys.
void SpeechTest::editsGoThroughTheBox() {
  QFETCH(QString, edit);
  QFETCH(QString, shown);
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  QLineEdit* const field = fieldOf(calculator.window(), Id::txtLength);
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(field);
  QVERIFY(accessible != nullptr && accessible->editableTextInterface() != nullptr);
  QAccessibleEditableTextInterface* const editable = accessible->editableTextInterface();
  const QSignalSpy changed(field, &QLineEdit::textChanged);
  if (edit == QStringLiteral("insert")) {
    editable->insertText(3, QStringLiteral("5"));
  } else if (edit == QStringLiteral("delete")) {
    editable->deleteText(2, 3);
  } else if (edit == QStringLiteral("replace")) {
    editable->replaceText(0, 3, QStringLiteral("60"));
  } else {
    accessible->setText(QAccessible::Value, QStringLiteral("90"));
  }
  QCOMPARE(field->text(), shown);
  QVERIFY(!changed.isEmpty());
  QCOMPARE(changed.last().first().toString(), shown);
}

void SpeechTest::changesAreAnnounced_data() {
  QTest::addColumn<Announced>("row");
  QTest::newRow("new-result") << Announced{
      {"txtLength=60"}, Id::txtLength, {"Average Video Bit Rate 1392 KBits/s"}};
  QTest::newRow("bad-value") << Announced{{"txtLength=0"}, Id::txtLength, {lengthProblem}};
  QTest::newRow("mode-switch") << Announced{
      {"optVideo:Right"}, Id::optAudio, {"Best Audio Bit Rate 96 KBits/s"}};
  QTest::newRow("shortfall") << Announced{
      {"txtSize=1"},
      Id::txtSize,
      {"Average Video Bit Rate -63 KBits/s. " + tovik::qText(tovik::detail::shortfallVideo)}};
  QTest::newRow("problem-then-result") << Announced{
      {"txtLength=0", "txtLength=60"}, Id::txtLength, {lengthProblem, "Average Video Bit Rate 1392 KBits/s"}};
  QTest::newRow("problem-mended") << Announced{
      {"txtLength=0", "txtLength=120"}, Id::txtLength, {lengthProblem, "Average Video Bit Rate 664 KBits/s"}};
  // Enter is answered, also when nothing changed.
  QTest::newRow("same-value") << Announced{
      {"txtLength=120"}, Id::txtLength, {"Average Video Bit Rate 664 KBits/s"}};
  QTest::newRow("same-problem") << Announced{
      {"txtLength=0", "txtLength=0"}, Id::txtLength, {lengthProblem, lengthProblem}};
  QTest::newRow("problem-stands-typed")
      << Announced{{"txtLength=0", "txtLength=abc"}, Id::txtLength, {lengthProblem, lengthProblem}};
  // Leaving the length box for the size box tells nothing new; Enter there
  // tells the problem that stands.
  QTest::newRow("problem-stands-elsewhere")
      << Announced{{"txtLength=0", "txtSize=800"}, Id::txtSize, {lengthProblem, lengthProblem}};
  // Each problem apart, as the detail line lists them.
  QTest::newRow("two-problems") << Announced{
      {"txtLength=0", "txtSize=0"}, Id::txtSize, {lengthProblem, sizeProblem + ". " + lengthProblem}};
  QTest::newRow("three-problems") << Announced{{"txtLength=0", "txtSize=0", "cboAudio=0"},
                                               Id::cboAudio,
                                               {lengthProblem, sizeProblem + ". " + lengthProblem,
                                                sizeProblem + ". " + lengthProblem + ". " + audioProblem}};
  // Restore defaults says what it did, and answers as Enter does.
  QTest::newRow("restored") << Announced{
      {"txtLength=60", "cmdRestore"},
      Id::cmdRestore,
      {"Average Video Bit Rate 1392 KBits/s", "Defaults restored. Average Video Bit Rate 664 KBits/s"}};
  QTest::newRow("already-restored") << Announced{
      {"cmdRestore"}, Id::cmdRestore, {"Defaults already in place. Average Video Bit Rate 664 KBits/s"}};
  QTest::newRow("restored-over-problem")
      << Announced{{"txtLength=0", "cmdRestore"},
                   Id::cmdRestore,
                   {lengthProblem, "Defaults restored. Average Video Bit Rate 664 KBits/s"}};
}

// Told once each action is done, with the focus where the last one left it.
void SpeechTest::changesAreAnnounced() {
  QFETCH(Announced, row);
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  for (const QString& step : row.steps) {
    perform(calculator.window(), {step});
    QCoreApplication::processEvents();
  }
  QCOMPARE(QApplication::focusWidget(), control(calculator.window(), row.focus));
  QCOMPARE(notifications_.said(), row.said);
}

// Typing is never answered; leaving a box only when what the window shows
// changed; Enter always.
void SpeechTest::leavingIsAnsweredOnChange() {
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  QWidget* const length = control(calculator.window(), Id::txtLength);
  typeInto(length, QStringLiteral("0"));
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), QStringList());
  QTest::keyClick(length, Qt::Key_Tab);
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), QStringList{lengthProblem});
  typeInto(length, QStringLiteral("00"));
  QTest::keyClick(length, Qt::Key_Tab);
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), QStringList{lengthProblem});
  // The keypad's Enter commits as Enter does, and is answered.
  click(length);
  QTest::keyClick(length, Qt::Key_Enter, Qt::KeypadModifier);
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), (QStringList{lengthProblem, lengthProblem}));
}

// Stored values so large that the rate leaves the double range keep the
// result box's last text beside the problem; the problem alone is heard.
void SpeechTest::staleResultIsNotTold() {
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  env().settings.writeDefaultsFile("[Default]\nSize=" + QByteArray(400, '9') + "\n");
  perform(calculator.window(), {QStringLiteral("cmdRestore")});
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), QStringList{"Defaults restored. " + sizeProblem});
}

// A problem in the stored values is told once, when the window is first
// active (and its focused box presented), never while it is being shown.
void SpeechTest::storedProblemIsToldOnce() {
  env().settings.writeDefaultsFile("[Default]\nLength=0\n");
  Calculator calculator;
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), QStringList());
  QVERIFY(showAndWait(calculator.window()));
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), QStringList{lengthProblem});

  QWidget other;
  QVERIFY(showAndWait(other));
  calculator.window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&calculator.window()));
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said(), QStringList{lengthProblem});
}

// A screen reader finds an announcement only when it is made: never among
// the window's objects, never with the focus.
void SpeechTest::announcementsLeaveNothing() {
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  perform(calculator.window(), {QStringLiteral("txtLength=60")});
  QCoreApplication::processEvents();
  QCOMPARE(notifications_.said().size(), 1);
  QCOMPARE(QApplication::focusWidget(), control(calculator.window(), Id::txtLength));

  QList<QAccessibleInterface*> objects{QAccessible::queryAccessibleInterface(&calculator.window())};
  while (!objects.isEmpty()) {
    QAccessibleInterface* const object = objects.takeLast();
    QVERIFY(object != nullptr);
    QVERIFY2(object->role() != QAccessible::Notification, qPrintable(object->text(QAccessible::Name)));
    for (int i = 0; i < object->childCount(); ++i) {
      objects << object->child(i);
    }
  }
}

// An arrow step in the audio rate's list changes its text once, and the
// combo box's own entry not at all: a new entry is a new name of the focused
// box, which a screen reader says again after the new text. The list still
// opens on the rate stepped to.
void SpeechTest::listStepIsOneChange() {
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  auto* const combo = control<QComboBox>(calculator.window(), Id::cboAudio);
  click(combo->lineEdit());
  const int entry = combo->currentIndex();
  const QSignalSpy written(combo->lineEdit(), &QLineEdit::textChanged);
  QTest::keyClick(combo, Qt::Key_Down);
  QCoreApplication::processEvents();
  QCOMPARE(combo->lineEdit()->text(), QStringLiteral("96"));
  QCOMPARE(written.size(), 1);
  QCOMPARE(combo->currentIndex(), entry);
  QCOMPARE(notifications_.said(), QStringList{"Average Video Bit Rate 632 KBits/s"});

  QTest::keyClick(combo, Qt::Key_F4);
  QVERIFY(combo->view()->isVisible());
  QCOMPARE(combo->view()->currentIndex().data().toString(), QStringLiteral("96"));
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  QCOMPARE(combo->lineEdit()->text(), QStringLiteral("96"));
}

// A message box tells a screen reader its kind, which its icon shows, with
// its text as it stands.
void SpeechTest::messageBoxesTellTheirKind() {
  struct Box {
    QString text;
    QString kind;
    QMessageBox::StandardButton answer;
  };
  const Box question{"Save the current values as default?", "Question", QMessageBox::Yes};
  const Box information{"Current values saved as default", "Information", QMessageBox::Ok};
  const Box warning{"Can't save to defaults with invalid values", "Warning", QMessageBox::Ok};
  QStringList told;
  for (const Box& box : {question, information, warning}) {
    env().guard.expect([box, &told](QWidget& dialog) {
      const auto* const shown = qobject_cast<QMessageBox*>(&dialog);
      auto* const icon = dialog.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
      if (shown != nullptr && icon != nullptr && shown->text() == box.text) {
        told << QAccessible::queryAccessibleInterface(icon)->text(QAccessible::Name);
      }
      // The box's name says it too, its visible title not.
      const QString name = QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name);
      QVERIFY2(name.contains(dialog.windowTitle()) && name.contains(box.kind), qPrintable(name));
      QVERIFY2(!dialog.windowTitle().contains(box.kind), qPrintable(dialog.windowTitle()));
      press(dialog, box.answer);
    });
  }
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  perform(calculator.window(),
          {QStringLiteral("cmdDefault"), QStringLiteral("txtLength=0"), QStringLiteral("cmdDefault")});
  QCOMPARE(told, (QStringList{question.kind, information.kind, warning.kind}));
}

void SpeechTest::nothingIsAnnouncedAtStart() {
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  QCoreApplication::processEvents();
  QVERIFY2(notifications_.said().isEmpty(), qPrintable(notifications_.said().join(u'|')));
}

TOVIK_TEST_MAIN(SpeechTest)
#include "speech_test.moc"
