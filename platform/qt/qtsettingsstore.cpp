#include "platform/qt/qtsettingsstore.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace tovik {

namespace {

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QString keyPath(std::string_view section, std::string_view key) {
  return fromUtf8(section) + u'/' + fromUtf8(key);
}

// A hand-edited value with a comma ("1,5") reads back as a list; the person
// meant the text.
QString textOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) {
    return value.toStringList().join(u',');
  }
  return value.toString();
}

} // namespace

// Until the program names its application, its location is that of the
// application named like the organisation.
QtSettingsStore::QtSettingsStore(QString organisation)
    : organisation_(std::move(organisation)), lastApplication_(organisation_) {}

std::string QtSettingsStore::read(std::string_view application, std::string_view section,
                                  std::string_view key, std::string_view defaultText) {
  lastApplication_ = fromUtf8(application);
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation_, lastApplication_);
  const QString path = keyPath(section, key);
  if (!settings.contains(path)) {
    return std::string(defaultText);
  }
  return toUtf8(textOf(settings.value(path)));
}

void QtSettingsStore::write(std::string_view application, std::string_view section, std::string_view key,
                            std::string_view text) {
  lastApplication_ = fromUtf8(application);
  pending_.push_back({lastApplication_, keyPath(section, key), fromUtf8(text)});
}

bool QtSettingsStore::commit() {
  QStringList applications;
  for (const Pending& p : pending_) {
    if (!applications.contains(p.application)) {
      applications.append(p.application);
    }
  }
  bool ok = true;
  for (const QString& application : std::as_const(applications)) {
    ok = commitApplication(application) && ok;
  }
  pending_.clear();
  return ok;
}

bool QtSettingsStore::commitApplication(const QString& application) {
  // A fresh object each time: QSettings keeps the first error it met.
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation_, application);
  // A file that did not parse leaves the status at FormatError, which then
  // hides how the write went; only whether the file can be written is known.
  const bool statusTells = settings.status() == QSettings::NoError;
  const bool writable = settings.isWritable();

  std::vector<std::pair<QString, std::optional<QVariant>>> before;
  for (const Pending& p : pending_) {
    if (p.application == application) {
      before.emplace_back(p.key,
                          settings.contains(p.key) ? std::optional(settings.value(p.key)) : std::nullopt);
      settings.setValue(p.key, p.text);
    }
  }
  settings.sync();
  if (writable && (!statusTells || settings.status() == QSettings::NoError)) {
    return true;
  }
  // QSaveFile left the file on disk as it was, but every QSettings of this
  // process shares one cache of it, which now holds the unsaved values. Put
  // the earlier ones back so that later reads agree with the disk.
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    if (it->second) {
      settings.setValue(it->first, *it->second);
    } else {
      settings.remove(it->first);
    }
  }
  return false;
}

std::string QtSettingsStore::location() const {
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation_, lastApplication_);
  return toUtf8(settings.fileName());
}

} // namespace tovik
