#pragma once

#include "driving.h"
#include "qttesting.h"

#include "platform/settingsstore.h"
#include "qtcore/modeltext.h"
#include "ui/mainwindow.h"
#include "window/controls.h"
#include "window/frmmain.h"

#include <QString>

#include <memory>
#include <string_view>

// The view tests' harness: the calculator window on its real widgets over the
// real model, the settings store in a temporary folder, and recording
// fakes of the message boxes and the launcher.
namespace tovik::testing {

// The calculator, loaded and shown on the real widgets.
struct Running {
  Running(SettingsStore& store, MessageBoxes& boxes, Launcher& launcher);

  template <class W = QWidget> W* get(Id id) const { return qobject_cast<W*>(window.widget(id)); }
  // By the control's name in the table, as the tests' tables give it.
  template <class W = QWidget> W* get(const QString& name) const { return get<W>(idNamed(name)); }
  const Control& model(Id id) const { return form.model()[id]; }
  QString text(Id id) const { return qText(model(id).text); }

  // The control that holds the keyboard focus (a combo box for its text
  // field), or "<none>".
  QString focused() const;

  frmMain form;
  ui::MainWindow window;
};

// What a widget shows as its control's text or caption.
QString shownText(const ui::MainWindow& window, const ControlRow& row);

// Every widget shows what the model holds for its control.
void compareWithModel(const frmMain& form, const ui::MainWindow& window);

// A test environment with the settings store in it and fakes of the
// message boxes and the launcher; a fake box shown with no answer queued is
// left unanswered, as an unexpected dialog is.
class ViewEnvironment : public TestEnvironment {
public:
  ViewEnvironment();

  QStringList unanswered() const override;

  // The calculator shown and holding the focus (else null), with these
  // message boxes or the fakes.
  std::unique_ptr<Running> start(MessageBoxes* messageBoxes = nullptr);

  // The program's own store, in the temporary settings folder.
  std::unique_ptr<SettingsStore> store;
  FakeBoxes boxes;
  FakeLauncher launcher;
};

// The base of the view's Qt test classes: a QtTest whose tests run in a
// ViewEnvironment.
class ViewTest : public QtTest {
protected:
  ViewEnvironment& env() const { return static_cast<ViewEnvironment&>(QtTest::env()); }
  std::unique_ptr<TestEnvironment> makeEnvironment() const override;
};

} // namespace tovik::testing
