// The calculator window through its real widgets, driven with keys and clicks
// as a person gives them, on the offscreen platform. The model behind it is
// the real one; the settings are Qt's, in a temporary folder; the message
// boxes and the launcher are recording fakes unless a test needs real ones.
#include "ui/mainwindow.h"

#include "platform/qt/qtmessageboxes.h"
#include "platform/qt/qtsettingsstore.h"
#include "qttesting.h"
#include "ui/legibility.h"
#include "window/frmmain.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace tovik;
using tovik::testing::FakeBoxes;
using tovik::testing::FakeLauncher;
using tovik::testing::ModalGuard;
using tovik::testing::TemporarySettings;

namespace {

// Builds the QString from the view's pointer and explicit size, so the view need not end in a null
// byte; the bytes are read as UTF-8.
QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Searches the controls table by name, one row after another. qFatal ends the run on a name that
// no row has, so a misspelt step in a data table stops everything rather than acting on some other
// control.
Id idNamed(const QString& name) {
  for (const ControlRow& row : controls) {
    if (qText(row.name) == name) {
      return row.id;
    }
  }
  qFatal("no control is named %s", qPrintable(name));
}

// The calculator, loaded and shown on the real widgets.
struct Running {
  // form is declared before window, so it is built first and outlives the window. Form_Load runs
  // before show, so the window first appears with the loaded model.
  Running(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher)
      : form(store, boxes, launcher), window(form) {
    form.Form_Load();
    window.show();
  }

  // qobject_cast yields nullptr when the widget is not a W, which lets the tests check a control's
  // type.
  template <class W = QWidget> W* get(Id id) const { return qobject_cast<W*>(window.widget(id)); }
  template <class W = QWidget> W* get(const QString& name) const { return get<W>(idNamed(name)); }
  // Reads the model's text for the control, not the widget's text.
  QString text(Id id) const { return qText(form.model()[id].text); }

  // The control that holds the keyboard focus (a combo box for its text field).
  QString focused() const {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != &window; w = w->parentWidget()) {
      for (const ControlRow& row : controls) {
        if (get(row.id) == w) {
          return qText(row.name);
        }
      }
    }
    return QStringLiteral("<none>");
  }

  frmMain form;
  ui::MainWindow window;
};

// --- What a person does ---

void click(const Running& r, Id id) {
  QTest::mouseClick(r.get(id), Qt::LeftButton);
}

// Clicks into a box, selects what it holds and types over it.
void typeInto(const Running& r, Id box, const QString& text) {
  // For a combo box the click goes to its line edit, while the keys still go to the target. Ctrl+A
  // and then Delete clear what was there, so the typed text replaces it instead of being inserted.
  QWidget* const target = r.get(box);
  auto* const combo = qobject_cast<QComboBox*>(target);
  QTest::mouseClick(combo != nullptr ? combo->lineEdit() : target, Qt::LeftButton);
  QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(target, Qt::Key_Delete);
  QTest::keyClicks(target, text);
}

// Steps of a table: "txtSize=10" types 10 into txtSize and presses Enter,
// "optAudio" clicks optAudio, "optVideo:Right" clicks optVideo and presses
// the right arrow key on it.
void perform(const Running& r, const QStringList& steps) {
  // Each step is checked for '=' first, so a typed value may itself contain a colon. Pressing
  // Return after typing commits the value.
  for (const QString& step : steps) {
    if (const qsizetype equals = step.indexOf(u'='); equals >= 0) {
      const Id box = idNamed(step.left(equals));
      typeInto(r, box, step.mid(equals + 1));
      QTest::keyClick(r.get(box), Qt::Key_Return);
    } else if (const qsizetype colon = step.indexOf(u':'); colon >= 0) {
      const Id id = idNamed(step.left(colon));
      click(r, id);
      // Any suffix other than "Right" presses Left.
      QTest::keyClick(r.get(id),
                      step.mid(colon + 1) == QStringLiteral("Right") ? Qt::Key_Right : Qt::Key_Left);
    } else {
      click(r, idNamed(step));
    }
  }
}

// What a widget shows as its control's text or caption.
QString shownText(const ui::MainWindow& window, const ControlRow& row) {
  // The casts rely on each row's kind matching its widget's class. Picture rows have no text and
  // give an empty string.
  QWidget* const w = window.widget(row.id);
  switch (row.kind) {
  case Kind::Form:
    return w->windowTitle();
  case Kind::Frame:
    return static_cast<QGroupBox*>(w)->title();
  case Kind::OptionButton:
  case Kind::CheckBox:
  case Kind::PushButton:
    return static_cast<QAbstractButton*>(w)->text();
  case Kind::Label:
    return static_cast<QLabel*>(w)->text();
  case Kind::TextBox:
    return static_cast<QLineEdit*>(w)->text();
  case Kind::ComboBox:
    return static_cast<QComboBox*>(w)->currentText();
  case Kind::Picture:
    break;
  }
  return {};
}

// Every widget shows what the model holds for its control.
void compareWithModel(const frmMain& form, const ui::MainWindow& window) {
  // Text is compared for every row, including the form's title; the checks after it skip the form.
  for (const ControlRow& row : controls) {
    const Control& c = form.model()[row.id];
    QWidget* const w = window.widget(row.id);
    const QString name = qText(row.name);
    QVERIFY2(shownText(window, row) == qText(c.text), qPrintable(name + QStringLiteral(": text")));
    if (row.kind == Kind::Form) {
      continue;
    }
    // isHidden reports an explicit hide whether or not the window is shown, so this check also
    // holds for a window that was never shown.
    QVERIFY2(!w->isHidden() == c.visible, qPrintable(name + QStringLiteral(": visible")));
    const bool enabled =
        row.kind == Kind::TextBox ? !static_cast<QLineEdit*>(w)->isReadOnly() : w->isEnabled();
    QVERIFY2(enabled == c.enabled, qPrintable(name + QStringLiteral(": enabled")));
    if (row.kind == Kind::CheckBox) {
      const Qt::CheckState expected =
          c.value == 0 ? Qt::Unchecked : (c.value == 1 ? Qt::Checked : Qt::PartiallyChecked);
      QVERIFY2(static_cast<QCheckBox*>(w)->checkState() == expected,
               qPrintable(name + QStringLiteral(": value")));
    }
    if (row.kind == Kind::OptionButton) {
      QVERIFY2(static_cast<QRadioButton*>(w)->isChecked() == (c.value != 0),
               qPrintable(name + QStringLiteral(": value")));
    }
    if (row.kind == Kind::ComboBox) {
      const auto* combo = static_cast<QComboBox*>(w);
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
      }
      QStringList list;
      for (const std::string& entry : c.list) {
        list << qText(entry);
      }
      // The combo box's items must match the model's list entry for entry, in the same order.
      QVERIFY2(items == list, qPrintable(name + QStringLiteral(": list")));
    }
  }
}

