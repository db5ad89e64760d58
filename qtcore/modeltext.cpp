/*
 * Turns UTF-8 model text into a QString, using the given length.
 */
#include "qtcore/modeltext.h"

namespace tovik {

QString qText(std::string_view text) {
  // The size bounds the read, so no terminating NUL is needed.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tovik
