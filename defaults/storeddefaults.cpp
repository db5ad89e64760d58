/*
 * Runs the save dialogue: it asks first, writes each entry, commits once and reports success or
 * the store's failure with its location and reason; refuse only reports.
 */
#include "defaults/storeddefaults.h"

namespace tovik::defaults {

void save(std::string_view section, const std::vector<Entry>& entries, SettingsStore& store,
          MessageBoxes& boxes) {
  using Buttons = MessageBoxes::Buttons;
  using Icon = MessageBoxes::Icon;
  // Any answer but Yes writes nothing.
  if (boxes.show(confirmText, Buttons::YesNo, Icon::Question) != MessageBoxes::Answer::Yes) {
    return;
  }
  for (const Entry& entry : entries) {
    store.write(section, entry.key, entry.text);
  }
  // Saying "saved" when the store failed would let the user close the program
  // believing the defaults are kept.
  const SettingsStore::Outcome outcome = store.commit();
  if (!outcome.stored) {
    const std::string where = store.location();
    std::string text = "The defaults could not be saved";
    // An empty location or reason is dropped, so the message still reads as one sentence.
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