// What assistive technology finds holding the focus: followed down from the
// window to the innermost object that reports it (a combo box's text field).
QAccessibleInterface* focusedAccessible(QWidget& window) {
  // Stops when focusChild gives nothing or gives the object itself. It returns nullptr only when
  // the window has no accessible interface.
  QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&window);
  while (focused != nullptr) {
    QAccessibleInterface* const inner = focused->focusChild();
    if (inner == nullptr || inner == focused) {
      break;
    }
    focused = inner;
  }
  return focused;
}

// --- Measures of a picture of a widget ---

QColor mostCommonColour(const QImage& image) {
  // Ties go to whichever colour the hash visits first, an order the hash does not specify. An
  // empty image gives the QRgb 0.
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ++counts[image.pixel(x, y)];
    }
  }
  QRgb common = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      common = it.key();
    }
  }
  return QColor::fromRgb(common);
}

// The strongest contrast of a pixel inside `area` (but not inside `inner`)
// against `background`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background,
                         const QRect& inner = {}) {
  // Starts at 1, the ratio of a colour with itself, so an empty area gives 1. The default inner
  // rectangle is null and contains no pixel, so with it every pixel counts.
  double strongest = 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!inner.contains(x, y)) {
        strongest = std::max(strongest, ui::contrastRatio(QColor::fromRgb(image.pixel(x, y)), background));
      }
    }
  }
  return strongest;
}

// The pixels that stand out from `background`: the ink of a text.
QRect inkBounds(const QImage& image, const QRect& area, const QColor& background) {
  // A pixel counts as ink when it stands 2:1 or more against the background. Uniting one-pixel
  // rectangles gives their bounding box, or a null QRect when no pixel stands out.
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (ui::contrastRatio(QColor::fromRgb(image.pixel(x, y)), background) >= 2) {
        ink |= QRect(x, y, 1, 1);
      }
    }
  }
  return ink;
}

} // namespace

// init gives each test its own temporary settings, modal guard, settings store and fakes, and
// cleanup checks them and tears them down.
class MainWindowTest : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void mirrorsAModelLoadedBeforeIt();
  void tabOrder_data();
  void tabOrder();
  void arrowKeysSwitchTheMode_data();
  void arrowKeysSwitchTheMode();
  void returnPressesTheFocusedButton_data();
  void returnPressesTheFocusedButton();
  void inputsCommitOnEnterOrLeaving_data();
  void inputsCommitOnEnterOrLeaving();
  void buttonClickChecksTheBoxLeftFirst_data();
  void buttonClickChecksTheBoxLeftFirst();
  void messageBoxLeavesTheFocusedBoxUnchecked();
  void audioRatePickedOrTyped_data();
  void audioRatePickedOrTyped();
  void checkBoxesAndModeMirrored_data();
  void checkBoxesAndModeMirrored();
  void greyedAudioTicksOnClick();
  void handEditedStoreStartsCleanly_data();
  void handEditedStoreStartsCleanly();
  void captionsFit();
  void detailLineShowsAllOfItsText_data();
  void detailLineShowsAllOfItsText();
  void inputsNamedForAssistiveTechnology_data();
  void inputsNamedForAssistiveTechnology();
  void focusedControlSaysWhatItIs_data();
  void focusedControlSaysWhatItIs();
  void resultNeverMisread_data();
  void resultNeverMisread();
  void legibleOnDefaultAndDarkPalettes_data();
  void legibleOnDefaultAndDarkPalettes();

private:
  // Boxes passed in replace the recording fake; nullptr keeps the fake.
  std::unique_ptr<Running> start(MessageBoxes* boxes = nullptr);

  std::unique_ptr<TemporarySettings> settings_;
  // Checked in cleanup for any expectation it still holds unanswered.
  std::unique_ptr<ModalGuard> guard_;
  std::unique_ptr<QtSettingsStore> store_;
  // Holds the answers a test queues and records the boxes shown; init replaces it for each test.
  FakeBoxes boxes_;
  FakeLauncher launcher_;
};

// The temporary settings exist before the store is created, and cleanup resets them in the reverse
// order. Assigning fresh fakes clears any answers and records that a previous test left behind.
void MainWindowTest::init() {
  settings_ = std::make_unique<TemporarySettings>();
  guard_ = std::make_unique<ModalGuard>();
  store_ = std::make_unique<QtSettingsStore>(QStringLiteral("TovikBit"));
  boxes_ = FakeBoxes();
  launcher_ = FakeLauncher();
}

void MainWindowTest::cleanup() {
  // The test fails when the fake counted any unexpected box, or when the guard still has
  // expectations left unanswered.
  QCOMPARE(boxes_.unexpected, 0);
  QCOMPARE(guard_->unanswered(), std::size_t{0});
  store_.reset();
  guard_.reset();
  settings_.reset();
}

// The window has to be active for key clicks on QApplication::focusWidget to reach it. When it
// never becomes active this returns nullptr, and every caller's QVERIFY(r) fails.
std::unique_ptr<Running> MainWindowTest::start(MessageBoxes* boxes) {
  auto running = std::make_unique<Running>(*store_, boxes != nullptr ? *boxes : boxes_, launcher_);
  if (!QTest::qWaitForWindowActive(&running->window)) {
    return nullptr;
  }
  return running;
}

// The model is loaded and switched to audio mode before the window exists, so the window must take
// its whole state from the form when it is constructed. The window is never shown, which
// compareWithModel allows because it uses isHidden.
void MainWindowTest::mirrorsAModelLoadedBeforeIt() {
  settings_->writeDefaultsFile("[Default]\nAudio=0\nAudioBit=128\n");
  frmMain form(*store_, boxes_, launcher_);
  form.Form_Load();
  form.user().click(Id::optAudio);
  const ui::MainWindow window(form);
  compareWithModel(form, window);
  // The AudioBit=128 from the defaults file reaches the combo box's text.
  QCOMPARE(shownText(window, rowOf(Id::cboAudio)), QStringLiteral("128"));
}

