#pragma once

#include <QString>

#include <string_view>

namespace tovik {

// A text of the model (UTF-8, not NUL-terminated) as Qt holds it. The one
// conversion the view, the program, the Qt services and the tests share.
QString qText(std::string_view text);

} // namespace tovik
