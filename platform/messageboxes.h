#pragma once

#include <string_view>

namespace tovik {

// Modal message boxes over the window, titled with the product's name.
class MessageBoxes {
public:
  enum class Buttons { Ok, YesNo };
  enum class Icon { Question, Information, Exclamation };
  enum class Answer { Ok, Yes, No };

  virtual ~MessageBoxes() = default;

  // Blocks until the user answers; closing a Yes/No box counts as No.
  virtual Answer show(std::string_view text, Buttons buttons, Icon icon) = 0;
};

} // namespace tovik
