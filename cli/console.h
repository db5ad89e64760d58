#pragma once

#include "platform/launcher.h"
#include "platform/messageboxes.h"
#include "platform/settingsstore.h"

#include <string>
#include <string_view>

// The platform services of the window's model when it runs in a terminal:
// the stored defaults read and never written, and no dialogue at all. The
// model shows a message box only around saving the defaults and opening the
// web page, which the terminal program never asks for; should one be shown,
// or a write be made, the program stops at once and says so, rather than
// waiting for an answer nobody can give or touching the user's file.
namespace tovik::cli {

// Reads the section through `backing`, or reads nothing when there is none
// (the built-in defaults). Remembers what the last read returned, so that the
// program can say where each input came from.
class ReadOnlyStore : public SettingsStore {
public:
  explicit ReadOnlyStore(SettingsStore* backing) : backing_(backing) {}

  Section readSection(std::string_view section) override;
  void write(std::string_view section, std::string_view key, std::string_view text) override;
  Outcome commit() override;
  std::string location() const override;
  std::string readProblem() const override { return backing_ != nullptr ? backing_->readProblem() : ""; }

  const Section& lastRead() const { return lastRead_; }

private:
  SettingsStore* backing_;
  Section lastRead_;
};

class ConsoleBoxes : public MessageBoxes {
public:
  Answer show(std::string_view text, Buttons buttons, Icon icon) override;
};

class NoLauncher : public Launcher {
public:
  bool openUrl(std::string_view url) override;
};

// Writes "internal error: <what>" to standard error and aborts.
[[noreturn]] void internalError(std::string_view what);

} // namespace tovik::cli
