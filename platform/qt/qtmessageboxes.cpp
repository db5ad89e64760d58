#include "platform/qt/qtmessageboxes.h"

#include "platform/qt/qtext.h"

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

} // namespace

QtMessageBoxes::QtMessageBoxes(QWidget* owner, QString title) : owner_(owner), title_(std::move(title)) {}

void QtMessageBoxes::setOwner(QWidget* owner) {
  owner_ = owner;
}

MessageBoxes::Answer QtMessageBoxes::show(std::string_view text, Buttons buttons, Icon icon) {
  const bool yesNo = buttons == Buttons::YesNo;
  QMessageBox box(qtIcon(icon), title_, qText(text),
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner_);
  box.setTextFormat(Qt::PlainText);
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
