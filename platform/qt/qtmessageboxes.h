#pragma once

#include "platform/messageboxes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string_view>

namespace tovik {

// Message boxes on QMessageBox, modal over their owner window.
class QtMessageBoxes : public MessageBoxes {
public:
  QtMessageBoxes(QWidget* owner, QString title);

  // The window the boxes are modal over, for one that is created after the
  // boxes (the window needs its logic, and the logic needs the boxes). Not
  // QObject parenthood: the boxes own nothing.
  void setOwner(QWidget* owner);

  Answer show(std::string_view text, Buttons buttons, Icon icon) override;

private:
  QPointer<QWidget> owner_;
  QString title_;
};

} // namespace tovik
