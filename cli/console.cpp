/*
 * Implements the terminal's platform services. Reads pass through to an optional backing store and
 * are kept. Any write, save, message box or page opening ends the program through internalError,
 * which flushes its line to standard error and aborts.
 */
#include "cli/console.h"

#include <cstdio>
#include <cstdlib>

namespace tovik::cli {

void internalError(std::string_view what) {
  std::fprintf(stderr, "tovikbit-rate: internal error: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

SettingsStore::Section ReadOnlyStore::readSection(std::string_view section) {
  // With no backing store the read is empty, so lastRead then reports no stored input at all.
  lastRead_ = backing_ != nullptr ? backing_->readSection(section) : Section{};
  return lastRead_;
}

void ReadOnlyStore::write(std::string_view, std::string_view key, std::string_view) {
  internalError("the stored defaults were to be written (" + std::string(key) + ")");
}

SettingsStore::Outcome ReadOnlyStore::commit() {
  internalError("the stored defaults were to be saved");
}

std::string ReadOnlyStore::location() const {
  return backing_ != nullptr ? backing_->location() : std::string();
}

MessageBoxes::Answer ConsoleBoxes::show(std::string_view text, Buttons, Icon) {
  internalError("a message box was to be shown: " + std::string(text));
}

bool NoLauncher::openUrl(std::string_view url) {
  internalError("the web page was to be opened: " + std::string(url));
}

} // namespace tovik::cli
