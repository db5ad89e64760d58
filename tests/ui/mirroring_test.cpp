// The real widgets mirror the model: a model loaded before the view, the
// check boxes and the mode, the greyed audio box, the warning signs'
// pictures, and values from a hand-edited store that no widget may show as
// nonsense.
#include "driving.h"
#include "testmain.h"
#include "ui/checkstate.h"
#include "ui/fontandpictures.h"
#include "viewtesting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cstdint>
#include <string_view>

using namespace tovik;
using namespace tovik::testing;

namespace {

// One row of the mode table: the steps performed in order, the text txtVidRate must then show, the
// controls that must be visible or hidden, and those of the shown ones that must be disabled, so
// every other shown name must be enabled.
struct ModeShown {
  QStringList steps;
  QString result;
  QStringList shown;
  QStringList hidden;
  QStringList disabled; // of those shown
};

} // namespace

// Lets QTest::addColumn and QFETCH carry a ModeShown through QVariant; without it the table
// columns would not compile.
Q_DECLARE_METATYPE(ModeShown)

class MirroringTest : public ViewTest {
  Q_OBJECT

private slots:
  void mirrorsAModelLoadedBeforeIt();
  void checkBoxesAndModeMirrored_data();
  void checkBoxesAndModeMirrored();
  void greyedAudioTicksOnClick();
  void signsReadTheirPictureWhenFirstShown();
  void aChangedPictureIsShown();
  void handEditedStoreStartsCleanly_data();
  void handEditedStoreStartsCleanly();
};

// The model is loaded and switched to audio mode before the window exists, so the window has to
// take this state when it is built rather than from later changes.
void MirroringTest::mirrorsAModelLoadedBeforeIt() {
  env().settings.writeDefaultsFile("[Default]\nAudio=0\nAudioBit=128\n");
  frmMain form(*env().store, env().boxes, env().launcher);
  form.Form_Load();
  form.user().click(Id::optAudio);
  const ui::MainWindow window(form.model(), form.user());
  compareWithModel(form, window);
  // The 128 comes from AudioBit in the defaults file written above.
  QCOMPARE(shownText(window, rowOf(Id::cboAudio)), QStringLiteral("128"));
}

void MirroringTest::checkBoxesAndModeMirrored_data() {
  QTest::addColumn<ModeShown>("row");
  // In video mode the audio inputs show and the video size inputs hide; the audio-mode rows swap
  // the two lists.
  const QStringList audioInputs{"lblAudio", "chkAudio", "lblAudioKb", "cboAudio"};
  const QStringList videoSizeInputs{"lblVideoSize", "txtVideoSize", "lblVideoMb", "chkStandardAudio"};
  // Unticking chkAudio greys the rate box and its unit label and lifts the result from 664 to 728;
  // ticking it again restores 664 and enables everything.
  QTest::newRow("audio-rate-unticked")
      << ModeShown{{"chkAudio"}, "728", audioInputs, videoSizeInputs, {"cboAudio", "lblAudioKb"}};
  QTest::newRow("audio-rate-ticked-again")
      << ModeShown{{"chkAudio", "chkAudio"}, "664", audioInputs, videoSizeInputs, {}};
  QTest::newRow("audio-mode") << ModeShown{{"optAudio"}, "96", videoSizeInputs, audioInputs, {}};
  // Right arrow on optVideo must land in audio mode with the same result, 96, as clicking
  // optAudio.
  QTest::newRow("audio-mode-by-arrow-key")
      << ModeShown{{"optVideo:Right"}, "96", videoSizeInputs, audioInputs, {}};
  QTest::newRow("audio-mode-rate-as-it-comes")
      << ModeShown{{"optAudio", "chkStandardAudio"}, "102", videoSizeInputs, audioInputs, {}};
  QTest::newRow("back-in-video-mode")
      << ModeShown{{"optAudio", "optVideo"}, "664", audioInputs, videoSizeInputs, {}};
}

void MirroringTest::checkBoxesAndModeMirrored() {
  QFETCH(ModeShown, row);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), row.result);
  // isVisible is true only while the widget and all its ancestors are shown, so this also checks
  // that the window itself is on screen.
  for (const QString& name : row.shown) {
    QVERIFY2(r->get(name)->isVisible(), qPrintable(name));
    // Compares both ways, so a shown control that is disabled without being listed fails as well.
    QCOMPARE(r->get(name)->isEnabled(), !row.disabled.contains(name));
  }
  for (const QString& name : row.hidden) {
    QVERIFY2(!r->get(name)->isVisible(), qPrintable(name));
  }
  compareWithModel(r->form, r->window);
}

