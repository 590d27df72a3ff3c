// The app's localisation override, which RegionSettingsManager installs on the bundles when it is
// created: the main bundle's keys are answered from the app language's bundle
// (RegionSettingsManager::localizationBundle()); another bundle's keys (the ECG kit's) follow the
// signed-in user's locale within the region's languages.
#pragma once

#include <optional>
#include <string>

namespace platform {
class Bundle;
}

namespace vantaline {

// The override lookup for `bundle`; reaches the platform's lookup through
// Bundle::platformLocalizedString. A missing key answers as the platform does.
std::string specialLocalizedString(const platform::Bundle& bundle,
                                   const std::string& key,
                                   const std::optional<std::string>& value,
                                   const std::optional<std::string>& table);

// The localisation the override answers `bundle`'s texts from, for the localised resources other
// than texts (the images): for the main bundle the app language's folder, nullopt while the app
// language's bundle is the main bundle itself; another bundle is left to the platform's choice.
std::optional<std::string> specialLocalization(const platform::Bundle& bundle);

}  // namespace vantaline