void MainWindowTest::tabOrder_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("video mode") << QStringList{}
                              << QStringList{"txtSize",    "chkAudio",   "cboAudio", "optVideo",
                                             "cmdDefault", "cmdRestore", "txtLength"};
  QTest::newRow("audio mode") << QStringList{"optAudio"}
                              << QStringList{"txtSize",    "txtVideoSize", "optAudio", "chkStandardAudio",
                                             "cmdDefault", "cmdRestore",   "txtLength"};
  // Unticking chkAudio drops cboAudio from the order.
  QTest::newRow("audio rate unticked")
      << QStringList{"chkAudio"}
      << QStringList{"txtSize", "chkAudio", "optVideo", "cmdDefault", "cmdRestore", "txtLength"};
}

void MainWindowTest::tabOrder() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, order);
  const auto r = start();
  QVERIFY(r);
  QCOMPARE(r->focused(), QStringLiteral("txtLength"));
  perform(*r, steps);
  // Clicking txtLength gives both loops the same start, whatever the steps left focused.
  click(*r, Id::txtLength);

  // Backwards first: the option group entered from behind stops on the
  // selected button too, and leaves the forward order as it was.
  QStringList backward;
  for (qsizetype i = 0; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    backward << r->focused();
  }
  // For the video row the expected backward list is cmdRestore, cmdDefault, optVideo, cboAudio,
  // chkAudio, txtSize and then txtLength: the order without its last entry, reversed, and closed
  // by the start.
  QStringList reversed(order.rbegin() + 1, order.rend());
  reversed << QStringLiteral("txtLength");
  QCOMPARE(backward, reversed);

  QStringList forward;
  for (qsizetype i = 0; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    forward << r->focused();
  }
  QCOMPARE(forward, order);
}

void MainWindowTest::arrowKeysSwitchTheMode_data() {
  QTest::addColumn<QStringList>("steps");
  // Keys and modifiers are stored as int and cast back to Qt types where they are pressed.
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("result");
  const QStringList audioMode{"optAudio"};
  QTest::newRow("right from video") << QStringList{} << int{Qt::Key_Right} << "optAudio"
                                    << "Best Audio Bit Rate"
                                    << "96";
  QTest::newRow("left from video, all round") << QStringList{} << int{Qt::Key_Left} << "optAudio"
                                              << "Best Audio Bit Rate"
                                              << "96";
  QTest::newRow("up from audio") << audioMode << int{Qt::Key_Up} << "optVideo"
                                 << "Average Video Bit Rate"
                                 << "664";
  QTest::newRow("down from audio, all round") << audioMode << int{Qt::Key_Down} << "optVideo"
                                              << "Average Video Bit Rate"
                                              << "664";
}

// The option group reached backwards with the keyboard, an arrow key selects
// the other button, which shows its mode, and stays the group's stop.
void MainWindowTest::arrowKeysSwitchTheMode() {
  QFETCH(QStringList, steps);
  QFETCH(int, key);
  QFETCH(QString, selected);
  QFETCH(QString, caption);
  QFETCH(QString, result);
  const auto r = start();
  QVERIFY(r);
  perform(*r, steps);
  click(*r, Id::txtLength);
  // At most six Shift+Tabs are pressed. If no option button is reached, the loop ends and the
  // QVERIFY2 below fails, naming what holds the focus.
  for (int i = 0; i < 6 && !r->focused().startsWith(QStringLiteral("opt")); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  }
  const QString before = r->focused();
  QVERIFY2(r->get<QRadioButton>(before) != nullptr && r->get<QRadioButton>(before)->isChecked(),
           qPrintable(before));

  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
  QCOMPARE(r->focused(), selected);
  // A value of 1 in the model marks the selected option.
  QCOMPARE(r->form.model()[idNamed(selected)].value, 1);
  QCOMPARE(r->get<QLabel>(Id::lblOutput)->text(), caption);
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), result);
  compareWithModel(r->form, r->window);

  // Tab out and Shift+Tab back, and Shift+Tab out and Tab back, must both land on the newly
  // selected button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(r->focused(), selected);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(r->focused(), selected);
}

void MainWindowTest::returnPressesTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  const int none = Qt::NoModifier;
  const int keypad = Qt::KeypadModifier;
  QTest::newRow("Return on Save") << "cmdDefault" << int{Qt::Key_Return} << none;
  QTest::newRow("keypad Enter on Save") << "cmdDefault" << int{Qt::Key_Enter} << keypad;
  QTest::newRow("Return on Restore") << "cmdRestore" << int{Qt::Key_Return} << none;
  QTest::newRow("keypad Enter on Restore") << "cmdRestore" << int{Qt::Key_Enter} << keypad;
}

// The key presses the button once, as Space does: Save asks its question,
// Restore puts the stored length back.
void MainWindowTest::returnPressesTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  const auto r = start();
  QVERIFY(r);
  perform(*r, {QStringLiteral("txtLength=30")});
  // txtSize comes first in the Tab order, so the loop also stops there when the button is never
  // reached, and the comparison below then fails instead of cycling.
  while (r->focused() != button && r->focused() != QStringLiteral("txtSize")) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  }
  QCOMPARE(r->focused(), button);
  // Save's question is answered No, so nothing is stored. Restore shows no box, and its branch
  // drops this answer.
  boxes_.answers.push_back(MessageBoxes::Answer::No);
  QSignalSpy clicked(r->get<QPushButton>(button), &QAbstractButton::clicked);

  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                  static_cast<Qt::KeyboardModifiers>(modifiers));
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(r->focused(), button);
  // Save keeps the typed 30, while Restore brings the length back to 120.
  if (button == QStringLiteral("cmdDefault")) {
    QCOMPARE(boxes_.shown.size(), std::size_t{1});
    QCOMPARE(qText(boxes_.shown.front().text), QStringLiteral("Save the current values as default?"));
    QCOMPARE(r->get<QLineEdit>(Id::txtLength)->text(), QStringLiteral("30"));
  } else {
    boxes_.answers.clear();
    QCOMPARE(r->get<QLineEdit>(Id::txtLength)->text(), QStringLiteral("120"));
  }
}

