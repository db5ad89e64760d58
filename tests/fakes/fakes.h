#pragma once

#include "platform/launcher.h"
#include "platform/messageboxes.h"
#include "platform/settingsstore.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::fakes {

// Settings kept in memory; writes wait for commit(), which can be made to fail.
class Store : public SettingsStore {
public:
  using Key = std::string; // "section/key"

  Section readSection(std::string_view section) override;
  void write(std::string_view section, std::string_view key, std::string_view text) override;
  Outcome commit() override;
  std::string location() const override { return "/home/user/.config/TovikBit.conf"; }
  std::string readProblem() const override { return problem; }

  // Stores a value as if saved earlier (section "Default").
  void put(std::string_view key, std::string_view text);
  std::map<Key, std::string> stored;
  std::map<Key, std::string> pending;
  std::vector<std::string> reads;  // the section of each read
  std::vector<std::string> writes; // keys in the order written
  bool failCommits = false;
  std::string problem; // what readProblem() says, whatever was read
};

// Message boxes that record what was shown and answer from a list.
class Boxes : public MessageBoxes {
public:
  struct Shown {
    std::string text;
    Buttons buttons;
    Icon icon;
  };
  Answer show(std::string_view text, Buttons buttons, Icon icon) override;

  std::deque<Answer> answers;
  std::vector<Shown> shown;
  int unexpected = 0; // boxes shown with no answer queued
};

class Launcher : public tovik::Launcher {
public:
  bool openUrl(std::string_view url) override;

  std::vector<std::string> opened;
  bool works = true;
};

} // namespace tovik::fakes
