#pragma once

#include "platform/messageboxes.h"

#include <QString>

#include <string_view>

namespace tovik {

// Message boxes on QMessageBox, modal over the window a person works in when
// one is shown (the application's active window): each box answers what was
// just done in that window. The boxes own nothing.
class QtMessageBoxes : public MessageBoxes {
public:
  explicit QtMessageBoxes(QString title);

  Answer show(std::string_view text, Buttons buttons, Icon icon) override;

private:
  QString title_;
};

} // namespace tovik
