/*
 * Works out the next step for an existing account from the stored profile, the region settings and
 * the user defaults, which are read again on each call, so nothing is kept here between calls. The
 * two functions that may show a migration screen return true only after asking the given screen to
 * show it. A caller can therefore stop at the first true and otherwise go on to the dashboard or
 * first-device choice.
 */
#include "account/AcceptanceContinuation.h"

#include "account/EmailVerificationViewController.h"
#include "account/UserAccount.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "sync/ViewManager.h"
#include "user/UserProfileManager.h"

namespace vantaline::acceptance {

namespace {
constexpr const char* kOlderAppURL = "tandry://";
}  // namespace

// Each key becomes its own map, so an entry with two keys gives two. With saved version "v2",
// [{v1: 0}, {v2: 0}] becomes [{v1: 0}, {v2: 1}]; values of other versions are passed on as stored.
platform::Array acceptedPolicyVersions(const UserProfile& profile, bool addWhenEmpty) {
  const std::string version = savedPolicyVersion();
  platform::Array versions;
  for (const platform::Value& entry : profile.policyVersionDictionaries()) {
    const platform::Dictionary* map = entry.asDictionary();
    // Entries that are not maps are dropped, so a list made up only of such entries counts as
    // empty below.
    if (!map)
      continue;
    for (const auto& [key, value] : *map)
      versions.push_back(platform::Value(
          platform::Dictionary{{key, key == version ? platform::Value(int64_t{1}) : value}}));
  }
  // The saved version is added only to an empty result; a list that has other versions but not
  // this one is returned without it.
  if (versions.empty() && addWhenEmpty)
    versions.push_back(platform::Value(platform::Dictionary{{version, int64_t{1}}}));
  return versions;
}

std::string policyTimeZone() {
  return currentTimeZoneOffsetText();
}

bool needsMigrationMarker() {
  if (!UserProfileManager::isOtherAppRootAccount())
    return false;
  // A missing profile counts as not yet marked, so the answer is then true.
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return !stored || !stored->appMigrationStatus();
}

void setMigratedBanner() {
  if (!UserProfileManager::isExternalAppRootUser())
    return;
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "bannerForTDMigratedUser");
  defaults->synchronize();
}

bool showOlderAppDevicesIfDue(BaseViewController& screen) {
  bool olderDevices = false;
  if (auto database = platform::db::Database::open()) {
    auto devices = ConnectedDevice::activeDevicesFromOtherApps(**database);
    // A failed query and an empty list both mean that there are no older devices.
    olderDevices = devices && !devices->empty();
  } else {
    LogManager::addError(database.error(), "Older apps' devices: the database did not open");
  }
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Without region settings or a devices section, the default that an empty configuration gives
  // decides.
  const bool migrationSupported =
      settings && settings->devicesConfiguration
          ? settings->devicesConfiguration->migrationSupportEnabled
          : RegionDevicesConfiguration(platform::Dictionary()).migrationSupportEnabled;
  if (!olderDevices || !migrationSupported ||
      platform::UserDefaults::standard()->boolForKey("migrationForTDUser") ||
      !UserProfileManager::isOtherAppRootAccount())
    return false;
  screen.showMigratedDevicesList(2);
  return true;
}

void markOlderAppSetUpDone() {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (stored && stored->appRoot() == "TD" &&
      platform::ui::Application::shared().canOpenURL(kOlderAppURL))
    platform::UserDefaults::standard()->setBool(true, "isFirstTimeLoginSetupDone");
}

bool showHistoryDataMigrateIfDue(BaseViewController& screen) {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!stored || stored->appOrigin() != "TD" || stored->tandrySync() ||
      UserProfileManager::isNorthAmericaCountry(RegionSettingsManager::shared().selectedCountry()))
    return false;
  screen.showHistoryDataMigrate();
  return true;
}

void routeToDashboardOrFirstDevice(BaseViewController& screen) {
  auto listed = UserProfileManager::fetchListedDevices(-1);
  // A list that could not be fetched is treated like an empty one and leads to the first-device
  // set-up.
  if (listed && !listed->empty()) {
    // The tabs are refreshed before the dashboard becomes the root.
    ViewManager::shared().refreshAvailableTabs(false);
    BaseViewController::showDashboardAsRoot();
    return;
  }
  LogManager::addLog("", "Add Device from Sign In");
  screen.showFirstDeviceSetUp();
}

void showEmailVerification(BaseViewController& screen, std::shared_ptr<UserAccount> account) {
  auto* navigation = screen.navigationController();
  auto verification =
      platform::ui::Storyboard::named("Account")->instantiate<EmailVerificationViewController>(
          "EmailVerificationViewController");
  if (!navigation || !verification)
    return;
  // The account is handed over before the push, so the screen already has it when it appears.
  verification->viewModel->userAccount = std::move(account);
  navigation->pushViewController(verification, true);
}

}  // namespace vantaline::acceptance
