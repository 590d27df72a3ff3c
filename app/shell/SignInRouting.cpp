// The base screen's sign-in completion, the shell's SignInFlow: the completion of a sign-in (the
// older apps' migration decision and the first route) and the routing operations it leads to.
#include <algorithm>
#include <cctype>

#include "account/UserAccount.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/mydevices/ConnectedDevicesViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/HalvernEnrollmentViewController.h"
#include "health/HealthAppManager.h"
#include "logging/LogManager.h"
#include "migration/MigrationScreens.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "screen/ScreenFlows.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/ViewManager.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {
namespace signinroute {

// The older app generation is installed.
constexpr const char* kOlderAppURL = "tandry://";
// Set by the push handling when the app was opened from a tapped push message.
constexpr const char* kPushOpenedKey = "isOpenFromPushMessage";

// Only asks whether the system could open the address; the older app is not launched.
bool olderAppInstalled() {
  return platform::ui::Application::shared().canOpenURL(kOlderAppURL);
}

// A counter that was never written reads as 0, so a first attempt is below the limits checked
// later.
int64_t integerDefault(const char* key) {
  const platform::Value value = platform::UserDefaults::standard()->objectForKey(key);
  return value.isNumber() ? value.integerValue() : 0;
}

// The default database, or none after logging why it could not be opened.
std::shared_ptr<platform::db::Database> openDefaultDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), purpose);
    return nullptr;
  }
  return *database;
}

// A deleted reading counts as well: a user who removed their only reading has still been through a
// measurement. If the database does not open the answer is false.
bool hasBloodPressureReading() {
  auto database = openDefaultDatabase("Blood-pressure onboarding: the database did not open");
  if (!database)
    return false;
  return BloodPressure::fetchLatestValidReading(*database).has_value() ||
         BloodPressure::fetchLatestDeletedReading(*database).has_value();
}

bool cloudUserEnabled() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  return feature && feature->isEnabled();
}

// True for the switch-off that is still due, under way or failed, which are the states worth
// dispatching again; every other status gives false.
bool isDisablingStatus(TDGlobalMigrationStatus status) {
  return status == TDGlobalMigrationStatus::disableOldGlobalAppNotStarted ||
         status == TDGlobalMigrationStatus::disableOldGlobalStarted ||
         status == TDGlobalMigrationStatus::disableOldGlobalFailed;
}

