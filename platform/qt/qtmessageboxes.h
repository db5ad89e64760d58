#pragma once

#include "platform/messageboxes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string_view>

namespace tovik {

// Message boxes on QMessageBox, modal over the parent window.
class QtMessageBoxes : public MessageBoxes {
public:
  QtMessageBoxes(QWidget* parent, QString title);

  // For a parent that is created after the boxes (the window needs its logic,
  // and the logic needs the boxes).
  void setParent(QWidget* parent) { parent_ = parent; }

  Answer show(std::string_view text, Buttons buttons, Icon icon) override;

private:
  QPointer<QWidget> parent_;
  QString title_;
};

} // namespace tovik
