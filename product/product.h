#pragma once

#include "product/version.h"

#include <cstdint>
#include <string_view>

// The product's name as people see it, its version and its contact details.
// What the stored defaults are filed under is the defaults' own
// (window/storedinputs.h) and never follows the name shown here.
namespace tovik::product {

// Titles the message boxes and names the program to the desktop.
inline constexpr std::string_view title = "TovikBit";

// From the build's one version, project(VERSION) in CMakeLists.txt.
inline constexpr std::int16_t versionMajor = TOVIKBIT_VERSION_MAJOR;
inline constexpr std::int16_t versionMinor = TOVIKBIT_VERSION_MINOR;
inline constexpr std::int16_t versionRevision = TOVIKBIT_VERSION_PATCH;

// The window caption before startup; startup adds the version to it.
inline constexpr std::string_view caption = "Halvern - Pellomar";

inline constexpr std::string_view authorLine = "EMail Author: me@tovikbit.example";

// The address shown in the window, and the page that clicking it opens.
inline constexpr std::string_view webSite = "https://tovikbit.example/";
inline constexpr std::string_view webPage = "https://tovikbit.example/index.html";

} // namespace tovik::product
