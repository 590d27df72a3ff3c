#include "region/RegionSettingsManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"

namespace vantaline {

RegionSettingsManager& RegionSettingsManager::shared() {
  static RegionSettingsManager* instance = [] {
    auto* made = new RegionSettingsManager();
    platform::testing::registerReset("vantaline.RegionSettingsManager",
                                     [made] { made->selectedCountry.reset(); });
    return made;
  }();
  return *instance;
}

std::optional<std::string> RegionSettingsManager::currentCountryCode() const {
  if (selectedCountry && !selectedCountry->empty())
    return selectedCountry;
  auto saved = platform::UserDefaults::standard()->stringForKey("countrySelection");
  if (saved && !saved->empty())
    return saved;
  return std::nullopt;
}

}  // namespace vantaline
