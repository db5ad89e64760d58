#include "defaults/storeddefaults.h"

namespace tovik::defaults {

SettingsStore::Section load(SettingsStore& store) {
  return store.readSection(section);
}

std::string read(const SettingsStore::Section& stored, const Key& key) {
  const auto found = stored.find(key.name);
  return std::string(found == stored.end() ? key.builtIn : found->second);
}

void save(const Values& values, SettingsStore& store, MessageBoxes& boxes) {
  using Buttons = MessageBoxes::Buttons;
  using Icon = MessageBoxes::Icon;
  if (boxes.show(confirmText, Buttons::YesNo, Icon::Question) != MessageBoxes::Answer::Yes) {
    return;
  }
  store.write(section, length.name, values.length);
  store.write(section, size.name, values.size);
  store.write(section, audio.name, values.audio);
  store.write(section, audioBit.name, values.audioBit);
  store.write(section, videoSize.name, values.videoSize);
  // Saying "saved" when the store failed would let the user close the program
  // believing the defaults are kept.
  const SettingsStore::Outcome outcome = store.commit();
  if (!outcome.stored) {
    const std::string where = store.location();
    std::string text = "The defaults could not be saved";
    text += where.empty() ? std::string() : " to " + where;
    text += outcome.reason.empty() ? std::string(".") : ": " + outcome.reason + ".";
    text += " The defaults saved before are unchanged.";
    boxes.show(text, Buttons::Ok, Icon::Exclamation);
    return;
  }
  boxes.show(savedText, Buttons::Ok, Icon::Information);
}

void refuse(MessageBoxes& boxes) {
  boxes.show(refusedText, MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Exclamation);
}

} // namespace tovik::defaults
