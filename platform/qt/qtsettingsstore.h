#pragma once

#include "platform/settingsstore.h"

#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tovik {

// The settings store in its own INI file per application, in the user's
// configuration folder: <config>/<organisation>/<application>.conf, one group
// per section, in the text QSettings reads and writes. Every read goes to the
// disk and never writes; a commit replaces the file whole or not at all.
class QtSettingsStore : public SettingsStore {
public:
  explicit QtSettingsStore(QString organisation);

  std::string read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view defaultText) override;
  void write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;
  bool commit() override;
  std::string location() const override;

  // The most a settings file may hold to be read; a larger one counts as
  // holding no values.
  static constexpr qint64 maxFileSize = 1 << 20;

private:
  // section -> key -> text
  using Values = std::map<std::string, std::map<std::string, std::string>>;

  QString fileOf(const QString& application) const;
  static bool commitFile(const QString& path, const Values& values);

  QString organisation_;
  std::map<QString, Values> pending_;
  QString lastApplication_;
};

} // namespace tovik
