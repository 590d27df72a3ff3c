/*
 * Turns the bundle's option table, the region's settings and two stored flags into what the
 * profile tab shows and where it goes next. The constructor computes the region and device
 * answers, then loads the table; filterProfileOptions later removes entries by those answers, and
 * pendingNavigationIdentifier searches the list as last filtered. The two free functions at the
 * end need no model: they read the navigation flags and the stores of records waiting for the
 * cloud.
 */
#include "account/ProfileViewModel.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/UserFeatureChecks.h"
#include "sync/VitalDataManager.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"

namespace vantaline {

namespace profileviewmodel {

// Drops every option whose text identifier is `identifier`; others keep their order.
void removeOption(platform::Array& options, const std::string& identifier) {
  // An option whose identifier is missing or not a text is kept: the type is tested before
  // stringValue() is compared.
  options.erase(std::remove_if(options.begin(), options.end(),
                               [&](const platform::Value& option) {
                                 const platform::Value id =
                                     option[ProfileViewModel::KEY_PROFILE_IDENTIFIER];
                                 return id.isString() && id.stringValue() == identifier;
                               }),
                options.end());
}

}  // namespace profileviewmodel

ProfileOptionParameter ProfileOptionParameter::makeCurrent() {
  ProfileOptionParameter parameter;
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  // Without selected settings, or when they lack this part, a configuration made from an empty
  // dictionary stands in, so the reads below need no null test. The devices configuration is
  // handled the same way.
  const RegionAppDisplaySettingsConfiguration display =
      settings && settings->appDisplayConfiguration
          ? *settings->appDisplayConfiguration
          : RegionAppDisplaySettingsConfiguration(platform::Dictionary());
  parameter.medicalConditionsEnabled = display.medicalConditionsEnabled;
  const RegionDevicesConfiguration devices =
      settings && settings->devicesConfiguration
          ? *settings->devicesConfiguration
          : RegionDevicesConfiguration(platform::Dictionary());
  parameter.isEkgAvailable = devices.isEKGFeatureAvailable();
  parameter.isUserRegionNorthAmerica =
      UserProfileManager::isNorthAmericaCountry(regions.selectedCountry());
  parameter.isGlobalAppInstalled = platform::ui::Application::shared().canOpenURL("tandry://");
  return parameter;
}

ProfileViewModel::ProfileViewModel()
    : profileOptionParameter(ProfileOptionParameter::makeCurrent()) {
  loadProfileOptions();
}

void ProfileViewModel::loadProfileOptions() {
  // Cleared before the first early return, so a failed load leaves an empty list and not the
  // previous one.
  profileOptions.clear();
  auto path = platform::Bundle::main().pathForResource("ProfileOptions", "plist");
  if (!path)
    return;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isArray())
    return;
  const platform::Array& entries = *table->asArray();
  // One entry of another type rejects the whole table, because the filters and the search index
  // each entry by key. An empty array passes.
  if (!std::all_of(entries.begin(), entries.end(),
                   [](const platform::Value& entry) { return entry.isDictionary(); }))
    return;
  profileOptions = entries;
}

const platform::Array& ProfileViewModel::filterProfileOptions(const platform::Array& options,
                                                              bool isConsentPlatformActive) {
  // Works on a copy because the argument may be profileOptions itself, which is replaced at the
  // end. The returned reference is to that member, so the next load or filter changes what it
  // shows.
  platform::Array filtered = options;
  const ProfileOptionParameter& parameter = profileOptionParameter;
  if (!parameter.medicalConditionsEnabled)
    profileviewmodel::removeOption(filtered, IDENTIFIER_PROFILE_MEDICAL_CONDITIONS);
  if (!isConsentPlatformActive)
    profileviewmodel::removeOption(filtered, "TermsAndConditionsViewController");
  if (!parameter.isEkgAvailable)
    profileviewmodel::removeOption(filtered, IDENTIFIER_EKG_SETTINGS);
  // The migration stays when both hold: the country is outside North America and the older app is
  // installed.
  if (parameter.isUserRegionNorthAmerica || !parameter.isGlobalAppInstalled)
    profileviewmodel::removeOption(filtered, IDENTIFIER_PROFILE_MIGRATE_DATE);
  profileOptions = std::move(filtered);
  return profileOptions;
}

std::optional<std::string> ProfileViewModel::pendingNavigationIdentifier() {
  auto defaults = platform::UserDefaults::standard();
  std::string key;
  std::string target;
  // With both flags set the app settings win; the other flag stays set for a later call.
  if (defaults->boolForKey("canMoveToAppSettings")) {
    key = "canMoveToAppSettings";
    target = IDENTIFIER_PROFILE_APP_WATCH_SETTINGS;
  } else if (defaults->boolForKey("canMoveToConnectedDevices")) {
    key = "canMoveToConnectedDevices";
    target = IDENTIFIER_PROFILE_CONNECTED_DEVICES;
  } else {
    return std::nullopt;
  }
  const bool listed =
      std::any_of(profileOptions.begin(), profileOptions.end(), [&](const platform::Value& o) {
        const platform::Value id = o[KEY_PROFILE_IDENTIFIER];
        return id.isString() && id.stringValue() == target;
      });
  if (!listed)
    return std::nullopt;
  // Cleared once the target is known to be listed, so a request is answered a single time.
  defaults->setBool(false, key);
  defaults->synchronize();
  return target;
}

bool isSettingsNavigationPending() {
  auto defaults = platform::UserDefaults::standard();
  return defaults->boolForKey("canMoveToAppSettings") ||
         defaults->boolForKey("canMoveToConnectedDevices");
}

bool hasUnsyncedDataForLogout() {
  // The checks stop at the first store with something waiting. A null result for the daily tags
  // counts as nothing unsynchronised.
  const bool unsynced = UserProfileManager::hasUnsyncedUserData() ||
                        UserProfileManager::hasUnsyncedReminders() ||
                        [] {
                          auto tags = UserDailyTags::fetchUnsynced();
                          return tags && !tags->empty();
                        }() ||
                        VitalDataManager::shared().hasUnsyncedData();
  return unsynced && isCloudSyncEnabledForUser();
}

}  // namespace vantaline