void MirroringTest::greyedAudioTicksOnClick() {
  env().settings.writeDefaultsFile("[Default]\nAudio=2\n");
  const auto r = env().start();
  QVERIFY(r);
  // Audio=2 in the store starts the box greyed, yet the rate box stays enabled and the result is
  // 664, the same as ticked.
  auto* const box = r->get<QCheckBox>(Id::chkAudio);
  QCOMPARE(box->checkState(), Qt::PartiallyChecked);
  QVERIFY(r->get(Id::cboAudio)->isEnabled());
  QCOMPARE(r->get<QLineEdit>(Id::txtVidRate)->text(), QStringLiteral("664"));

  // A person toggles between unticked and ticked; grey is never next, not
  // even for a moment.
  const QSignalSpy states(box, tovik::ui::checkStateChanged);
  // From grey the first click ticks the box, and later clicks alternate; after each one the model
  // holds 1 for ticked and 0 for unticked.
  for (const Qt::CheckState next : {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}) {
    click(box);
    QCOMPARE(box->checkState(), next);
    QCOMPARE(r->model(Id::chkAudio).value, static_cast<std::int16_t>(next == Qt::Checked ? 1 : 0));
  }
  // After the last click left it unticked, Space ticks it, so the keyboard follows the same
  // two-state cycle.
  QTest::keyClick(box, Qt::Key_Space);
  QCOMPARE(box->checkState(), Qt::Checked);
  // The spy saw every change made by the clicks and the key; a greyed state in between would
  // appear here even though the final states matched.
  for (const QList<QVariant>& state : states) {
    QVERIFY(state.at(0).toInt() != Qt::PartiallyChecked);
  }
}

// Most runs never show a warning, so start-up reads no picture.
void MirroringTest::signsReadTheirPictureWhenFirstShown() {
  const auto r = env().start();
  QVERIFY(r);
  auto* const left = r->get<QLabel>(Id::imgWarn);
  auto* const right = r->get<QLabel>(Id::imgWarn2);
  QVERIFY(left->pixmap().isNull());
  QVERIFY(right->pixmap().isNull());

  auto* const length = r->get<QLineEdit>(Id::txtLength);
  // A length of 0 committed with Return is refused, which shows the warning signs.
  typeInto(length, QStringLiteral("0"));
  QTest::keyClick(length, Qt::Key_Return);
  QVERIFY(left->isVisible());
  QVERIFY(!left->pixmap().isNull());
  QVERIFY(!right->pixmap().isNull());
}

// The label shows the picture the model names at each change, not the first
// it showed.
void MirroringTest::aChangedPictureIsShown() {
  QLabel sign;
  const std::string_view warning = warningPicture;
  // With false the label gets no picture; with true the named picture is read.
  ui::showPicture(sign, warning, false);
  QVERIFY(sign.pixmap().isNull());
  ui::showPicture(sign, warning, true);
  QVERIFY(!sign.pixmap().isNull());

  // A name with no picture of its own shows none.
  ui::showPicture(sign, "none by this name", true);
  QVERIFY(sign.pixmap().isNull());
  ui::showPicture(sign, warning, true);
  QVERIFY(!sign.pixmap().isNull());
  // An empty name clears the picture just as an unknown name does.
  ui::showPicture(sign, "", true);
  QVERIFY(sign.pixmap().isNull());
}

void MirroringTest::handEditedStoreStartsCleanly_data() {
  QTest::addColumn<QByteArray>("file");
  // Rows cover text in place of numbers, 400-digit values beyond the double range, rates and audio
  // states out of range, tiny and huge exponents, all zeros, and bytes that do not form a settings
  // file.
  QTest::newRow("letters-huge-negative")
      << QByteArray("[Default]\nLength=abc\nSize=" + QByteArray(400, '9') +
                    "\nAudio=7\nAudioBit=-99999999\nVidSize=" + QByteArray(400, '8') + "\n");
  QTest::newRow("exponents-at-range-edges")
      << QByteArray("[Default]\nLength=1e-320\nSize=1e308\nAudio=-1\nAudioBit=99999999999\nVidSize=-1e308\n");
  QTest::newRow("zeros") << QByteArray("[Default]\nLength=0\nSize=0\nAudio=0\nAudioBit=0\nVidSize=0\n");
  static const char garbage[] = "\x00\xff[Default\nLength\n=\n@Variant(\x01)\n";
  // The explicit length keeps the embedded zero byte and drops only the array's own terminator.
  QTest::newRow("not-a-settings-file") << QByteArray(garbage, sizeof(garbage) - 1);
}

void MirroringTest::handEditedStoreStartsCleanly() {
  QFETCH(QByteArray, file);
  env().settings.writeDefaultsFile(file);
  const auto r = env().start();
  QVERIFY(r);
  // Matches inf or nan in any case, with or without a sign, anywhere a word starts in a control's
  // text.
  const QRegularExpression notNumber(QStringLiteral("\\b(inf|nan)"),
                                     QRegularExpression::CaseInsensitiveOption);
  // The steps build on each other in one running window: start as loaded, then audio mode, then
  // chkStandardAudio within audio mode, with every control checked after each.
  for (const QStringList& steps : {QStringList{}, QStringList{"optAudio"}, QStringList{"chkStandardAudio"}}) {
    perform(r->window, steps);
    for (const ControlRow& row : controls) {
      QVERIFY2(!notNumber.match(shownText(r->window, row)).hasMatch(), qPrintable(shownText(r->window, row)));
    }
    compareWithModel(r->form, r->window);
  }
}

TOVIK_TEST_MAIN(MirroringTest)
#include "mirroring_test.moc"
