#pragma once

#include <QPalette>

namespace tovik::testing {

// A dark desktop palette: light text on a dark grey, its 3-D shades derived
// from the button face as Qt derives them, and a mid blue for links.
QPalette darkPalette();

} // namespace tovik::testing
