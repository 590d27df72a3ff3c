// Localisation: every user-visible text of the app is a key answered in the app language rather
// than the phone's (the bundle's override, region/RegionLocalization.h, picks the language).
#pragma once

#include <string>

namespace vantaline {

// The text of a key from the main bundle's default table, in the app language.
std::string localized(const std::string& key);
// The app name "Tandry" put in for "VELMO {AppName}" and "Velmo {AppName}", then for every other
// "{AppName}".
std::string replacingAppNamePlaceholder(std::string text);
// Every occurrence of the placeholder replaced by the value, left to right; a value that holds
// the placeholder is not replaced again.
std::string replacingEvery(std::string text,
                           const std::string& placeholder,
                           const std::string& value);

}  // namespace vantaline
