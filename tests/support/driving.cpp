/*
 * Drives the calculator window as a person would: a control's name is looked up in the controls
 * table to get its Id, and the ui::MainWindow gives the widget for that Id. perform parses each
 * step string and passes it on to typeInto or click, adding Enter or an arrow key. A failed lookup
 * calls qFatal and ends the program instead of returning null.
 */
#include "driving.h"

#include "qtcore/modeltext.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tovik::testing {

// Linear search over the table; on duplicate names the first row wins.
Id idNamed(const QString& name) {
  for (const ControlRow& row : controls) {
    if (qText(row.name) == name) {
      return row.id;
    }
  }
  qFatal("no control is named %s", qPrintable(name));
}

QString nameOf(Id id) {
  return qText(rowOf(id).name);
}

QWidget* widgetOf(QWidget& window, Id id) {
  const auto* const calculator = qobject_cast<const ui::MainWindow*>(&window);
  if (calculator == nullptr) {
    qFatal("%s is no calculator window", qPrintable(window.objectName()));
  }
  return calculator->widget(id);
}

bool showAndWait(QWidget& window) {
  window.show();
  return QTest::qWaitForWindowActive(&window);
}

void click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton);
}

void typeInto(QWidget* box, const QString& text) {
  auto* const combo = qobject_cast<QComboBox*>(box);
  // A combo box is clicked in its line edit so that its text field takes the focus, though the
  // keys below still go to the box itself.
  click(combo != nullptr ? combo->lineEdit() : box);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

void perform(QWidget& window, const QStringList& steps) {
  for (const QString& step : steps) {
    // '=' is checked before ':', so "txtSize=a:b" types "a:b"; an empty value after '=' just
    // clears the box.
    if (const qsizetype equals = step.indexOf(u'='); equals >= 0) {
      QWidget* const box = control(window, idNamed(step.left(equals)));
      typeInto(box, step.mid(equals + 1));
      QTest::keyClick(box, Qt::Key_Return);
    } else if (const qsizetype colon = step.indexOf(u':'); colon >= 0) {
      QWidget* const target = control(window, idNamed(step.left(colon)));
      click(target);
      // Any suffix other than "Right" presses Left, so "optVideo:Up" presses the left arrow.
      QTest::keyClick(target, step.mid(colon + 1) == QStringLiteral("Right") ? Qt::Key_Right : Qt::Key_Left);
    } else {
      click(control(window, idNamed(step)));
    }
  }
}

} // namespace tovik::testing