namespace {
// How typing into txtLength ends. TypedOnly ends nothing, which leaves the text uncommitted.
enum Commit { TypedOnly, Tab, Enter, KeypadEnter, ClickElsewhere };
}

// With afterInvalid, a 0 is committed first so that the warning shows. The rows show that only
// Enter, keypad Enter, Tab or a click elsewhere commits. While the text is uncommitted, the result
// stays 664 and the detail line keeps its earlier state.
void MainWindowTest::inputsCommitOnEnterOrLeaving_data() {
  QTest::addColumn<bool>("afterInvalid"); // 0 in the length, committed with Enter, first
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("commit");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("detail");
  QTest::newRow("0, Tab") << false << "0" << int{Tab} << "0"
                          << "664"
                          << " Invalid length of video ";
  QTest::newRow("0, a click in another box") << false << "0" << int{ClickElsewhere} << "0"
                                             << "664"
                                             << " Invalid length of video ";
  QTest::newRow("0, typed only") << false << "0" << int{TypedOnly} << "0"
                                 << "664"
                                 << "";
  QTest::newRow("60, Enter, after an invalid 0") << true << "60" << int{Enter} << "60"
                                                 << "1392"
                                                 << "";
  QTest::newRow("60, keypad Enter, after an invalid 0") << true << "60" << int{KeypadEnter} << "60"
                                                        << "1392"
                                                        << "";
  QTest::newRow("60, Tab, after an invalid 0") << true << "60" << int{Tab} << "60"
                                               << "1392"
                                               << "";
  QTest::newRow("60, typed only, after an invalid 0") << true << "60" << int{TypedOnly} << "60"
                                                      << "664"
                                                      << " Invalid length of video ";
  // Five characters at most are typed; Enter commits the five.
  QTest::newRow("600000, Enter") << false << "600000" << int{Enter} << "60000"
                                 << "-63"
                                 << "Video too long for file size (reduce audio bitrate?)";
}

void MainWindowTest::inputsCommitOnEnterOrLeaving() {
  QFETCH(bool, afterInvalid);
  QFETCH(QString, typed);
  QFETCH(int, commit);
  QFETCH(QString, shown);
  QFETCH(QString, result);
  QFETCH(QString, detail);
  const auto r = start();
  QVERIFY(r);
  // Confirms that the committed 0 showed its warning before the new value is typed.
  if (afterInvalid) {
    perform(*r, {QStringLiteral("txtLength=0")});
    QVERIFY(r->get(Id::imgWarn)->isVisible());
  }
  typeInto(*r, Id::txtLength, typed);
  auto* const length = r->get<QLineEdit>(Id::txtLength);
  switch (commit) {
  case Tab:
    QTest::keyClick(length, Qt::Key_Tab);
    break;
  case Enter:
    QTest::keyClick(length, Qt::Key_Return);
    break;
  case KeypadEnter:
    QTest::keyClick(length, Qt::Key_Enter, Qt::KeypadModifier);
    break;
  case ClickElsewhere:
    click(*r, Id::txtSize);
    break;
  default:
    break;
  }
  QCOMPARE(length->text(), shown);
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), result);
  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), detail);
  // Both warning signs show exactly when the detail line has text.
  QCOMPARE(r->get(Id::imgWarn)->isVisible(), !detail.isEmpty());
  QCOMPARE(r->get(Id::imgWarn2)->isVisible(), !detail.isEmpty());
}

// Answers are listed in the order the boxes are expected to ask. With a plain 0 typed, Save
// refuses with a single box and stores nothing, so the stored length reads back as "". When 90 is
// typed over a committed 0, the answers are Yes to the question and Ok to the confirmation, and 90
// is stored.
void MainWindowTest::buttonClickChecksTheBoxLeftFirst_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("typed"); // into the length, not committed
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QString>("stored");
  using A = MessageBoxes::Answer;
  QTest::newRow("0 typed, then Save") << QStringList{} << "0" << QList<int>{int(A::Ok)}
                                      << QStringList{"Can't save to defaults with invalid values"} << "";
  QTest::newRow("90 typed over an invalid 0, then Save")
      << QStringList{"txtLength=0"} << "90" << QList<int>{int(A::Yes), int(A::Ok)}
      << QStringList{"Save the current values as default?", "Current values saved as default"} << "90";
}

void MainWindowTest::buttonClickChecksTheBoxLeftFirst() {
  QFETCH(QStringList, steps);
  QFETCH(QString, typed);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, shown);
  QFETCH(QString, stored);
  const auto r = start();
  QVERIFY(r);
  perform(*r, steps);
  typeInto(*r, Id::txtLength, typed);
  // The answers are queued before the click, since the boxes ask during it.
  for (const int answer : answers) {
    boxes_.answers.push_back(static_cast<MessageBoxes::Answer>(answer));
  }
  click(*r, Id::cmdDefault);

  QStringList texts;
  for (const FakeBoxes::Shown& box : boxes_.shown) {
    texts << qText(box.text);
  }
  QCOMPARE(texts, shown);
  // A fresh store reads back what Save wrote; "" is the fallback when no length was stored.
  QCOMPARE(QString::fromStdString(
               QtSettingsStore(QStringLiteral("TovikBit")).read("TovikBit", "Default", "Length", "")),
           stored);
}

// These are real message boxes, created without an owner and given the window once it exists,
// since the window needs the boxes in order to start. With the launcher failing, clicking the link
// shows a box naming the address, which the guard records and closes with Ok.
void MainWindowTest::messageBoxLeavesTheFocusedBoxUnchecked() {
  // A box over the window takes the focus without the window's controls
  // losing it: the length typed stays uncommitted until Enter.
  QtMessageBoxes boxes(nullptr, QStringLiteral("TovikBit"));
  launcher_.works = false;
  const auto r = start(&boxes);
  QVERIFY(r);
  boxes.setOwner(&r->window);
  typeInto(*r, Id::txtLength, QStringLiteral("0"));
  QString said;
  guard_->expect([&said](QWidget& dialog) {
    said = static_cast<QMessageBox&>(dialog).text();
    tovik::testing::press(dialog, QMessageBox::Ok);
  });
  click(*r, Id::lblWebSite);
  QVERIFY(said.contains(QStringLiteral("https://tovikbit.example/index.html")));
  QCOMPARE(launcher_.opened, std::vector<std::string>{"https://tovikbit.example/index.html"});

  // The box took the focus, yet the typed 0 was not committed: the detail line stays empty, and
  // the form still sees txtLength focused until Return is pressed.
  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), QString());
  QCOMPARE(r->form.user().focused(), Id::txtLength);
  QTest::keyClick(r->get(Id::txtLength), Qt::Key_Return);
  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), QStringLiteral(" Invalid length of video "));
}

