// BaseViewController: the auto-login of a signed-in user and the home set-up that prepares every
// manager for the user, up to the sign-in completion.
#include <atomic>

#include "account/ProfileSetUp.h"
#include "account/SignInViewController.h"
#include "account/UserAccount.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "insights/UserGoals.h"
#include "legal/ConsentManager.h"
#include "logging/LogManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "migration/MigrationScreens.h"
#include "migration/TDGlobalMigrationManager.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/FeatureInterfaces.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "settings/TutorialOverlayManager.h"
#include "shell/AppDelegate.h"
#include "sync/CloudDataManager.h"
#include "ui/Localization.h"
#include "ui/UserDefaultsStore.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace autologin {

// The consent-management client runs for the user: the region uses it and the user default
// "onetrustenabled" is on.
bool consentClientOn() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // No selected region counts as off. The value is read afresh on each call, so it can change
  // between starting the client and handling its answer.
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

bool networkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be created counts as no network, which sends autoLogin to the stored
  // profile.
  return monitor && monitor->isReachable();
}

bool profileMigrationPending() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  // A missing profile counts as pending, just like one without a migration status, but only for
  // users who pass the first test.
  return UserProfileManager::isNonTDMAppRootUser() && (!profile || !profile->appMigrationStatus());
}

// The older app's markers: a "TD" account starts with the older app's switch-off; an account of
// the partner ECG app or the older app migrates for the first time.
void setOlderAppMarkers() {
  auto defaults = platform::UserDefaults::standard();
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (profile && profile->appRoot() == "TD") {
    // The status is set in the manager and written to the user defaults under the same name;
    // change both together. Since the branches exclude each other, a "TD" account does not get the
    // first-time flag here.
    TDGlobalMigrationManager::shared().setCurrentStatus(
        TDGlobalMigrationStatus::disableOldGlobalAppNotStarted);
    defaults->setObject(platform::Value("disableOldGlobalAppNotStarted"), "savedMigrationStatus");
  } else if (UserProfileManager::isExternalAppRootUser()) {
    defaults->setBool(true, "tdUserMigratingFirstTime");
  }
  defaults->synchronize();
}

std::weak_ptr<BaseViewController> weakScreen(BaseViewController& screen) {
  // shared_from_this yields the base type, hence the cast. The screen must already be owned by a
  // shared_ptr, otherwise shared_from_this throws; do not call this from a constructor.
  return std::static_pointer_cast<BaseViewController>(screen.shared_from_this());
}

std::shared_ptr<BaseViewController> strongScreen(BaseViewController& screen) {
  return std::static_pointer_cast<BaseViewController>(screen.shared_from_this());
}

}  // namespace autologin

