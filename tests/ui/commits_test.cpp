// Inputs committed through the real widgets: Enter, Tab or a click elsewhere
// commits what was typed, a button click checks the box left first, a message
// box leaves the focused box as it was, and the audio rate is picked, typed
// or stepped from the text shown.
#include "detailtexts.h"
#include "driving.h"
#include "testmain.h"
#include "viewtesting.h"
#include "window/detailline.h"

#include "defaults/userstore.h"
#include "platform/qt/qtmessageboxes.h"
#include "product/product.h"
#include "window/storedinputs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QModelIndex>
#include <QWheelEvent>

#include <string>
#include <vector>

using namespace tovik;
using namespace tovik::testing;

namespace {

enum class Commit { TypedOnly, Tab, Enter, KeypadEnter, ClickElsewhere };

struct LengthCommit {
  bool afterInvalid; // 0 in the length, committed with Enter, first
  QString typed;
  Commit commit;
  QString shown;
  QString result;
  QString detail;
};

struct SaveCheck {
  QStringList steps;
  QString typed; // into the length, not committed
  std::vector<MessageBoxes::Answer> answers;
  QStringList shown;
  QString stored;
};

// One notch of the mouse wheel over the box, away from the person (up) or
// towards them (down).
void turnWheel(QComboBox& combo, bool up) {
  const QPointF centre = QRectF(combo.rect()).center();
  QWheelEvent wheel(centre, combo.mapToGlobal(centre), {}, {0, up ? 120 : -120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&combo, &wheel);
}

// The entries the list has selected, which a screen reader reads as the
// box's value: the one its text names, or none for a rate not listed.
QStringList selectedEntries(const QComboBox& combo) {
  QStringList entries;
  for (const QModelIndex& index : combo.view()->selectionModel()->selectedIndexes()) {
    entries << index.data().toString();
  }
  return entries;
}

QStringList namedEntries(const QComboBox& combo) {
  return combo.findText(combo.currentText()) >= 0 ? QStringList{combo.currentText()} : QStringList();
}

struct AudioRate {
  int pick; // an entry of the list, or -1 to type
  QString typed;
  int key; // pressed after typing, or 0
  QString text;
  QString result;
  QString detail;
};

} // namespace

Q_DECLARE_METATYPE(LengthCommit)
Q_DECLARE_METATYPE(SaveCheck)
Q_DECLARE_METATYPE(AudioRate)

class CommitTest : public ViewTest {
  Q_OBJECT

private slots:
  void inputsCommitOnEnterOrLeaving_data();
  void inputsCommitOnEnterOrLeaving();
  void buttonClickChecksTheBoxLeftFirst_data();
  void buttonClickChecksTheBoxLeftFirst();
  void messageBoxLeavesTheFocusedBoxUnchecked();
  void audioRatePickedOrTyped_data();
  void audioRatePickedOrTyped();
  void listStepsFromTheShownText_data();
  void listStepsFromTheShownText();
};

void CommitTest::inputsCommitOnEnterOrLeaving_data() {
  QTest::addColumn<LengthCommit>("row");
  const QString invalid = qText(detail::invalidLength);
  QTest::newRow("0-tab") << LengthCommit{false, "0", Commit::Tab, "0", "664", invalid};
  QTest::newRow("0-click-elsewhere") << LengthCommit{false, "0", Commit::ClickElsewhere, "0", "664", invalid};
  QTest::newRow("0-typed-only") << LengthCommit{false, "0", Commit::TypedOnly, "0", "664", ""};
  QTest::newRow("60-enter-after-0") << LengthCommit{true, "60", Commit::Enter, "60", "1392", ""};
  QTest::newRow("60-keypad-enter-after-0") << LengthCommit{true, "60", Commit::KeypadEnter, "60", "1392", ""};
  QTest::newRow("60-tab-after-0") << LengthCommit{true, "60", Commit::Tab, "60", "1392", ""};
  QTest::newRow("60-typed-only-after-0") << LengthCommit{true, "60", Commit::TypedOnly, "60", "664", invalid};
  // Five characters at most are typed; Enter commits the five.
  QTest::newRow("600000-enter") << LengthCommit{false,   "600000", Commit::Enter,
                                                "60000", "-63",    qText(detail::shortfallVideo)};
}

void CommitTest::inputsCommitOnEnterOrLeaving() {
  QFETCH(LengthCommit, row);
  const auto r = env().start();
  QVERIFY(r);
  if (row.afterInvalid) {
    perform(r->window, {QStringLiteral("txtLength=0")});
    QVERIFY(r->get(Id::imgWarn)->isVisible());
  }
  auto* const length = r->get<QLineEdit>(Id::txtLength);
  typeInto(length, row.typed);
  switch (row.commit) {
  case Commit::Tab:
    QTest::keyClick(length, Qt::Key_Tab);
    break;
  case Commit::Enter:
    QTest::keyClick(length, Qt::Key_Return);
    break;
  case Commit::KeypadEnter:
    QTest::keyClick(length, Qt::Key_Enter, Qt::KeypadModifier);
    break;
  case Commit::ClickElsewhere:
    click(r->get(Id::txtSize));
    break;
  case Commit::TypedOnly:
    break;
  }
  QCOMPARE(length->text(), row.shown);
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), row.result);
  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), row.detail);
  QCOMPARE(r->get(Id::imgWarn)->isVisible(), !row.detail.isEmpty());
  QCOMPARE(r->get(Id::imgWarn2)->isVisible(), !row.detail.isEmpty());
}

