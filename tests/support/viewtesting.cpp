/*
 * Builds the calculator for view tests and checks it against its model. Running loads the form and
 * shows a window built on the form's model and user. compareWithModel walks the control table and
 * uses shownText to compare each widget with its model control. ViewEnvironment holds the store
 * from defaults::makeUserStore plus the fake boxes and launcher that start passes to Running, and
 * ViewTest makes each test's environment one of these.
 */
#include "viewtesting.h"

#include "defaults/userstore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <string>

namespace tovik::testing {

Running::Running(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher)
    : form(store, boxes, launcher), window(form.model(), form.user()) {
  // form is declared before window, so it already exists when the window is built on its model and
  // user; the form is loaded before the window is shown.
  form.Form_Load();
  window.show();
}

QString Running::focused() const {
  for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != &window; w = w->parentWidget()) {
    for (const ControlRow& row : controls) {
      if (get(row.id) == w) {
        return qText(row.name);
      }
    }
  }
  return QStringLiteral("<none>");
}

QString shownText(const ui::MainWindow& window, const ControlRow& row) {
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
  // Picture, like any kind the switch does not return for, gives an empty string.
  case Kind::Picture:
    break;
  }
  return {};
}

void compareWithModel(const frmMain& form, const ui::MainWindow& window) {
  for (const ControlRow& row : controls) {
    const Control& c = form.model()[row.id];
    QWidget* const w = window.widget(row.id);
    const QString name = qText(row.name);
    QVERIFY2(shownText(window, row) == qText(c.text), qPrintable(name + QStringLiteral(": text")));
    // The form is checked only by its title; visibility and enablement are skipped for it.
    if (row.kind == Kind::Form) {
      continue;
    }
    QVERIFY2(!w->isHidden() == c.visible, qPrintable(name + QStringLiteral(": visible")));
    // A text box counts as enabled when it is not read-only, whatever its widget's enabled state.
    const bool enabled =
        row.kind == Kind::TextBox ? !static_cast<QLineEdit*>(w)->isReadOnly() : w->isEnabled();
    QVERIFY2(enabled == c.enabled, qPrintable(name + QStringLiteral(": enabled")));
    if (row.kind == Kind::CheckBox) {
      // Value 0 is unchecked, 1 checked, and any other, such as 2, partially checked.
      const Qt::CheckState expected =
          c.value == 0 ? Qt::Unchecked : (c.value == 1 ? Qt::Checked : Qt::PartiallyChecked);
      QVERIFY2(static_cast<QCheckBox*>(w)->checkState() == expected,
               qPrintable(name + QStringLiteral(": value")));
    }
    if (row.kind == Kind::OptionButton) {
      // Any nonzero value, such as 1 or -1, means the option button is checked.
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
      // Compares entries in order, so the same items in another order fail.
      QVERIFY2(items == list, qPrintable(name + QStringLiteral(": list")));
    }
  }
}

ViewEnvironment::ViewEnvironment() : store(defaults::makeUserStore()) {}

QStringList ViewEnvironment::unanswered() const {
  QStringList faults = TestEnvironment::unanswered();
  // Adds to the base class's faults the count of fake boxes shown with no answer queued.
  if (boxes.unexpected != 0) {
    faults << QStringLiteral("%1 message box(es) shown with no answer").arg(boxes.unexpected);
  }
  return faults;
}

std::unique_ptr<Running> ViewEnvironment::start(MessageBoxes* messageBoxes) {
  auto running = std::make_unique<Running>(*store, messageBoxes != nullptr ? *messageBoxes : boxes, launcher);
  // If the window never becomes active, the result is null and the Running is destroyed here.
  if (!QTest::qWaitForWindowActive(&running->window)) {
    return nullptr;
  }
  return running;
}

std::unique_ptr<TestEnvironment> ViewTest::makeEnvironment() const {
  return std::make_unique<ViewEnvironment>();
}

} // namespace tovik::testing
