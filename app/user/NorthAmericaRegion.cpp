#include "user/NorthAmericaRegion.h"

#include "data/UserProfile.h"
#include "region/RegionSettingsManager.h"
#include "ui/ComponentContext.h"
#include "user/UserProfileManager.h"

namespace vantaline {

bool isNorthAmericaRegion() {
  return UserProfileManager::isNorthAmericaCountry(
      RegionSettingsManager::shared().selectedCountry());
}

// Date fields take the order of the selected region and the signed-in user's locale.
const bool dateOrderInstalled = [] {
  componentContext().isMonthFirstRegion = isNorthAmericaRegion;
  componentContext().userLocale = []() -> std::optional<std::string> {
    auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
    if (!profile)
      return std::nullopt;
    return profile->locale();
  };
  return true;
}();

}  // namespace vantaline
