/*
 * In-memory fakes for the settings store, message boxes and URL launcher, each recording its calls
 * for tests to read; the store keeps writes in pending until commit copies them into stored.
 */
#include "fakes/fakes.h"

namespace tovik::fakes {

namespace {

std::string join(std::string_view section, std::string_view key) {
  return std::string(section) + "/" + std::string(key);
}

} // namespace

SettingsStore::Section Store::readSection(std::string_view section) {
  // The prefix ends in "/", so "Default/Length" is found as "Length" and no other section's keys
  // match.
  const std::string prefix = join(section, "");
  reads.emplace_back(section);
  Section found;
  for (const auto& [key, text] : stored) {
    if (key.starts_with(prefix)) {
      found.emplace(key.substr(prefix.size()), text);
    }
  }
  return found;
}

void Store::write(std::string_view section, std::string_view key, std::string_view text) {
  writes.emplace_back(key);
  pending[join(section, key)] = text;
}

SettingsStore::Outcome Store::commit() {
  if (failCommits) {
    // A failed commit drops the pending writes, so a later commit never saves them.
    pending.clear();
    return {false, "the disk is full"};
  }
  for (auto& [key, text] : pending) {
    stored[key] = text;
  }
  pending.clear();
  return {true, {}};
}

void Store::put(std::string_view key, std::string_view text) {
  // Seeding goes straight to stored, leaving writes empty.
  stored[join("Default", key)] = text;
}

MessageBoxes::Answer Boxes::show(std::string_view text, Buttons buttons, Icon icon) {
  shown.push_back({std::string(text), buttons, icon});
  if (answers.empty()) {
    ++unexpected;
    // With no answer queued: Ok for an Ok box, otherwise No, counted in unexpected.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
  }
  const Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

bool Launcher::openUrl(std::string_view url) {
  opened.emplace_back(url);
  return works;
}

} // namespace tovik::fakes