std::string lowerCasedText(std::string text) {
  // The character is taken as unsigned because passing a negative char to tolower is undefined,
  // and bytes of non-ASCII UTF-8 text can be negative. The change is made byte by byte, so
  // multi-byte letters are not properly lowered.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The address under "emailAddress" (Base64 of UTF-8); empty when missing or undecodable.
std::string storedEmailAddress() {
  auto stored = platform::UserDefaults::standard()->stringForKey("emailAddress");
  if (!stored)
    return {};
  auto decoded = platform::Base64::decode(*stored);
  return decoded ? decoded->toString() : std::string();
}

// The 530 or 531 scale's weight filter of the profile is reset, and the profile uploaded.
void resetProfileWeightFilter() {
  const std::string email = lowerCasedText(storedEmailAddress());
  auto profile = UserProfile::fetch(email);
  if (!profile)
    return;
  // The changes go to a detached copy, which is then saved. The upload follows only when the save
  // succeeded and the user is not a fully offline one.
  UserProfile copy(profile->detachedCopy());
  copy.setWeightRange(-1);
  copy.setIsWeightFilteringActive(false);
  if (UserProfileManager::saveUserProfile(copy) && !UserProfileManager::isFullOfflineUser())
    SynchronizationManager::shared().syncProfile();
}

// Decides the first route after a sign-in as a chain of early exits: policies, devices of the
// older apps, region, data migration, then the switch-off of the older app. The first case that
// applies shows a screen, routes on or dispatches a migration status, and returns. A new case must
// therefore also end in one of these, or the user is left where they are.
void handleLegacyAppMigrationState(BaseViewController& screen,
                                   std::shared_ptr<UserAccount> account) {
  auto defaults = platform::UserDefaults::standard();
  UserProfileManager::requestInsightDashboardContent();

  // The blood-pressure onboarding counts as done once the user has a reading.
  if (defaults->objectForKey("visitedBPMesurmentOnboardingFlow").isAbsent()) {
    // A user whose readings sync from the cloud may not have them on the device yet. For such a
    // user the key stays absent, so a later sign-in can decide, instead of a false being stored
    // from an empty local database.
    const bool cloudHistory = !defaults->objectForKey("bloodPressureLastSyncTime").isAbsent() &&
                              signinroute::cloudUserEnabled();
    if (!cloudHistory)
      defaults->setBool(signinroute::hasBloodPressureReading(), "visitedBPMesurmentOnboardingFlow");
  }

  // This exit comes before the login is recorded: until the policies are accepted, this method
  // neither marks the user as signed in nor starts the health sync.
  if (!UserProfileManager::hasAcceptedLatestPolicy() ||
      !UserProfileManager::hasAcceptedCurrentPolicies()) {
    screen.showMigratedPrivacy(account);
    return;
  }

  defaults->setBool(true, "isUserLoggedIn");
  Authentication::setUserLoggedIn();
  defaults->synchronize();
  DataManager::shared().openDatabase(false);
  CloudDataManager::updatePushNotificationToken();
  if (HealthAppManager::isAuthorised())
    HealthAppManager::shared().syncAllVitals();

  // Devices of the older apps that the region lets the user take over.
  bool otherAppsDevices = false;
  // A database that does not open and a query that fails both count as no devices, so sign-in goes
  // on.
  if (auto database = signinroute::openDefaultDatabase("Older apps' devices")) {
    auto devices = ConnectedDevice::activeDevicesFromOtherApps(*database);
    otherAppsDevices = devices && !devices->empty();
  }
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  // Without region settings or a devices section, the default comes from a configuration built
  // from an empty dictionary, which keeps that default in one place.
  const bool migrationSupported =
      settings && settings->devicesConfiguration
          ? settings->devicesConfiguration->migrationSupportEnabled
          : RegionDevicesConfiguration(platform::Dictionary()).migrationSupportEnabled;
  if (otherAppsDevices && migrationSupported && !defaults->boolForKey("migrationForTDUser") &&
      UserProfileManager::isOtherAppRootAccount()) {
    screen.showMigratedDevicesList(1);
    return;
  }

  // North American users leave here, so the saved migration status is neither loaded nor observed
  // for them.
  if (UserProfileManager::isNorthAmericaCountry(regions.selectedCountry())) {
    screen.routeAfterSignIn();
    return;
  }

  auto& migration = TDGlobalMigrationManager::shared();
  const TDGlobalMigrationStatus status = TDGlobalMigrationManager::savedMigrationStatus();
  // The manager gets the saved status and starts observing before any branch below dispatches a
  // status or starts a transfer.
  migration.setCurrentStatus(status);
  migration.observeMigrationNotifications();

  if (UserProfileManager::isTDMAppRootAccount() && signinroute::olderAppInstalled() &&
      status != TDGlobalMigrationStatus::completed) {
    // The older app's data migration.
    UserProfileManager::createDefaultUserRecords();
    // An interrupted transfer is started again and the user goes on into the app at once, without
    // the migration being dispatched.
    if (status == TDGlobalMigrationStatus::dataTransferInProgress) {
      TDGlobalDataManager::shared().startMigration();
      screen.routeAfterSignIn();
      return;
    }
    // After a failure, or from the third recorded attempt of either kind, the user is let into the
    // app instead of being held by the migration: a count of 2 still tries, 3 does not.
    if (status == TDGlobalMigrationStatus::failed ||
        signinroute::integerDefault("numberOfGlobalAppMigrationAttempts") > 2 ||
        signinroute::integerDefault("numberOfGlobalAppDisableAttempts") > 2) {
      screen.routeAfterSignIn();
      return;
    }
    // No route is taken here; the flow now depends on what reacts to the dispatched status. The
    // first-time setup is marked as not done, whereas the switch-off below marks it as done.
    defaults->setBool(false, "isFirstTimeLoginSetupDone");
    migration.dispatchStatusUpdate(status);
    return;
  }

  // The switch-off of the older app.
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  // Also reached by users whose data migration is completed. A missing profile, another root or an
  // older app no longer installed means there is nothing to switch off.
  if (!profile || profile->appRoot() != "TD" || !signinroute::olderAppInstalled()) {
    screen.routeAfterSignIn();
    return;
  }
  UserProfileManager::createDefaultUserRecords();
  defaults->setBool(true, "isFirstTimeLoginSetupDone");
  if (signinroute::isDisablingStatus(status)) {
    // The same limit as for the data migration: from a count of 3 the switch-off is given up and
    // the user is routed on.
    if (signinroute::integerDefault("numberOfGlobalAppDisableAttempts") > 2) {
      screen.routeAfterSignIn();
      return;
    }
    migration.dispatchStatusUpdate(status);
    return;
  }
  screen.routeAfterSignIn();
}

// Unpairs the devices still recorded when the app is freshly installed. The error logged first
// only records that the removal took place; it does not report a failure.
void removeDevicesOnFreshInstall(BaseViewController& screen) {
  auto defaults = platform::UserDefaults::standard();
  if (!defaults->boolForKey("isFreshInstall"))
    return;
  LogManager::addError(
      platform::Error("AppInitiationError",
                      static_cast<int64_t>(AppInitiationError::DeleteDeviceDetailsException),
                      platform::Value("DeleteDeviceDetailsException")),
      "Remove devices on fresh install");
  // Cleared before the database is opened, so the removal is tried once per install, even when the
  // database or the device query then fails.
  defaults->setBool(false, "isFreshInstall");

  auto database = signinroute::openDefaultDatabase("Remove devices on fresh install");
  if (!database)
    return;
  auto devices = ConnectedDevice::devices(-1, 1, -1, false, *database);
  if (!devices)
    return;
  // The screen's own view model is reused when it has one; unpairSelectedDevice takes no argument
  // and works on the device set in it, so each device is put there first.
  if (!screen.connectedDeviceViewModel)
    screen.connectedDeviceViewModel = std::make_shared<ConnectedDevicesViewModel>();
  for (const auto& device : *devices) {
    screen.connectedDeviceViewModel->device = device;
    screen.connectedDeviceViewModel->unpairSelectedDevice();
    // Read back from the model after the unpairing rather than taken from the loop, hence the null
    // check.
    const auto& selected = screen.connectedDeviceViewModel->device;
    if (selected && ConnectedDeviceManager::shared().isScale530Or531(
                        signinroute::lowerCasedText(selected->deviceLocalName())))
      signinroute::resetProfileWeightFilter();
  }
}

void routeAfterSignIn(BaseViewController& screen) {
  screen.removeDevicesOnFreshInstall();
  // A member of the care programme is asked about the enrolment first; its answer leads on.
  if (HalvernEnrollmentViewController::showIfDue(screen))
    return;
  auto listed = UserProfileManager::fetchListedDevices(-1);
  // Any listed device is enough for the dashboard, whatever the skip flag or the number of
  // supported models.
  if (listed && !listed->empty()) {
    screen.goToDashboard(false);
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  // Skipping the device selection counts only when there is a choice. With a single supported
  // model the skip is ignored, and the user is sent to the personal details instead of a selection
  // list.
  const bool oneModel = ConnectedDeviceManager::shared().deviceConfigList().size() == 1;
  if (defaults->boolForKey("deviceSelectionSkipStatus") && !oneModel) {
    screen.goToDashboard(false);
    return;
  }
  if (!defaults->boolForKey(signinroute::kPushOpenedKey)) {
    LogManager::addLog("", "Add Device from Sign In");
    if (oneModel)
      screen.showPersonalDetails();
    else
      screen.showPairingDeviceSelection();
    return;
  }
  // The mark is used up here, so the push shortcut to the dashboard works for one sign-in and the
  // next one without devices offers pairing again.
  defaults->removeObjectForKey(signinroute::kPushOpenedKey);
  screen.goToDashboard(false);
}

void goToDashboard(BaseViewController& screen, bool isPairFlow) {
  // False does not clear an earlier "isPairFlowToDashboard"; it only leaves it untouched.
  if (isPairFlow) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "isPairFlowToDashboard");
    defaults->synchronize();
  }
  ViewManager::shared().refreshAvailableTabs(false);
  screen.showDashboardAsRoot();
}

