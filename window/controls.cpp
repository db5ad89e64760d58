/*
 * Collects the option buttons that share a container with the given button, in control-table
 * order.
 */
#include "window/controls.h"

namespace tovik {

std::vector<Id> optionGroup(Id button) {
  std::vector<Id> group;
  for (const ControlRow& row : controls) {
    if (row.kind == Kind::OptionButton && row.container == rowOf(button).container) {
      group.push_back(row.id);
    }
  }
  return group;
}

} // namespace tovik
