#include "platform/qt/qtlauncher.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace tovik {

bool QtLauncher::openUrl(std::string_view url) {
  return QDesktopServices::openUrl(
      QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode));
}

} // namespace tovik
