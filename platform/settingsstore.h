#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tovik {

// A per-user store of one application's text values, addressed by section
// and key. Which application's values it holds is settled when it is made.
class SettingsStore {
public:
  // The keys of one section and their texts.
  using Section = std::map<std::string, std::string, std::less<>>;

  // How a commit went: stored, or why not.
  struct Outcome {
    bool stored = false;
    std::string reason; // for telling the user when not stored; may be empty
  };

  virtual ~SettingsStore() = default;

  // Every key of the section with its text, from one read of the store, so
  // that the values are always one saved set. Empty when nothing is stored.
  virtual Section readSection(std::string_view section) = 0;

  // Writes are collected until commit() stores them together.
  virtual void write(std::string_view section, std::string_view key, std::string_view text) = 0;

  // Stores the writes made since the last commit. When they could not be
  // stored, the values stored before then stay as they were.
  virtual Outcome commit() = 0;

  // Where the store keeps its data, for telling the user; may be empty.
  virtual std::string location() const = 0;

  // Why the last readSection() gave no values although the store has a file
  // for them (it could not be read: no permission, too large, not a regular
  // file, ...), naming the file, for telling the user; empty when the read
  // went well or nothing is stored.
  virtual std::string readProblem() const = 0;
};

} // namespace tovik
