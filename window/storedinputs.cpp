/*
 * Turns an input into its store text, and a stored text back into a check box's value.
 */
#include "window/storedinputs.h"

#include "core/numbers.h"

namespace tovik::stored {

std::string storedText(const Window& window, const Input& input) {
  return isCheck(input) ? int16Text(window[input.control].value) : window[input.control].text;
}

std::int16_t checkValue(std::string_view text, const Input& input) {
  // A check box holds 0, 1 or 2 (greyed).
  const std::int16_t value = textToInt16(text);
  // A stored 3 loads as the built-in value.
  return value >= 0 && value <= 2 ? value : textToInt16(input.builtIn);
}

} // namespace tovik::stored