// pick counts entries from the top of the list, and -1 types instead. A null typed string only
// clicks into the field, without clearing it or typing.
void MainWindowTest::audioRatePickedOrTyped_data() {
  QTest::addColumn<int>("pick"); // an entry of the list, or -1 to type
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("key"); // pressed after typing, or 0
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("detail");
  const int none = 0;
  const int enter = Qt::Key_Return;
  // Unlike with txtLength, Tab leaves the combo box's typed 128 at a result of 664, while Enter
  // commits it to 600. The field keeps four characters of 99999, and abc commits as 0 with an
  // invalid rate.
  QTest::newRow("128 picked from the list") << 4 << "" << none << "128"
                                            << "600"
                                            << "";
  // The arrow keys pick the entry after the one the text names.
  QTest::newRow("Down arrow key") << -1 << QString() << int{Qt::Key_Down} << "96"
                                  << "632"
                                  << "";
  QTest::newRow("128 typed") << -1 << "128" << none << "128"
                             << "664"
                             << "";
  QTest::newRow("1 typed, Enter") << -1 << "1" << enter << "1"
                                  << "727"
                                  << "";
  QTest::newRow("128 typed, Tab") << -1 << "128" << int{Qt::Key_Tab} << "128"
                                  << "664"
                                  << "";
  QTest::newRow("128 typed, Enter") << -1 << "128" << enter << "128"
                                    << "600"
                                    << "";
  QTest::newRow("128 typed, keypad Enter") << -1 << "128" << int{Qt::Key_Enter} << "128"
                                           << "600"
                                           << "";
  QTest::newRow("99999 typed, Enter") << -1 << "99999" << enter << "9999"
                                      << "-9271"
                                      << "Video too long for file size (reduce audio bitrate?)";
  QTest::newRow("abc typed, Enter") << -1 << "abc" << enter << "0"
                                    << "664"
                                    << " Invalid audio bit rate ";
}

void MainWindowTest::audioRatePickedOrTyped() {
  QFETCH(int, pick);
  QFETCH(QString, typed);
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(QString, result);
  QFETCH(QString, detail);
  const auto r = start();
  QVERIFY(r);
  auto* const combo = r->get<QComboBox>(Id::cboAudio);
  // Clicks the field, opens the list with F4, moves to the first entry with Home and then down
  // pick entries, and Return takes that entry and closes the list; a pick of 4 gives 128.
  if (pick >= 0) {
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* const list = combo->view();
    QVERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < pick; ++i) {
      QTest::keyClick(list, Qt::Key_Down);
    }
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
  } else {
    if (typed.isNull()) {
      QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    } else {
      typeInto(*r, Id::cboAudio, typed);
    }
    if (key != 0) {
      QTest::keyClick(combo, static_cast<Qt::Key>(key));
    }
  }
  QCOMPARE(combo->currentText(), text);
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), result);
  QCOMPARE(r->get<QLabel>(Id::lblDetail)->text(), detail);
  // The list is the model's; nothing typed joins it.
  QCOMPARE(combo->count(), 10);
  compareWithModel(r->form, r->window);
}

// The two sets trade places with the mode: the audio inputs show in video mode and the video size
// inputs show in audio mode. Unticking chkAudio greys the rate and its unit, and the result rises
// from 664 to 728.
void MainWindowTest::checkBoxesAndModeMirrored_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QStringList>("hidden");
  QTest::addColumn<QStringList>("disabled");
  const QStringList audioInputs{"lblAudio", "chkAudio", "lblAudioKb", "cboAudio"};
  const QStringList videoSizeInputs{"lblVideoSize", "txtVideoSize", "lblVideoMb", "chkStandardAudio"};
  QTest::newRow("audio rate unticked") << QStringList{"chkAudio"} << "728" << audioInputs << videoSizeInputs
                                       << QStringList{"cboAudio", "lblAudioKb"};
  QTest::newRow("audio rate ticked again")
      << QStringList{"chkAudio", "chkAudio"} << "664" << audioInputs << videoSizeInputs << QStringList{};
  QTest::newRow("audio mode") << QStringList{"optAudio"} << "96" << videoSizeInputs << audioInputs
                              << QStringList{};
  QTest::newRow("audio mode by the arrow key")
      << QStringList{"optVideo:Right"} << "96" << videoSizeInputs << audioInputs << QStringList{};
  QTest::newRow("audio mode, rate as it comes") << QStringList{"optAudio", "chkStandardAudio"} << "102"
                                                << videoSizeInputs << audioInputs << QStringList{};
  QTest::newRow("back in video mode")
      << QStringList{"optAudio", "optVideo"} << "664" << audioInputs << videoSizeInputs << QStringList{};
}

void MainWindowTest::checkBoxesAndModeMirrored() {
  QFETCH(QStringList, steps);
  QFETCH(QString, result);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, hidden);
  QFETCH(QStringList, disabled);
  const auto r = start();
  QVERIFY(r);
  perform(*r, steps);
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), result);
  // Every shown control must be enabled unless it is listed as disabled.
  for (const QString& name : shown) {
    QVERIFY2(r->get(name)->isVisible(), qPrintable(name));
    QCOMPARE(r->get(name)->isEnabled(), !disabled.contains(name));
  }
  for (const QString& name : hidden) {
    QVERIFY2(!r->get(name)->isVisible(), qPrintable(name));
  }
  compareWithModel(r->form, r->window);
}

