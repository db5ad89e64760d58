#pragma once

#include "platform/messageboxes.h"
#include "platform/settingsstore.h"

#include <string>
#include <string_view>
#include <vector>

// The dialogue around saving the stored defaults: asking, writing them
// together and telling the user how it went. Which inputs are kept, under
// which keys, is the window's table of stored inputs (window/storedinputs.h).
namespace tovik::defaults {

// One value to save, exactly as the window holds it.
struct Entry {
  std::string_view key;
  std::string text;
};

inline constexpr std::string_view confirmText = "Save the current values as default?";
inline constexpr std::string_view savedText = "Current values saved as default";
inline constexpr std::string_view refusedText = "Can't save to defaults with invalid values";

// Asks, writes the entries in their order under `section` and tells the user
// whether the store kept them. Every outcome is told to the user; the caller
// has nothing left to do with it.
void save(std::string_view section, const std::vector<Entry>& entries, SettingsStore& store,
          MessageBoxes& boxes);

// Tells the user that invalid inputs are not saved.
void refuse(MessageBoxes& boxes);

} // namespace tovik::defaults
