// What assistive technology finds in the real widgets: each input's name,
// unit and label, and what holds the focus as the Tab key moves it.
#include "detailtexts.h"
#include "driving.h"
#include "testmain.h"
#include "viewtesting.h"
#include "window/detailline.h"

#include <QAccessible>
#include <QComboBox>

#include <optional>

using namespace tovik;
using namespace tovik::testing;

namespace {

struct Named {
  QStringList steps;
  QString control;
  std::optional<QAccessible::Text> text; // none: the text of the label that labels the control
  QString said;
};

struct Focused {
  QStringList steps;
  QString control;
  QString name;
  QString description;
};

// What assistive technology finds holding the focus: followed down from the
// window to the innermost object that reports it (a combo box's text field).
QAccessibleInterface* focusedAccessible(QWidget& window) {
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

} // namespace

Q_DECLARE_METATYPE(Named)
Q_DECLARE_METATYPE(Focused)

class AccessibilityTest : public ViewTest {
  Q_OBJECT

private slots:
  void inputsNamedForAssistiveTechnology_data();
  void inputsNamedForAssistiveTechnology();
  void focusedControlSaysWhatItIs_data();
  void focusedControlSaysWhatItIs();
};

void AccessibilityTest::inputsNamedForAssistiveTechnology_data() {
  QTest::addColumn<Named>("row");
  const QStringList invalid{"txtLength=0"};
  const QString warning = QStringLiteral("Warning: see the detail line");
  // An editable combo box's name is its text on Linux; a label names it there.
  QTest::newRow("audio-rate") << Named{{}, "cboAudio", std::nullopt, "Audio"};
  QTest::newRow("video-rate") << Named{{}, "txtVidRate", QAccessible::Name, "Average Video Bit Rate"};
  QTest::newRow("result-unit") << Named{{}, "txtVidRate", QAccessible::Description, "in kilobits per second"};
  QTest::newRow("audio-rate-result") << Named{
      {"optAudio"}, "txtVidRate", QAccessible::Name, "Best Audio Bit Rate"};
  QTest::newRow("detail-line") << Named{invalid, "lblDetail", QAccessible::Name,
                                        qText(detail::invalidLength)};
  QTest::newRow("warning-sign") << Named{invalid, "imgWarn", QAccessible::Description, warning};
  QTest::newRow("second-warning-sign") << Named{invalid, "imgWarn2", QAccessible::Description, warning};
  // The address takes no Tab stop; it says which key opens it.
  QTest::newRow("web-address-key") << Named{
      {},
      "lblWebSite",
      QAccessible::Description,
      "Opens the product's web page; press F1 to open it from anywhere in the window"};
}

void AccessibilityTest::inputsNamedForAssistiveTechnology() {
  QFETCH(Named, row);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(r->get(row.control));
  QVERIFY(accessible != nullptr);
  if (row.text) {
    QCOMPARE(accessible->text(*row.text), row.said);
    if (row.control == QStringLiteral("lblWebSite")) {
      QCOMPARE(r->get(row.control)->toolTip(), row.said);
    }
    return;
  }
  QStringList labels;
  for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
    labels << other->text(QAccessible::Name);
  }
  QVERIFY2(labels.contains(row.said), qPrintable(labels.join(u',')));
}

void AccessibilityTest::focusedControlSaysWhatItIs_data() {
  QTest::addColumn<Focused>("row");
  const QStringList audio{"optAudio"};
  QTest::newRow("length") << Focused{{}, "txtLength", "Length of Video", "in minutes"};
  QTest::newRow("file-size") << Focused{{}, "txtSize", "Desired File Size", "in megabytes"};
  QTest::newRow("audio-taken-off") << Focused{
      {}, "chkAudio", "Audio bit rate taken off", "Takes the audio bit rate off the video bit rate"};
  QTest::newRow("audio-rate") << Focused{{}, "cboAudio", "Audio bit rate", "in kilobits per second"};
  QTest::newRow("video-mode") << Focused{
      {}, "optVideo", "Calculate Video Bitrate", "Shows the video bit rate that fills the file"};
  QTest::newRow("save") << Focused{{}, "cmdDefault", "Save as default", "Saves the inputs as the defaults"};
  QTest::newRow("restore") << Focused{
      {}, "cmdRestore", "Restore defaults", "Puts the saved defaults back into the inputs"};
  QTest::newRow("video-size") << Focused{audio, "txtVideoSize", "Size of Video", "in megabytes"};
  QTest::newRow("audio-mode") << Focused{audio, "optAudio", "Calculate Audio Bitrate",
                                         "Shows the audio bit rate that the video leaves in the file"};
  QTest::newRow("standard-rate") << Focused{audio, "chkStandardAudio", "Show Best Standard Bitrate",
                                            "Rounds the audio bit rate down to the best standard rate"};
}

// Each input reached with the Tab key: what holds the focus for assistive
// technology (for the audio rate, the text field inside its combo box) says
// what it is, and its unit.
void AccessibilityTest::focusedControlSaysWhatItIs() {
  QFETCH(Focused, row);
  const auto r = env().start();
  QVERIFY(r);
  perform(r->window, row.steps);
  click(r->get(Id::txtLength));
  for (int i = 0; i < 8 && r->focused() != row.control; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(r->focused(), row.control);

  QAccessibleInterface* const focused = focusedAccessible(r->window);
  QVERIFY(focused != nullptr);
  QVERIFY(focused->state().focused);
  QCOMPARE(focused->text(QAccessible::Name), row.name);
  QCOMPARE(focused->text(QAccessible::Description), row.description);
  if (row.control == QStringLiteral("cboAudio")) {
    QCOMPARE(focused->role(), QAccessible::EditableText);
    QCOMPARE(focused->text(QAccessible::Value), r->get<QComboBox>(row.control)->currentText());
  }
}

TOVIK_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
