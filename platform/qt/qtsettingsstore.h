#pragma once

#include "platform/settingsstore.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace tovik {

// The settings store on QSettings in the platform's native format, per user.
// Each application's values live under the organisation given here; on Linux
// that is <config>/<organisation>/<application>.conf, one group per section.
class QtSettingsStore : public SettingsStore {
public:
  explicit QtSettingsStore(QString organisation);

  std::string read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view defaultText) override;
  void write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;
  bool commit() override;
  std::string location() const override;

private:
  struct Pending {
    QString application;
    QString key; // "section/key"
    QString text;
  };

  bool commitApplication(const QString& application);

  QString organisation_;
  std::vector<Pending> pending_;
  QString lastApplication_;
};

} // namespace tovik