// Entry point of the chain. A signed-out user ends at the sign-in screen; a signed-in one goes on
// through handleProfileFetch when the profile can be requested, or else straight to
// continueWithStoredProfile. Both ways can reach setUpHome, which leads through continueHomeSetUp
// to finishSignInRouting.
void BaseViewController::autoLogin(const UserAccount& userAccount) {
  auto appDelegate = AppDelegate::current();
  if (!appDelegate || !appDelegate->window())
    return;
  platform::UserNotificationCenter::current().setDelegate(appDelegate);
  UserDefaultsStore::encodeStoredEmailIfPlain();

  auto& regions = RegionSettingsManager::shared();
  // A saved country wins and becomes the selected one; otherwise the current country code is saved
  // for the next start. With neither, analytics is not configured here.
  if (auto saved = regions.savedCountrySelection()) {
    regions.setSelectedCountry(saved);
    WQAnalytics::configure();
  } else if (auto current = regions.currentCountryCode()) {
    regions.saveCountrySelection(current);
    WQAnalytics::configure();
  }

  if (!Authentication::isUserLoggedIn()) {
    SignInViewController::setAsRoot(appDelegate->window());
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  // setUpHome reads this default back to tell the features the login state, so it has to be
  // written before the chain goes on.
  defaults->setBool(true, "isUserLoggedIn");
  Authentication::setUserLoggedIn();
  defaults->synchronize();
  DataManager::shared().openDatabase(false);

  // The callbacks can outlive the caller's reference, so the account is copied once and that copy
  // is shared by all later steps; handleProfileFetch writes the country into it.
  auto account = std::make_shared<UserAccount>(userAccount);
  // The offline test comes first, so a full offline user causes neither a reachability check nor a
  // request.
  if (!UserProfileManager::isFullOfflineUser() && autologin::networkReachable()) {
    std::weak_ptr<BaseViewController> weak = autologin::weakScreen(*this);
    CloudDataManager::fetchUserProfile([weak, account](const platform::Dictionary& response) {
      if (auto self = weak.lock())
        self->handleProfileFetch(response, account);
    });
    return;
  }
  continueWithStoredProfile(account);
}

// Serves offline users, starts without a network and failed fetches. Unlike the path after a
// successful fetch, it can lead to the profile set-up screen, and only when consent is given or
// the policies are accepted.
void BaseViewController::continueWithStoredProfile(std::shared_ptr<UserAccount> account) {
  if (autologin::consentClientOn()) {
    std::weak_ptr<BaseViewController> weak = autologin::weakScreen(*this);
    // The error code is ignored here: anything but a given consent goes straight to the home
    // set-up, without an alert.
    ConsentManager::shared().initialize(
        UserProfileManager::currentUserState(),
        [weak, account](bool given, std::optional<ConsentErrorCode>) {
          auto self = weak.lock();
          if (!self)
            return;
          if (given)
            self->showProfileSetUpIfNeeded(account);
          else
            self->setUpHome(account);
        });
    return;
  }
  if (UserProfileManager::isForcedPolicyAccepted() &&
      UserProfileManager::hasAcceptedCurrentPolicies())
    showProfileSetUpIfNeeded(account);
  else
    setUpHome(account);
}

void BaseViewController::handleProfileFetch(const platform::Dictionary& response,
                                            std::shared_ptr<UserAccount> account) {
  const platform::Value success = response.get("success");
  // Only a boolean true counts as success; a text "true" is handled as a failed fetch.
  if (!success.isBool() || !success.boolValue()) {
    // The stored profile serves until the next start.
    LogManager::addLog("", "Profile fetch failed at sign-in; continuing with the stored profile");
    continueWithStoredProfile(account);
    return;
  }
  // The country and language are settled before the next step, which may already show a screen.
  account->selectedCountry = RegionSettingsManager::shared().selectedCountry();
  RegionSettingsManager::shared().applyAppLanguage();
  goToTermsAndPoliciesScreenOrNavigateToNextScreen(account);
}

void BaseViewController::goToTermsAndPoliciesScreenOrNavigateToNextScreen(
    std::shared_ptr<UserAccount> account) {
  if (autologin::consentClientOn()) {
    std::weak_ptr<BaseViewController> weak = autologin::weakScreen(*this);
    ConsentManager::shared().initialize(UserProfileManager::currentUserState(),
                                        [weak, account](std::optional<ConsentErrorCode> code) {
                                          if (auto self = weak.lock())
                                            self->handleConsentStart(code, account);
                                        });
    return;
  }
  setUpHome(account);
}

void BaseViewController::handleConsentStart(std::optional<ConsentErrorCode> code,
                                            std::shared_ptr<UserAccount> account) {
  // An empty code means the client started; it compares unequal to the enumerator and falls
  // through to the checks below.
  if (code == ConsentErrorCode::policyNotAccepted) {
    showMigratedPrivacy(account);
    return;
  }
  // The privacy screen is needed only if the client is on, the profile lacks its state and the
  // country has states. With all three true it is shown even when a code is set; with one false,
  // an empty code leads to setUpHome and a set code to the alert.
  if (!autologin::consentClientOn() || !isProfileStateMissing() || !selectedCountryHasStates()) {
    if (!code)
      setUpHome(account);
    else
      showConsentStartFailure(code);
    return;
  }
  showMigratedPrivacy(account);
}

void BaseViewController::showConsentStartFailure(std::optional<ConsentErrorCode> code) {
  if (!code)
    return;
  LogManager::addLog(
      "", "Consent client failed to start: " + std::to_string(static_cast<int64_t>(*code)));
  // The chain stops at this alert; nothing here goes on to setUpHome.
  showAlert(localized("def_something_went_wrong"));
}

void BaseViewController::showProfileSetUpIfNeeded(std::shared_ptr<UserAccount> account) {
  bool goalsStored = false;
  // A database that does not open counts as having no stored goals, so the set-up screen can still
  // appear. The result stays in scope in the else branch, where its error is read.
  if (auto database = platform::db::Database::open())
    goalsStored = UserGoals::fetch(UserProfileManager::currentUserEmail(), **database).has_value();
  else
    LogManager::addError(database.error(), "Profile set-up check: the database did not open");
  // Stored goals do not spare a full offline user the set-up; for that user only the visited
  // marker below does.
  if (goalsStored && !UserProfileManager::isFullOfflineUser()) {
    setUpHome(account);
    return;
  }
  // The test is whether a boolean is stored, not which one: a stored false also counts as visited.
  if (platform::UserDefaults::standard()->objectForKey("isProfileSetupScreenVisited").isBool()) {
    setUpHome(account);
    return;
  }
  std::weak_ptr<BaseViewController> weak = autologin::weakScreen(*this);
  showProfileSetUp(*this, [weak, account] {
    if (auto self = weak.lock())
      self->setUpHome(account);
  });
}

// Prepares the managers in a fixed order and then hands over to continueHomeSetUp from the
// language callback. Each path that skips or finishes the profile set-up comes through here, so
// steps added here run for offline users as well.
void BaseViewController::setUpHome(std::shared_ptr<UserAccount> account) {
  auto& regions = RegionSettingsManager::shared();
  regions.applyAppLanguage();
  TutorialOverlayManager::shared().tutorialOverlayDetailList.clear();

  auto& features = FeatureManager::shared();
  // Features hear of the region first, then the profile, then the login state. The first two are
  // skipped when there is no region or stored profile, while the login state is sent regardless.
  if (auto settings = regions.selectedRegionSettings())
    features.notifyRegionSettingsChanged(settings);
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    features.notifyUserProfileChanged(*profile);
  auto defaults = platform::UserDefaults::standard();
  const bool loggedIn = defaults->boolForKey("isUserLoggedIn");
  for (const auto& feature : features.features())
    if (auto* login = dynamic_cast<LoginFeatureInterface*>(feature.get()))
      login->updateLoginState(loggedIn);

  defaults->setObject(platform::Value(UserProfileManager::policyVersionToAccept()),
                      "policyVersion");
  defaults->synchronize();
  DataManager::shared();
  defaults->setBool(false, "isLoggedOut");
  defaults->synchronize();

  auto& connectivity = ConnectivityManager::shared();
  // Clears what an earlier session left behind, so the availability flag and the try counter start
  // afresh for this user.
  connectivity.configAvailable = false;
  connectivity.counterToTryConfigSetup = 0;
  auto& devices = ConnectedDeviceManager::shared();
  devices.setCompleteDeviceConfigList(ConnectedDeviceManager::readDeviceModelsList());
  devices.setDeviceConfigList(devices.loadDeviceConfigList());
  devices.setTeleHealthDeviceConfigList(devices.loadTeleHealthDeviceConfigList());

  PushAndInAppManager::shared().configurePushService(std::nullopt);
  WQAnalytics::shared().updateUserProperties();
  PushAndInAppManager::shared().updateLanguage();
  // Scheduling waits for the removal to report back, since a reminder scheduled earlier could be
  // swept away with the old ones. The reported result is ignored, so scheduling follows either
  // way.
  WQNotifications::shared().removePendingNotifications(
      "ekg", [](bool) { WQNotifications::shared().scheduleEKGReminderFromSettings(); });
  // The same order holds here: the refresh runs from the removal's callback. This is skipped for a
  // user with a paired watch, but the removal after it is not.
  if (!UserProfileManager::hasPairedKorvaneWatch(true))
    ReminderManager::removeAllPendingReminders([] { ReminderManager::refreshReminders(); });
  ReminderDataManager::removeAllPendingReminders();

  // finishSignInRouting repeats this test and the markers, because the answers that arrive in
  // between may have changed the profile.
  if (autologin::profileMigrationPending())
    autologin::setOlderAppMarkers();

  if (UserProfileManager::isCanadianUser() && !UserProfileManager::hasAppVersion()) {
    const int state = UserProfileManager::ekgHistoryState();
    // The exact opposite of the test in finishSignInRouting. State 3, or any state outside the
    // warning period, is recorded now; state 1 within the period is left for the routing, which
    // shows the onboarding.
    if (!isWithinEKGWarningPeriod() || state == 3)
      UserProfileManager::updateAppVersion(state);
  }

  std::weak_ptr<BaseViewController> weak = autologin::weakScreen(*this);
  // The first call in this method applied the language without waiting; this one reports the
  // language, and the chain continues only from its callback. If the screen is gone by then, the
  // chain ends.
  regions.applyAppLanguage(
      [weak, account](const std::string& language, std::shared_ptr<const platform::Bundle>) {
        if (auto self = weak.lock())
          self->continueHomeSetUp(language, account);
      });
}

void BaseViewController::continueHomeSetUp(const std::string& language,
                                           std::shared_ptr<UserAccount> account) {
  UserProfileManager::updateLocale(language);
  // From here on the screen is held strongly: the route closure keeps it alive until the routing
  // has run, unlike the weak captures of the earlier steps.
  auto screen = autologin::strongScreen(*this);
  // Routing is queued once, whatever the heart-education answer does.
  auto routed = std::make_shared<std::atomic<bool>>(false);
  auto route = [screen, account, routed] {
    // Copies of the closure share one flag. exchange returns the old value, so the first call sees
    // false and goes on, and a second sees true and returns. Being atomic, this holds even if
    // calls come from different threads.
    if (routed->exchange(true))
      return;
    // The routing pushes screens, so it is queued on the main thread whichever thread the answer
    // arrives on.
    platform::DispatchQueue::main()->async(
        [screen, account] { screen->finishSignInRouting(account); });
  };
  if (UserProfileManager::isFullOfflineUser()) {
    route();
    return;
  }
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  // This does not end the method: the display settings below are then built from an empty
  // dictionary, and the routing still follows.
  if (!settings || !settings->appDisplayConfiguration)
    WebService::forceLogoutIfLoggedIn();
  const RegionAppDisplaySettingsConfiguration display =
      settings && settings->appDisplayConfiguration
          ? *settings->appDisplayConfiguration
          : RegionAppDisplaySettingsConfiguration(platform::Dictionary());
  // Without a saved country the article request is never sent: route at once.
  if (display.isHeartEducationAvailable && regions.savedCountrySelection()) {
    // The answer's content is ignored, so a failed answer routes just like a good one.
    CloudDataManager::fetchHeartEducationArticle([route](const platform::Dictionary&) { route(); });
    return;
  }
  route();
}

// Decides the first screen after the set-up. A pending migration without accepted policies ends in
// the onboarding or the privacy screen; next comes the Canadian EKG check, and whatever passes
// both goes to handleLegacyAppMigrationState.
void BaseViewController::finishSignInRouting(std::shared_ptr<UserAccount> account) {
  if (autologin::profileMigrationPending()) {
    autologin::setOlderAppMarkers();
    if (!UserProfileManager::isForcedPolicyAccepted()) {
      if (UserProfileManager::isCanadianUser()) {
        const MigratedUserType kind = UserProfileManager::migratedUserType();
        // Both conditions are needed for the onboarding: a user of kind noOnboarding, or one who
        // is not an external-app user, falls through to the privacy screen. So does a user who is
        // neither Canadian nor from the US.
        if (UserProfileManager::isExternalAppRootUser() && kind != MigratedUserType::noOnboarding) {
          pushMigratedOnboarding(kind, std::nullopt, std::nullopt);
          return;
        }
      } else if (UserProfileManager::isUSUser()) {
        const MigratedUSUserType kind = UserProfileManager::migratedUSUserType();
        if (UserProfileManager::isExternalAppRootUser() &&
            kind != MigratedUSUserType::noOnboarding) {
          pushMigratedOnboarding(std::nullopt, std::nullopt, kind);
          return;
        }
      }
      showMigratedPrivacy(account);
      return;
    }
  }
  // Reached without a pending migration, or with one whose policies are already accepted.
  if (UserProfileManager::isCanadianUser() && !UserProfileManager::hasAppVersion()) {
    const int state = UserProfileManager::ekgHistoryState();
    if (isWithinEKGWarningPeriod() && state != 3) {
      auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
      // State 2 with data sharing on skips the onboarding, and no app version is recorded here.
      // State 2 with sharing off or no stored profile, and state 1, both show it.
      if (!(state == 2 && profile && profile->zqEKGDataShare())) {
        pushMigratedOnboarding(std::nullopt, state, std::nullopt);
        return;
      }
    } else {
      UserProfileManager::updateAppVersion(state);
    }
  }
  handleLegacyAppMigrationState(account);
}

// Each call in finishSignInRouting fills exactly one of the three values and leaves the others
// empty, which tells the screen which case it serves.
void BaseViewController::pushMigratedOnboarding(
    std::optional<MigratedUserType> migratedUserType,
    std::optional<int> tdUserType,
    std::optional<MigratedUSUserType> migratedUSUserType) {
  // Without the storyboard, the screen in it or a navigation controller, nothing is pushed and the
  // method returns quietly.
  auto board = platform::ui::Storyboard::named("TandryDeviceMigration");
  if (!board || !board->contains("TDMigratedOnboardingViewController"))
    return;
  auto screen =
      board->instantiate<TDMigratedOnboardingViewController>("TDMigratedOnboardingViewController");
  if (!screen)
    return;
  // Set before the push, so the values are in place when the screen comes up.
  screen->migratedUserType = migratedUserType;
  screen->tdUserType = tdUserType;
  screen->migratedUSUserType = migratedUSUserType;
  if (auto* navigation = navigationController())
    navigation->pushViewController(screen, true);
}

}  // namespace vantaline