void showMigratedPrivacy(BaseViewController& screen, std::shared_ptr<UserAccount> userAccount) {
  auto board = platform::ui::Storyboard::named("TandryDeviceMigration");
  // Returns without showing anything when the storyboard or the scene is missing. The lookup by
  // identifier comes first, so an unknown scene is not instantiated.
  if (!board || !board->contains("TDMigratedPrivacyViewController"))
    return;
  auto privacy =
      board->instantiate<TDMigratedPrivacyViewController>("TDMigratedPrivacyViewController");
  if (!privacy)
    return;
  privacy->hideBackButton = true;
  privacy->viewModel.userAccount = std::move(userAccount);
  if (auto* navigation = screen.navigationController())
    navigation->pushViewController(privacy, true);
}

// Adapter between the base screen and the functions above; it keeps no state, so one instance
// serves every screen. The calls must keep their signinroute:: prefix: inside the class the plain
// name finds the member of the same name, which would call itself without end.
class SignInRouting final : public SignInFlow {
 public:
  void handleLegacyAppMigrationState(BaseViewController& screen,
                                     std::shared_ptr<UserAccount> account) override {
    signinroute::handleLegacyAppMigrationState(screen, account);
  }
  void removeDevicesOnFreshInstall(BaseViewController& screen) override {
    signinroute::removeDevicesOnFreshInstall(screen);
  }
  void routeAfterSignIn(BaseViewController& screen) override {
    signinroute::routeAfterSignIn(screen);
  }
  void goToDashboard(BaseViewController& screen, bool isPairFlow) override {
    signinroute::goToDashboard(screen, isPairFlow);
  }
  void showMigratedPrivacy(BaseViewController& screen,
                           std::shared_ptr<UserAccount> userAccount) override {
    signinroute::showMigratedPrivacy(screen, userAccount);
  }
};

// Installs the flow during static initialisation, so screenFlows() must be usable that early. The
// constant exists only to run the lambda.
const bool signInInstalled = [] {
  screenFlows().signIn = std::make_shared<SignInRouting>();
  return true;
}();

}  // namespace signinroute

}  // namespace vantaline
