#include "platform/qt/qtmessageboxes.h"

#include "qtcore/modeltext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

#include <utility>

namespace tovik {

namespace {

QMessageBox::Icon qtIcon(MessageBoxes::Icon icon) {
  switch (icon) {
  case MessageBoxes::Icon::Question:
    return QMessageBox::Question;
  case MessageBoxes::Icon::Information:
    return QMessageBox::Information;
  case MessageBoxes::Icon::Exclamation:
    return QMessageBox::Warning;
  }
  return QMessageBox::NoIcon;
}

// What the icon tells a person who sees it: the kind of the box.
QString kindOf(MessageBoxes::Icon icon) {
  switch (icon) {
  case MessageBoxes::Icon::Question:
    return QCoreApplication::translate("MessageBoxes", "Question");
  case MessageBoxes::Icon::Information:
    return QCoreApplication::translate("MessageBoxes", "Information");
  case MessageBoxes::Icon::Exclamation:
    return QCoreApplication::translate("MessageBoxes", "Warning");
  }
  return {};
}

} // namespace

QtMessageBoxes::QtMessageBoxes(QString title) : title_(std::move(title)) {}

MessageBoxes::Answer QtMessageBoxes::show(std::string_view text, Buttons buttons, Icon icon) {
  const bool yesNo = buttons == Buttons::YesNo;
  QMessageBox box(qtIcon(icon), title_, qText(text),
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  // The icon is a picture without a name. Named, object navigation reads
  // it; a screen reader presenting the box reads the box's own name, which
  // says the kind after the title (the visible title stays as it is). As the
  // box's description the kind would stand in for the text with Orca 48.
  const QString kind = kindOf(icon);
  box.setAccessibleName(QCoreApplication::translate("MessageBoxes", "%1: %2").arg(title_, kind));
  if (auto* const picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
    picture->setAccessibleName(kind);
  }
  if (yesNo) {
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box, or Escape, answers No.
    box.setEscapeButton(QMessageBox::No);
  }
  const int chosen = box.exec();
  if (!yesNo) {
    return Answer::Ok;
  }
  return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

} // namespace tovik
