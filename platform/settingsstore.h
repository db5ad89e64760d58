#pragma once

#include <string>
#include <string_view>

namespace tovik {

// A per-user store of text values addressed by application, section and key.
class SettingsStore {
public:
  virtual ~SettingsStore() = default;

  // The stored text, or defaultText when the key was never stored.
  virtual std::string read(std::string_view application, std::string_view section, std::string_view key,
                           std::string_view defaultText) = 0;

  // Writes are collected until commit() stores them together.
  virtual void write(std::string_view application, std::string_view section, std::string_view key,
                     std::string_view text) = 0;

  // Stores the writes made since the last commit. Returns false when they could
  // not be stored; the values stored before then stay as they were.
  virtual bool commit() = 0;

  // Where the store keeps its data, for telling the user; may be empty.
  virtual std::string location() const = 0;
};

} // namespace tovik
