/*
 * Passes an address, parsed in strict mode, to QDesktopServices and returns whether it opened.
 */
#include "platform/qt/qtlauncher.h"

#include "qtcore/modeltext.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace tovik {

bool QtLauncher::openUrl(std::string_view url) {
  return QDesktopServices::openUrl(QUrl(qText(url), QUrl::StrictMode));
}

} // namespace tovik
