#include "platform/qt/qtsettingsstore.h"

#include "platform/ini/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tovik {

namespace {

// Long enough for another copy of the program to finish its save; a lock
// that is held longer is left alone and the save goes ahead without it.
constexpr int lockWaitMs = 3000;

std::string toUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The whole file when it is a regular file (or a link to one) of at most
// maxFileSize bytes. A FIFO, device, socket or folder is never opened for
// reading, so nothing blocks on it or is touched by it.
std::optional<std::string> readFile(const QString& path) {
#ifdef Q_OS_UNIX
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  // It may have been swapped for something else since.
  std::optional<std::string> content;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= QtSettingsStore::maxFileSize) {
    content.emplace();
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0 || content->size() + static_cast<std::size_t>(got) > QtSettingsStore::maxFileSize) {
        content.reset();
        break;
      }
      if (got == 0) {
        break;
      }
      content->append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return content;
#else
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > QtSettingsStore::maxFileSize) {
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return std::nullopt;
  }
  const QByteArray content = file.read(QtSettingsStore::maxFileSize + 1);
  if (content.size() > QtSettingsStore::maxFileSize) {
    return std::nullopt;
  }
  return content.toStdString();
#endif
}

// QSaveFile syncs before its rename but ignores a failure, which is where
// some file systems first report a full disk.
bool syncToDisk(QSaveFile& file) {
#ifdef Q_OS_UNIX
  return ::fsync(file.handle()) == 0;
#else
  Q_UNUSED(file);
  return true;
#endif
}

// Makes the rename itself last through a power cut. The new file is in place
// either way, so a folder that cannot be synced does not fail the save.
void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  Q_UNUSED(folder);
#endif
}

} // namespace

// Until the program names its application, its location is that of the
// application named like the organisation.
QtSettingsStore::QtSettingsStore(QString organisation)
    : organisation_(std::move(organisation)), lastApplication_(organisation_) {}

QString QtSettingsStore::fileOf(const QString& application) const {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + organisation_ +
         u'/' + application + QStringLiteral(".conf");
}

std::string QtSettingsStore::read(std::string_view application, std::string_view section,
                                  std::string_view key, std::string_view defaultText) {
  lastApplication_ = fromUtf8(application);
  const std::optional<std::string> file = readFile(fileOf(lastApplication_));
  if (!file) {
    return std::string(defaultText);
  }
  return ini::find(*file, section, key).value_or(std::string(defaultText));
}

void QtSettingsStore::write(std::string_view application, std::string_view section, std::string_view key,
                            std::string_view text) {
  lastApplication_ = fromUtf8(application);
  pending_[lastApplication_][std::string(section)][std::string(key)] = std::string(text);
}

bool QtSettingsStore::commit() {
  bool ok = true;
  for (const auto& [application, values] : pending_) {
    ok = commitFile(fileOf(application), values) && ok;
  }
  pending_.clear();
  return ok;
}

bool QtSettingsStore::commitFile(const QString& path, const Values& values) {
  const QFileInfo target(path);
  if (!QDir().mkpath(target.absolutePath())) {
    return false;
  }
  // Another copy of the program saving at the same moment waits here, so
  // that neither drops lines the other kept. The rename below keeps every
  // save whole even without the lock.
  QLockFile lock(path + QStringLiteral(".lock"));
  lock.tryLock(lockWaitMs);

  // A link is followed to the regular file it names; one to a device, a
  // FIFO or a folder would have that thing replaced, so is refused.
  if (target.exists() && !target.isFile()) {
    return false;
  }
  std::string text = readFile(path).value_or(std::string());
  for (const auto& [section, keys] : values) {
    text = ini::withValues(text, section, keys);
  }

  // Every step is checked: QSaveFile of Qt 6.4 renames after a failed flush.
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    return false;
  }
  const auto size = static_cast<qint64>(text.size());
  if (file.write(text.data(), size) != size || !file.flush() || !syncToDisk(file)) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    return false;
  }
  syncFolder(QFileInfo(QFileInfo(path).canonicalFilePath()).path());

  // Saved means the five values read back from the file now in place.
  const std::optional<std::string> written = readFile(path);
  if (!written) {
    return false;
  }
  for (const auto& [section, keys] : values) {
    for (const auto& [key, value] : keys) {
      if (ini::find(*written, section, key) != ini::validUtf8(value)) {
        return false;
      }
    }
  }
  return true;
}

std::string QtSettingsStore::location() const {
  return toUtf8(fileOf(lastApplication_));
}

} // namespace tovik
