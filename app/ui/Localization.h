// Localisation: every user-visible text of the app is a key answered in the app language rather
// than the phone's. specialLocalizedString is the lookup that RegionSettingsManager installs as
// the bundle's localisation override when it is created: the main bundle's keys are answered from
// the app language's bundle (RegionSettingsManager::localizationBundle()); another bundle's keys
// (the ECG kit's) follow the signed-in user's locale within the region's languages.
#pragma once

#include <optional>
#include <string>

namespace platform {
class Bundle;
}

namespace vantaline {

// The text of a key from the main bundle's default table, in the app language.
std::string localized(const std::string& key);
// The app name "Tandry" put in for "VELMO {AppName}" and then for every other "{AppName}".
std::string replacingAppNamePlaceholder(std::string text);

// The override lookup for `bundle`; reaches the platform's lookup through
// Bundle::platformLocalizedString. A missing key answers as the platform does.
std::string specialLocalizedString(const platform::Bundle& bundle,
                                   const std::string& key,
                                   const std::optional<std::string>& value,
                                   const std::optional<std::string>& table);

}  // namespace vantaline