// Audio=2 in the store loads as a grey tick, which still leaves the rate enabled and the result at
// 664.
void MainWindowTest::greyedAudioTicksOnClick() {
  settings_->writeDefaultsFile("[Default]\nAudio=2\n");
  const auto r = start();
  QVERIFY(r);
  auto* const box = r->get<QCheckBox>(Id::chkAudio);
  QCOMPARE(box->checkState(), Qt::PartiallyChecked);
  QVERIFY(r->get(Id::cboAudio)->isEnabled());
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), QStringLiteral("664"));

  // A person toggles between unticked and ticked; grey is never next, not
  // even for a moment.
  const QSignalSpy states(box, &QCheckBox::stateChanged);
  // From grey, the first click ticks the box and later clicks alternate. The model holds 1 for
  // ticked and 0 for unticked.
  for (const Qt::CheckState next : {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}) {
    click(*r, Id::chkAudio);
    QCOMPARE(box->checkState(), next);
    QCOMPARE(r->form.model()[Id::chkAudio].value, static_cast<std::int16_t>(next == Qt::Checked ? 1 : 0));
  }
  // Space on an unticked box ticks it as well.
  QTest::keyClick(box, Qt::Key_Space);
  QCOMPARE(box->checkState(), Qt::Checked);
  // Every stateChanged signal recorded since the first click is checked, so even a grey state that
  // passed in between would fail.
  for (const QList<QVariant>& state : states) {
    QVERIFY(state.at(0).toInt() != Qt::PartiallyChecked);
  }
}

// These are defaults files as a person might edit them by hand. The last row is built with an
// explicit length, so the bytes after an embedded zero are kept and only the terminating zero is
// dropped.
void MainWindowTest::handEditedStoreStartsCleanly_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::newRow("letters, huge and negative numbers")
      << QByteArray("[Default]\nLength=abc\nSize=" + QByteArray(400, '9') +
                    "\nAudio=7\nAudioBit=-99999999\nVidSize=" + QByteArray(400, '8') + "\n");
  QTest::newRow("exponents at the edges of the range")
      << QByteArray("[Default]\nLength=1e-320\nSize=1e308\nAudio=-1\nAudioBit=99999999999\nVidSize=-1e308\n");
  QTest::newRow("zeros") << QByteArray("[Default]\nLength=0\nSize=0\nAudio=0\nAudioBit=0\nVidSize=0\n");
  static const char garbage[] = "\x00\xff[Default\nLength\n=\n@Variant(\x01)\n";
  QTest::newRow("not a settings file") << QByteArray(garbage, sizeof(garbage) - 1);
}

// The steps are applied one after another to the same window, so the third set ticks
// chkStandardAudio while the window is already in audio mode.
void MainWindowTest::handEditedStoreStartsCleanly() {
  QFETCH(QByteArray, file);
  settings_->writeDefaultsFile(file);
  const auto r = start();
  QVERIFY(r);
  // Matches any word that starts with inf or nan in any case, such as -inf, NaN or Infinity, which
  // is how a number that is not finite would be printed.
  const QRegularExpression notNumber(QStringLiteral("\\b(inf|nan)"),
                                     QRegularExpression::CaseInsensitiveOption);
  for (const QStringList& steps : {QStringList{}, QStringList{"optAudio"}, QStringList{"chkStandardAudio"}}) {
    perform(*r, steps);
    for (const ControlRow& row : controls) {
      QVERIFY2(!notNumber.match(shownText(r->window, row)).hasMatch(), qPrintable(shownText(r->window, row)));
    }
    compareWithModel(r->form, r->window);
  }
}

// The font is checked first, since every measure below depends on it; on failure the message names
// the family that was found.
void MainWindowTest::captionsFit() {
  const auto r = start();
  QVERIFY(r);
  const QFontInfo font(r->window.font());
  QVERIFY2(font.family() == QStringLiteral("MS Sans Serif") ||
               font.family() == QStringLiteral("Liberation Sans"),
           qPrintable(font.family() + QStringLiteral(" (install the Debian package fonts-liberation2)")));

  for (const ControlRow& row : controls) {
    QWidget* const w = r->get(row.id);
    const QString caption = shownText(r->window, row);
    const int advance = w->fontMetrics().horizontalAdvance(caption);
    const int height = w->fontMetrics().height();
    const QString name = qText(row.name) + QStringLiteral(" \"") + caption + u'"';
    QStyle* const style = w->style();
    switch (row.kind) {
    case Kind::Label:
      // A label must hold its whole caption on one line at its current size.
      QVERIFY2(advance <= w->width() && height <= w->height(), qPrintable(name));
      break;
    case Kind::CheckBox:
    case Kind::OptionButton: {
      const bool check = row.kind == Kind::CheckBox;
      QStyleOptionButton option;
      option.initFrom(w);
      option.text = caption;
      const QRect text = style->subElementRect(
          check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
      const QRect mark = style->subElementRect(
          check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, w);
      // The text starts where the style puts it and ends inside the control.
      QVERIFY2(text.left() + advance <= w->width() && w->rect().contains(mark), qPrintable(name));
      break;
    }
    case Kind::PushButton: {
      QStyleOptionButton option;
      option.initFrom(w);
      option.text = caption;
      // The caption must fit the contents rectangle that the style leaves inside the button.
      const QRect text = style->subElementRect(QStyle::SE_PushButtonContents, &option, w);
      QVERIFY2(advance <= text.width() && height <= text.height(), qPrintable(name));
      break;
    }
    case Kind::Frame: {
      QStyleOptionGroupBox option;
      option.initFrom(w);
      option.text = caption;
      // The title must fit the label rectangle that the style gives a group box with this caption,
      // and it must lie inside the frame.
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
      QVERIFY2(advance <= title.width() && w->rect().contains(title), qPrintable(name));
      break;
    }
    // Text boxes, combo boxes, pictures and the form are not measured.
    default:
      break;
    }
  }
}

void MainWindowTest::detailLineShowsAllOfItsText_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("detail");
  QTest::newRow("three problems in video mode")
      << QStringList{"txtSize=0", "txtLength=0", "cboAudio=abc"}
      << " Invalid final video size  Invalid length of video  Invalid audio bit rate ";
  QTest::newRow("three problems in audio mode")
      << QStringList{"optAudio", "txtSize=0", "txtLength=0", "txtVideoSize=-1"}
      << " Invalid final video size  Invalid length of video  Invalid video size ";
  QTest::newRow("video too long") << QStringList{"txtSize=10"}
                                  << "Video too long for file size (reduce audio bitrate?)";
  QTest::newRow("video too big") << QStringList{"optAudio", "chkStandardAudio", "txtVideoSize=640"}
                                 << "Video too big for file size (reduce video bitrate/length?)";
}