void CommitTest::buttonClickChecksTheBoxLeftFirst_data() {
  QTest::addColumn<SaveCheck>("row");
  using A = MessageBoxes::Answer;
  QTest::newRow("0-typed-save") << SaveCheck{
      {}, "0", {A::Ok}, {"Can't save to defaults with invalid values"}, ""};
  QTest::newRow("90-typed-over-0-save")
      << SaveCheck{{"txtLength=0"},
                   "90",
                   {A::Yes, A::Ok},
                   {"Save the current values as default?", "Current values saved as default"},
                   "90"};
}

void CommitTest::buttonClickChecksTheBoxLeftFirst() {
  QFETCH(SaveCheck, row);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  typeInto(r->get(Id::txtLength), row.typed);
  env().boxes.answers.assign(row.answers.begin(), row.answers.end());
  click(r->get(Id::cmdDefault));

  QStringList texts;
  for (const FakeBoxes::Shown& box : env().boxes.shown) {
    texts << qText(box.text);
  }
  QCOMPARE(texts, row.shown);
  const SettingsStore::Section stored = defaults::makeUserStore()->readSection(stored::section);
  QCOMPARE(qText(stored.contains("Length") ? stored.at("Length") : std::string()), row.stored);
}

void CommitTest::messageBoxLeavesTheFocusedBoxUnchecked() {
  // A box over the window takes the focus without the window's controls
  // losing it: the length typed stays uncommitted until Enter.
  QtMessageBoxes boxes(qText(product::title));
  env().launcher.works = false;
  const auto r = env().start(&boxes);
  QVERIFY(r);
  typeInto(r->get(Id::txtLength), QStringLiteral("0"));
  QString said;
  env().guard.expect([&said](QWidget& dialog) {
    said = static_cast<QMessageBox&>(dialog).text();
    press(dialog, QMessageBox::Ok);
  });
  click(r->get(Id::lblWebSite));
  QVERIFY(said.contains(QStringLiteral("https://tovikbit.example/index.html")));
  QCOMPARE(env().launcher.opened, std::vector<std::string>{"https://tovikbit.example/index.html"});

  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), QString());
  QCOMPARE(r->form.user().focused(), Id::txtLength);
  QTest::keyClick(r->get(Id::txtLength), Qt::Key_Return);
  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), qText(detail::invalidLength));
}

