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

namespace {

// The region code of the listed country with that code.
std::optional<std::string> regionCodeOf(const std::optional<std::string>& countryCode) {
  if (!countryCode)
    return std::nullopt;
  auto countries = RegionSettingsManager::shared().sortedCountryList();
  if (!countries)
    return std::nullopt;
  for (const auto& country : *countries)
    if (country.countryCode == *countryCode)
      return country.regionCode;
  return std::nullopt;
}

}  // namespace

// Date fields take the order of the selected region and the signed-in user's locale; date and
// time formats the region codes of the selected and the profile's country.
const bool dateOrderInstalled = [] {
  componentContext().selectedCountryRegionCode = [] {
    return regionCodeOf(RegionSettingsManager::shared().selectedCountry());
  };
  componentContext().profileCountryRegionCode = []() -> std::optional<std::string> {
    auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
    if (!profile)
      return std::nullopt;
    return regionCodeOf(profile->country());
  };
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