// heightForWidth at the label's width is the height its wrapped text needs. Only visible controls
// in Frame3 are checked for overlap.
void MainWindowTest::detailLineShowsAllOfItsText() {
  QFETCH(QStringList, steps);
  QFETCH(QString, detail);
  const auto r = start();
  QVERIFY(r);
  perform(*r, steps);
  auto* const line = r->get<QLabel>(Id::lblDetail);
  QCOMPARE(line->text(), detail);
  // Every line of the text is inside the label, and the label covers no
  // other control.
  QVERIFY(line->heightForWidth(line->width()) <= line->height());
  for (const ControlRow& row : controls) {
    QWidget* const other = r->get(row.id);
    if (row.container == Id::Frame3 && other != line && other->isVisible()) {
      QVERIFY2(!other->geometry().intersects(line->geometry()), qPrintable(qText(row.name)));
    }
  }
}

void MainWindowTest::inputsNamedForAssistiveTechnology_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("role"); // or -1 for the label that labels the control
  QTest::addColumn<QString>("text");
  const int name = QAccessible::Name;
  const int label = -1;
  // An editable combo box's name is its text on Linux; a label names it there.
  QTest::newRow("audio rate") << QStringList{} << "cboAudio" << label << "Audio";
  QTest::newRow("video rate") << QStringList{} << "txtVidRate" << name << "Average Video Bit Rate";
  QTest::newRow("result unit") << QStringList{} << "txtVidRate" << int{QAccessible::Description}
                               << "in kilobits per second";
  QTest::newRow("audio rate result") << QStringList{"optAudio"} << "txtVidRate" << name
                                     << "Best Audio Bit Rate";
  QTest::newRow("detail line") << QStringList{"txtLength=0"} << "lblDetail" << name
                               << " Invalid length of video ";
  QTest::newRow("warning sign") << QStringList{"txtLength=0"} << "imgWarn" << int{QAccessible::Description}
                                << "Warning: see the detail line";
  QTest::newRow("second warning sign") << QStringList{"txtLength=0"} << "imgWarn2"
                                       << int{QAccessible::Description} << "Warning: see the detail line";
}

void MainWindowTest::inputsNamedForAssistiveTechnology() {
  QFETCH(QStringList, steps);
  QFETCH(QString, control);
  QFETCH(int, role);
  QFETCH(QString, text);
  const auto r = start();
  QVERIFY(r);
  perform(*r, steps);
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(r->get(control));
  QVERIFY(accessible != nullptr);
  // A role compares that text of the control's own interface. A role of -1 instead collects the
  // names of the objects that label the control and requires the text to be among them.
  if (role >= 0) {
    QCOMPARE(accessible->text(static_cast<QAccessible::Text>(role)), text);
    return;
  }
  QStringList labels;
  for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
    labels << other->text(QAccessible::Name);
  }
  QVERIFY2(labels.contains(text), qPrintable(labels.join(u',')));
}

void MainWindowTest::focusedControlSaysWhatItIs_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  const QStringList video;
  const QStringList audio{"optAudio"};
  QTest::newRow("length") << video << "txtLength"
                          << "Length of Video"
                          << "in minutes";
  QTest::newRow("file size") << video << "txtSize"
                             << "Desired File Size"
                             << "in megabytes";
  QTest::newRow("audio taken off") << video << "chkAudio"
                                   << "Audio bit rate taken off"
                                   << "Takes the audio bit rate off the video bit rate";
  QTest::newRow("audio rate") << video << "cboAudio"
                              << "Audio bit rate"
                              << "in kilobits per second";
  QTest::newRow("video mode") << video << "optVideo"
                              << "Calculate Video Bitrate"
                              << "Shows the video bit rate that fills the file";
  QTest::newRow("save") << video << "cmdDefault"
                        << "Save as default"
                        << "Saves the inputs as the defaults";
  QTest::newRow("restore") << video << "cmdRestore"
                           << "Restore defaults"
                           << "Puts the saved defaults back into the inputs";
  QTest::newRow("video size") << audio << "txtVideoSize"
                              << "Size of Video"
                              << "in megabytes";
  QTest::newRow("audio mode") << audio << "optAudio"
                              << "Calculate Audio Bitrate"
                              << "Shows the audio bit rate that the video leaves in the file";
  QTest::newRow("standard rate") << audio << "chkStandardAudio"
                                 << "Show Best Standard Bitrate"
                                 << "Rounds the audio bit rate down to the best standard rate";
}