void CommitTest::audioRatePickedOrTyped_data() {
  QTest::addColumn<AudioRate>("row");
  const int enter = Qt::Key_Return;
  QTest::newRow("128-picked") << AudioRate{4, "", 0, "128", "600", ""};
  // The arrow keys pick the entry after the one the text names.
  QTest::newRow("down-arrow") << AudioRate{-1, QString(), Qt::Key_Down, "96", "632", ""};
  QTest::newRow("128-typed") << AudioRate{-1, "128", 0, "128", "664", ""};
  QTest::newRow("1-enter") << AudioRate{-1, "1", enter, "1", "727", ""};
  QTest::newRow("128-tab") << AudioRate{-1, "128", Qt::Key_Tab, "128", "664", ""};
  QTest::newRow("128-enter") << AudioRate{-1, "128", enter, "128", "600", ""};
  QTest::newRow("128-keypad-enter") << AudioRate{-1, "128", Qt::Key_Enter, "128", "600", ""};
  QTest::newRow("99999-enter") << AudioRate{-1,     "99999", enter,
                                            "9999", "-9271", qText(detail::shortfallVideo)};
  QTest::newRow("abc-enter") << AudioRate{-1, "abc", enter, "0", "664", qText(detail::invalidAudio)};
}

void CommitTest::audioRatePickedOrTyped() {
  QFETCH(AudioRate, row);
  const auto r = env().start();
  QVERIFY(r);
  auto* const combo = r->get<QComboBox>(Id::cboAudio);
  QCOMPARE(selectedEntries(*combo), QStringList{"64"});
  if (row.pick >= 0) {
    click(combo->lineEdit());
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* const list = combo->view();
    QVERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row.pick; ++i) {
      QTest::keyClick(list, Qt::Key_Down);
    }
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
  } else {
    if (row.typed.isNull()) {
      click(combo->lineEdit());
    } else {
      typeInto(combo, row.typed);
    }
    if (row.key != 0) {
      QTest::keyClick(combo, static_cast<Qt::Key>(row.key));
    }
  }
  QCOMPARE(combo->currentText(), row.text);
  QCOMPARE(selectedEntries(*combo), namedEntries(*combo));
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), row.result);
  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), row.detail);
  // The list is the model's; nothing typed joins it.
  QCOMPARE(combo->count(), 10);
  compareWithModel(r->form, r->window);
}

// The box's list holds 56 64 96 112 128 160 192 224 256 320. Each row first
// commits 256, so that the box's own current entry is 256, then commits or
// only types another text and steps.
void CommitTest::listStepsFromTheShownText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("enter");
  QTest::addColumn<int>("step"); // a key, or 0 for the wheel turned down, 1 up
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("result"); // 640 MB over 120 minutes less the rate
  const int wheelDown = 0;
  const int wheelUp = 1;
  // The nearest entry above or below a value between entries.
  QTest::newRow("down-after-1") << "1" << true << int{Qt::Key_Down} << "56"
                                << "672";
  QTest::newRow("up-after-300") << "300" << true << int{Qt::Key_Up} << "256"
                                << "472";
  // The entry before the one the text names.
  QTest::newRow("up-after-64") << "64" << true << int{Qt::Key_Up} << "56"
                               << "672";
  QTest::newRow("down-after-100-typed-only") << "100" << false << int{Qt::Key_Down} << "112"
                                             << "616";
  QTest::newRow("page-down-after-1") << "1" << true << int{Qt::Key_PageDown} << "56"
                                     << "672";
  QTest::newRow("page-up-after-300") << "300" << true << int{Qt::Key_PageUp} << "256"
                                     << "472";
  // Nothing below 1, so nothing is picked.
  QTest::newRow("up-after-1") << "1" << true << int{Qt::Key_Up} << "1"
                              << "727";
  QTest::newRow("wheel-down-after-1") << "1" << true << wheelDown << "56"
                                      << "672";
  QTest::newRow("wheel-up-after-300") << "300" << true << wheelUp << "256"
                                      << "472";
}

void CommitTest::listStepsFromTheShownText() {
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
  QCOMPARE(selectedEntries(*combo), namedEntries(*combo));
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
  QCOMPARE(selectedEntries(*combo), namedEntries(*combo));
  // A step is a pick, which commits the rate: the result is for what is shown.
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), result);
  QCOMPARE(combo->count(), 10);
  QCOMPARE(env().boxes.shown.size(), std::size_t{0});
}

TOVIK_TEST_MAIN(CommitTest)
#include "commits_test.moc"
