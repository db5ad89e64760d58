#pragma once

#include "platform/messageboxes.h"
#include "platform/settingsstore.h"

#include <string>
#include <string_view>

// The five inputs kept as per-user defaults: their keys in the settings store,
// their built-in values, and the dialogue around saving them.
namespace tovik::defaults {

inline constexpr std::string_view application = "TovikBit";
inline constexpr std::string_view section = "Default";

struct Key {
  std::string_view name;
  std::string_view builtIn;
};

inline constexpr Key length{"Length", "120"};
inline constexpr Key size{"Size", "640"};
inline constexpr Key audioBit{"AudioBit", "64"};
inline constexpr Key audio{"Audio", "1"};
inline constexpr Key videoSize{"VidSize", "550"};

// The stored keys, from one read of the store: one saved set.
SettingsStore::Section load(SettingsStore& store);

// The stored text of a key, or its built-in value when it was never stored.
std::string read(const SettingsStore::Section& stored, const Key& key);

// The texts to save, exactly as the window holds them.
struct Values {
  std::string length;
  std::string size;
  std::string audio; // the audio check box's value as text
  std::string audioBit;
  std::string videoSize;
};

inline constexpr std::string_view confirmText = "Save the current values as default?";
inline constexpr std::string_view savedText = "Current values saved as default";
inline constexpr std::string_view refusedText = "Can't save to defaults with invalid values";

// Asks, writes the five keys in their order and tells the user whether the
// store kept them. Every outcome is told to the user; the caller has nothing
// left to do with it.
void save(const Values& values, SettingsStore& store, MessageBoxes& boxes);

// Tells the user that invalid inputs are not saved.
void refuse(MessageBoxes& boxes);

} // namespace tovik::defaults