// Each input reached with the Tab key: what holds the focus for assistive
// technology (for the audio rate, the text field inside its combo box) says
// what it is, and its unit.
void MainWindowTest::focusedControlSaysWhatItIs() {
  QFETCH(QStringList, steps);
  QFETCH(QString, control);
  QFETCH(QString, name);
  QFETCH(QString, description);
  const auto r = start();
  QVERIFY(r);
  perform(*r, steps);
  click(*r, Id::txtLength);
  // At most eight Tabs are pressed from txtLength, so a control that cannot be reached fails the
  // comparison below.
  for (int i = 0; i < 8 && r->focused() != control; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(r->focused(), control);

  // For cboAudio, the focused object is the editable text field inside the combo box, and its
  // value must match the combo box's current text.
  QAccessibleInterface* const focused = focusedAccessible(r->window);
  QVERIFY(focused != nullptr);
  // state().focused confirms that assistive technology sees the focus there, not just Qt.
  QVERIFY(focused->state().focused);
  QCOMPARE(focused->text(QAccessible::Name), name);
  QCOMPARE(focused->text(QAccessible::Description), description);
  if (control == QStringLiteral("cboAudio")) {
    QCOMPARE(focused->role(), QAccessible::EditableText);
    QCOMPARE(focused->text(QAccessible::Value), r->get<QComboBox>(control)->currentText());
  }
}

void MainWindowTest::resultNeverMisread_data() {
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("result");
  QTest::addColumn<bool>("shrunk");
  QTest::addColumn<bool>("cut");
  QTest::newRow("fits") << QStringList{} << "664" << false << false;
  // 99999 megabytes over 10 minutes gives a seven-digit result that needs a smaller font. Over
  // .0001 minutes, the twelve digits do not fit even then.
  QTest::newRow("fits a smaller font")
      << QStringList{"txtSize=99999", "txtLength=10"} << "1365255" << true << false;
  QTest::newRow("too long even so") << QStringList{"txtSize=99999", "txtLength=.0001"} << "136531967936"
                                    << true << true;
}

// The painted result is the whole number, or visibly ends in an ellipsis; the
// whole number is always in the tooltip and the accessible text.
void MainWindowTest::resultNeverMisread() {
  QFETCH(QStringList, steps);
  QFETCH(QString, result);
  QFETCH(bool, shrunk);
  QFETCH(bool, cut);
  const auto r = start();
  QVERIFY(r);
  perform(*r, steps);
  auto* const box = r->get<QLineEdit>(Id::txtVidRate);
  QCOMPARE(r->text(Id::txtVidRate), result);
  QCOMPARE(box->toolTip(), result);
  QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), result);
  QVERIFY(box->isReadOnly());
  QCOMPARE(box->focusPolicy(), Qt::NoFocus);

  // A shrunk result's font is strictly smaller than the window's, and it is never below 7 points.
  const double size = box->font().pointSizeF();
  QVERIFY2(shrunk ? size < r->window.font().pointSizeF() : size == r->window.font().pointSizeF(),
           qPrintable(QString::number(size)));
  QVERIFY2(size >= 7, qPrintable(QString::number(size)));

  const QImage picture = box->grab().toImage();
  // Inside the sunken border, which the classic style draws two pixels wide.
  const QRect inside = picture.rect().adjusted(2, 2, -2, -2);
  // The most common colour inside the border is taken as the box's ground.
  const QColor face = mostCommonColour(picture.copy(inside));
  const QRect ink = inkBounds(picture, inside, face);
  QVERIFY(!ink.isEmpty());
  // Nothing runs into the edge of the box.
  QVERIFY2(ink.left() > inside.left() && ink.right() < inside.right(), qPrintable(result));
  const QFontMetrics metrics(box->font());
  if (!cut) {
    // All of the number's width is painted.
    QVERIFY2(ink.width() >= metrics.horizontalAdvance(result) - 3, qPrintable(result));
    return;
  }
  // The last glyph is an ellipsis: ink only along the baseline, where every
  // digit also reaches up to its full height.
  const int ellipsis = metrics.horizontalAdvance(QChar(0x2026)) - 2;
  const QRect end(ink.right() - ellipsis + 1, ink.top(), ellipsis, ink.height() / 2);
  QCOMPARE(inkBounds(picture, end, face), QRect());
  QVERIFY(!inkBounds(picture, QRect(end.left(), ink.top(), ellipsis, ink.height()), face).isEmpty());
}

void MainWindowTest::legibleOnDefaultAndDarkPalettes_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("default palette") << false;
  QTest::newRow("dark palette") << true;
}

// Measured on pictures of the widgets: the link, a caption, the result and
// the ring of an option button that is not selected.
void MainWindowTest::legibleOnDefaultAndDarkPalettes() {
  QFETCH(bool, dark);
  // The measure itself, on pairs whose contrast is well known.
  QCOMPARE(qRound(ui::contrastRatio(Qt::black, Qt::white) * 100), 2100);
  QCOMPARE(qRound(ui::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);

  // It is emplaced before start, so the window is built under the dark palette, and it is held
  // until the test ends.
  std::optional<tovik::testing::ApplicationPalette> palette;
  if (dark) {
    palette.emplace(tovik::testing::darkPalette());
  }
  const auto r = start();
  QVERIFY(r);
  const QColor window = QApplication::palette().color(QPalette::Window);

  const QImage link = r->get(Id::lblWebSite)->grab().toImage();
  // The link paints no ground of its own.
  QCOMPARE(mostCommonColour(link), window);
  QVERIFY2(strongestContrast(link, link.rect(), window) >= 4.5,
           qPrintable(QString::number(strongestContrast(link, link.rect(), window))));
  // Underlined: one row of ink under the whole text (but a glyph's overhang).
  const QRect ink = inkBounds(link, link.rect(), window);
  // The bottom row of ink is taken as the underline. Its ink must span the text's width to within
  // 2 pixels, and each of its pixels must stand 4.5:1 against the window.
  const int underline = ink.bottom();
  const QRect line = inkBounds(link, QRect(ink.left(), underline, ink.width(), 1), window);
  QVERIFY2(line.width() >= ink.width() - 2, qPrintable(QString::number(line.width())));
  for (int x = line.left(); x <= line.right(); ++x) {
    QVERIFY(ui::contrastRatio(QColor::fromRgb(link.pixel(x, underline)), window) >= 4.5);
  }
  if (!dark) {
    // The palette's link colour, the classic blue.
    QCOMPARE(QColor::fromRgb(link.pixel(line.left(), underline)), QColor(Qt::blue));
  }

  // The caption and the result are measured inside a 2-pixel border, against their own most common
  // colour.
  for (const Id text : {Id::Label1, Id::txtVidRate}) {
    const QImage caption = r->get(text)->grab().toImage();
    const QRect inside = caption.rect().adjusted(2, 2, -2, -2);
    const QColor ground = mostCommonColour(caption.copy(inside));
    QVERIFY2(strongestContrast(caption, inside, ground) >= 4.5, qPrintable(qText(rowOf(text).name)));
  }

  auto* const option = r->get<QRadioButton>(Id::optAudio);
  QVERIFY(!option->isChecked());
  QStyleOptionButton look;
  look.initFrom(option);
  const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option);
  const QImage ring = option->grab().toImage();
  // The unselected option paints no ground of its own either.
  QCOMPARE(mostCommonColour(ring), window);
  if (dark) {
    // The 2-pixel inset leaves out the ring's inside, so only the ring itself is measured.
    const double contrast = strongestContrast(ring, indicator, window, indicator.adjusted(2, 2, -2, -2));
    QVERIFY2(contrast >= 3, qPrintable(QString::number(contrast)));
    return;
  }
  // The default palette's ring is the classic style's own, unchanged: its
  // shade is 3.9:1 on the window (its smoothed edge paints lighter).
  std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
  QRadioButton plain(option->text());
  plain.setStyle(classic.get());
  plain.setFont(option->font());
  plain.resize(option->size());
  QCOMPARE(plain.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(indicator),
           ring.convertToFormat(QImage::Format_RGB32).copy(indicator));
}

// QTEST_MAIN creates the application that the widgets need and runs every private slot, with init
// and cleanup around each one.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
