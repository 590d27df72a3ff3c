// The base screen's auto-login, the shell's AutoLoginFlow: the auto-login of a signed-in user and
// the home set-up that prepares every manager for the user, up to the sign-in completion.
#include <atomic>

#include "account/ProfileSetUp.h"
#include "account/SignInViewController.h"
#include "account/UserAccount.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/Authentication.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "health/HealthAppManager.h"
#include "legal/ConsentManager.h"
#include "logging/LogManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "migration/MigrationScreens.h"
#include "migration/TDGlobalMigrationManager.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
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
#include "screen/ScreenFlows.h"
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
  // Without selected region settings the answer is false, so callers take the path based on the
  // stored policy checks.
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

// Takes a fresh look on each call. If no monitor can be created the network counts as unreachable,
// which sends autoLogin to the stored profile.
bool networkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

// A missing stored profile counts as pending, just like one without a migration status. An account
// that does not come from another app is not pending in either case.
bool profileMigrationPending() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return UserProfileManager::isOtherAppRootAccount() &&
         (!profile || !profile->appMigrationStatus());
}

// The older app's markers: a "TD" account starts with the older app's switch-off; an account of
// the partner ECG app or the older app migrates for the first time.
void setOlderAppMarkers() {
  // Runs from setUpHome and again from finishSignInRouting while the migration is pending, so
  // whatever is added here must bear being repeated.
  auto defaults = platform::UserDefaults::standard();
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (profile && profile->appRoot() == "TD") {
    // The status goes to the manager and, as text, to the user defaults; change the two together
    // so that they keep agreeing.
    TDGlobalMigrationManager::shared().setCurrentStatus(
        TDGlobalMigrationStatus::disableOldGlobalAppNotStarted);
    defaults->setObject(platform::Value("disableOldGlobalAppNotStarted"), "savedMigrationStatus");
  } else if (UserProfileManager::isExternalAppRootUser()) {
    defaults->setBool(true, "tdUserMigratingFirstTime");
    HealthAppManager::shared().recordAuthorisationStatuses();
  }
  defaults->synchronize();
}

// The screen must already be owned by a shared pointer, or shared_from_this throws. Callbacks hold
// this weak pointer so that a pending request does not keep a closed screen alive.
std::weak_ptr<BaseViewController> weakScreen(BaseViewController& screen) {
  return std::static_pointer_cast<BaseViewController>(screen.shared_from_this());
}

// Keeps the screen alive for as long as the result is held. continueHomeSetUp uses it so that the
// queued routing still finds its screen.
std::shared_ptr<BaseViewController> strongScreen(BaseViewController& screen) {
  return std::static_pointer_cast<BaseViewController>(screen.shared_from_this());
}

// Entry of the flow. It settles the country, turns away signed-out users, opens the database and
// then goes on with either a fetched or the stored profile. Without an app delegate or a window it
// does nothing.
void autoLogin(BaseViewController& screen, const UserAccount& userAccount) {
  auto appDelegate = AppDelegate::current();
  if (!appDelegate || !appDelegate->window())
    return;
  platform::UserNotificationCenter::current().setDelegate(appDelegate);
  UserDefaultsStore::encodeStoredEmailIfPlain();

  auto& regions = RegionSettingsManager::shared();
  // A saved country wins over the current one, which is saved only when there was no earlier
  // choice. Analytics is configured after the country is settled, and not at all here when neither
  // exists.
  if (auto saved = regions.savedCountrySelection()) {
    regions.setSelectedCountry(saved);
    WQAnalytics::configure();
  } else if (auto current = regions.currentCountryCode()) {
    regions.saveCountrySelection(current);
    WQAnalytics::configure();
  }

  // Checked before the database is opened and the login flag written: a signed-out user gets the
  // sign-in screen as root and none of the steps below.
  if (!Authentication::isUserLoggedIn()) {
    SignInViewController::setAsRoot(appDelegate->window());
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  // setUpHome reads this flag back and passes it to the features that follow the login state.
  defaults->setBool(true, "isUserLoggedIn");
  Authentication::setUserLoggedIn();
  defaults->synchronize();
  // Must come before the routing, because the later profile set-up check reads the stored goals.
  DataManager::shared().openDatabase(false);

  // A shared copy is needed, since the callbacks can run after the caller's reference has ended.
  auto account = std::make_shared<UserAccount>(userAccount);
  // A full offline user is tested first and causes no reachability check. Both cases skip the
  // fetch and continue with the stored profile.
  if (!UserProfileManager::isFullOfflineUser() && networkReachable()) {
    std::weak_ptr<BaseViewController> weak = weakScreen(screen);
    CloudDataManager::fetchUserProfile([weak, account](const platform::Dictionary& response) {
      if (auto self = weak.lock())
        self->handleProfileFetch(response, account);
    });
    return;
  }
  screen.continueWithStoredProfile(account);
}

// Chooses between the profile set-up check and home. The consent client decides when it is on;
// otherwise both stored policy checks have to pass.
void continueWithStoredProfile(BaseViewController& screen, std::shared_ptr<UserAccount> account) {
  if (consentClientOn()) {
    std::weak_ptr<BaseViewController> weak = weakScreen(screen);
    ConsentManager::shared().initialize(
        UserProfileManager::currentUserState(),
        [weak, account](bool given, std::optional<ConsentErrorCode>) {
          // The error code is ignored here: consent that is not given leads to home whatever the
          // cause, and a screen that is gone ends the chain.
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
  if (UserProfileManager::hasAcceptedLatestPolicy() &&
      UserProfileManager::hasAcceptedCurrentPolicies())
    screen.showProfileSetUpIfNeeded(account);
  else
    screen.setUpHome(account);
}

void handleProfileFetch(BaseViewController& screen,
                        const platform::Dictionary& response,
                        std::shared_ptr<UserAccount> account) {
  // Only a boolean true counts as success. A value of another type, such as the text "true", is
  // handled like a failed fetch.
  const platform::Value success = response.get("success");
  if (!success.isBool() || !success.boolValue()) {
    // The stored profile serves until the next start.
    LogManager::addLog("", "Profile fetch failed at sign-in; continuing with the stored profile");
    screen.continueWithStoredProfile(account);
    return;
  }
  // The account is shared with the callbacks that follow, so the country set here is seen by the
  // later steps.
  account->selectedCountry = RegionSettingsManager::shared().selectedCountry();
  RegionSettingsManager::shared().applyAppLanguage();
  screen.goToTermsAndPoliciesScreenOrNavigateToNextScreen(account);
}

// Past the consent and policy checks of the post-sign-in routing. A user who has just signed in on
// the screen first meets the profile set-up check, as the start-up's check of a stored profile
// does: a new user (no goals record, no set-up visited) answers the profile questions and sets
// the goals before home. With a policy still owed the home set-up leads to its acceptance first.
void continueAfterPolicyChecks(BaseViewController& screen, std::shared_ptr<UserAccount> account) {
  if (screen.checksProfileSetUpBeforeHome() && UserProfileManager::hasAcceptedLatestPolicy() &&
      UserProfileManager::hasAcceptedCurrentPolicies())
    screen.showProfileSetUpIfNeeded(account);
  else
    screen.setUpHome(account);
}

void goToTermsAndPoliciesScreenOrNavigateToNextScreen(BaseViewController& screen,
                                                      std::shared_ptr<UserAccount> account) {
  if (consentClientOn()) {
    std::weak_ptr<BaseViewController> weak = weakScreen(screen);
    // This callback brings only an optional code, and an empty one means that no error was
    // reported. handleConsentStart does the sorting.
    ConsentManager::shared().initialize(UserProfileManager::currentUserState(),
                                        [weak, account](std::optional<ConsentErrorCode> code) {
                                          if (auto self = weak.lock())
                                            self->handleConsentStart(code, account);
                                        });
    return;
  }
  continueAfterPolicyChecks(screen, account);
}

// An unaccepted policy goes to the privacy screen at once. The other outcomes depend on whether
// the user's state is still needed.
void handleConsentStart(BaseViewController& screen,
                        std::optional<ConsentErrorCode> code,
                        std::shared_ptr<UserAccount> account) {
  if (code == ConsentErrorCode::policyNotAccepted) {
    screen.showMigratedPrivacy(account);
    return;
  }
  // The state is needed only if the client is on, the profile lacks a state and the country has
  // states. With all three true the privacy screen is shown even for another error code. If one is
  // false, an empty code continues and a set code shows the failure.
  if (!consentClientOn() || !screen.isProfileStateMissing() || !screen.selectedCountryHasStates()) {
    if (!code)
      continueAfterPolicyChecks(screen, account);
    else
      screen.showConsentStartFailure(code);
    return;
  }
  screen.showMigratedPrivacy(account);
}

void showConsentStartFailure(BaseViewController& screen, std::optional<ConsentErrorCode> code) {
  if (!code)
    return;
  // The log gets the numeric code while the user sees only the general text. The flow takes no
  // further step towards home after this alert.
  LogManager::addLog(
      "", "Consent client failed to start: " + std::to_string(static_cast<int64_t>(*code)));
  screen.showAlert(localized("def_something_went_wrong"));
}

// Leads to home if the questions were dealt with before, and otherwise shows the profile set-up
// first. A database that does not open is logged and treated as having no goals, so the second
// check decides.
void showProfileSetUpIfNeeded(BaseViewController& screen, std::shared_ptr<UserAccount> account) {
  bool goalsStored = false;
  if (auto database = platform::db::Database::open())
    goalsStored = UserGoals::fetch(UserProfileManager::currentUserEmail(), **database).has_value();
  else
    LogManager::addError(database.error(), "Profile set-up check: the database did not open");
  // Stored goals do not settle it for a full offline user, who still goes through the visited
  // check below.
  if (goalsStored && !UserProfileManager::isFullOfflineUser()) {
    screen.setUpHome(account);
    return;
  }
  // Tests that a boolean is stored, not its value: a stored false counts as visited just like a
  // stored true.
  if (platform::UserDefaults::standard()->objectForKey("isProfileSetupScreenVisited").isBool()) {
    screen.setUpHome(account);
    return;
  }
  std::weak_ptr<BaseViewController> weak = weakScreen(screen);
  pushProfileSetup(screen, [weak, account] {
    if (auto self = weak.lock())
      self->setUpHome(account);
  });
}

// Prepares the shared managers in a fixed order and then applies the language once more with a
// callback, which carries on in continueHomeSetUp. It can be reached from several branches of the
// flow.
void setUpHome(BaseViewController& screen, std::shared_ptr<UserAccount> account) {
  auto& regions = RegionSettingsManager::shared();
  regions.applyAppLanguage();
  // Emptied before loading so that no entry from an earlier run of the set-up is left behind.
  TutorialOverlayManager::shared().tutorialOverlayDetailList.clear();
  TutorialOverlayManager::shared().loadTutorialOverlayDetails();

  auto& features = FeatureManager::shared();
  // Features hear of the region first, then of the user profile and last of the login state. A
  // missing region or profile is skipped without stopping the rest.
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
  // The flag stays false while the three device lists are rebuilt. It turns true before the
  // notification is posted, so a listener that reads it finds the configuration ready.
  connectivity.configAvailable = false;
  connectivity.counterToTryConfigSetup = 0;
  auto& devices = ConnectedDeviceManager::shared();
  devices.setCompleteDeviceConfigList(ConnectedDeviceManager::readDeviceModelsList());
  devices.setDeviceConfigList(devices.loadDeviceConfigList());
  devices.setTeleHealthDeviceConfigList(devices.loadTeleHealthDeviceConfigList());
  // The device configuration is ready with its catalogues: screens waiting for it go on.
  connectivity.configAvailable = true;
  platform::NotificationCenter::defaultCenter().post(notificationname::configFileStatus());

  PushAndInAppManager::shared().configurePushService(std::nullopt);
  WQAnalytics::shared().updateUserProperties();
  PushAndInAppManager::shared().updateLanguage();
  // The new reminder is scheduled only in the removal's callback; scheduled earlier, it could be
  // removed together with the old ones.
  WQNotifications::shared().removePendingNotifications(
      "ekg", [](bool) { WQNotifications::shared().scheduleEKGReminderFromSettings(); });
  // The same order of removing and then scheduling, but only when no paired watch is found. The
  // replanning below runs in both cases and does not wait for this callback.
  if (!UserProfileManager::hasPairedKorvaneWatch(true))
    ReminderManager::removeAllPendingReminderNotifications(
        [](bool) { ReminderManager::scheduleUserReminderNotifications(); });
  ReminderDataManager::replanAllReminderNotifications();

  if (profileMigrationPending())
    setOlderAppMarkers();

  if (UserProfileManager::isCanadaUser() && !UserProfileManager::hasAppVersion()) {
    const TDUserType state = UserProfileManager::ekgHistoryState();
    // The version is written now only if no onboarding is due. For a user inside the warning
    // period with another state it stays unwritten, so that finishSignInRouting can still show the
    // onboarding.
    if (!screen.isWithinEKGWarningPeriod() ||
        state == TDUserType::tdUserWithoutVelmoDuetraWithoutEKGData)
      UserProfileManager::updateAppVersion(state);
  }

  std::weak_ptr<BaseViewController> weak = weakScreen(screen);
  // Unlike the call at the start of the set-up, this one waits: the routing goes on only once the
  // callback delivers the language.
  regions.applyAppLanguage(
      [weak, account](const std::string& language, std::shared_ptr<const platform::Bundle>) {
        if (auto self = weak.lock())
          self->continueHomeSetUp(language, account);
      });
}

void continueHomeSetUp(BaseViewController& screen,
                       const std::string& language,
                       std::shared_ptr<UserAccount> account) {
  UserProfileManager::updateLocale(language);
  auto strong = strongScreen(screen);
  // Routing is queued once, whatever the heart-education answer does.
  auto routed = std::make_shared<std::atomic<bool>>(false);
  // Copies of this callable share one flag through the shared pointer, so a second call does
  // nothing whichever copy it comes from.
  auto route = [strong, account, routed] {
    // The exchange returns the earlier value: the first call gets false and goes on, a later one
    // gets true and leaves. Being atomic, it holds even if calls come from different threads.
    if (routed->exchange(true))
      return;
    // Routing changes screens and therefore belongs on the main queue. Queuing it also lets the
    // present call finish first.
    platform::DispatchQueue::main()->async(
        [strong, account] { strong->finishSignInRouting(account); });
  };
  // An offline user is routed before the region check and the article request, so neither applies.
  if (UserProfileManager::isFullOfflineUser()) {
    route();
    return;
  }
  auto& regions = RegionSettingsManager::shared();
  auto settings = regions.selectedRegionSettings();
  if (!settings || !settings->appDisplayConfiguration)
    WebService::forceLogoutIfLoggedIn();
  // Without a display configuration the flow still continues, using one built from an empty
  // dictionary.
  const RegionAppDisplaySettingsConfiguration display =
      settings && settings->appDisplayConfiguration
          ? *settings->appDisplayConfiguration
          : RegionAppDisplaySettingsConfiguration(platform::Dictionary());
  // Without a saved country the article request is never sent: route at once.
  if (display.isHeartEducationAvailable && regions.savedCountrySelection()) {
    // The content of the answer is not used here; the request only holds back the routing until
    // its callback runs.
    CloudDataManager::fetchHeartEducationArticle([route](const platform::Dictionary&) { route(); });
    return;
  }
  route();
}

// Picks the last screen of the flow: first a pending migration with an unaccepted policy, then the
// onboarding owed to a Canadian user without an app version, and otherwise the legacy migration
// check. An accepted policy lets a pending migration pass on to the second step.
void finishSignInRouting(BaseViewController& screen, std::shared_ptr<UserAccount> account) {
  if (profileMigrationPending()) {
    setOlderAppMarkers();
    if (!UserProfileManager::hasAcceptedLatestPolicy()) {
      if (UserProfileManager::isCanadaUser()) {
        const MigratedUserType kind = UserProfileManager::migratedUserType();
        // Both conditions are needed. A user whose kind is noOnboarding drops through to the
        // privacy screen below, as does one from a country other than these two.
        if (UserProfileManager::isExternalAppRootUser() && kind != MigratedUserType::noOnboarding) {
          screen.pushMigratedOnboarding(kind, std::nullopt, std::nullopt);
          return;
        }
      } else if (UserProfileManager::isUSUser()) {
        const MigratedUSUserType kind = UserProfileManager::migratedUSUserType();
        if (UserProfileManager::isExternalAppRootUser() &&
            kind != MigratedUSUserType::noOnboarding) {
          screen.pushMigratedOnboarding(std::nullopt, std::nullopt, kind);
          return;
        }
      }
      screen.showMigratedPrivacy(account);
      return;
    }
  }
  if (UserProfileManager::isCanadaUser() && !UserProfileManager::hasAppVersion()) {
    const TDUserType state = UserProfileManager::ekgHistoryState();
    // The reverse of the test in setUpHome, so the two must change together or a user could miss
    // the onboarding or have the version written too early.
    if (screen.isWithinEKGWarningPeriod() &&
        state != TDUserType::tdUserWithoutVelmoDuetraWithoutEKGData) {
      auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
      // One state is excused: if the stored profile already shares its data, the onboarding is
      // skipped and the legacy check follows. The same state without a stored profile still gets
      // the onboarding.
      if (!(state == TDUserType::migratedWithEKGNoDuetra && profile && profile->zqEKGDataShare())) {
        screen.pushMigratedOnboarding(std::nullopt, state, std::nullopt);
        return;
      }
    } else {
      UserProfileManager::updateAppVersion(state);
    }
  }
  screen.handleLegacyAppMigrationState(account);
}

// The callers here fill exactly one of the three kinds and leave the others empty, which tells the
// onboarding which case it serves.
void pushMigratedOnboarding(BaseViewController& screen,
                            std::optional<MigratedUserType> migratedUserType,
                            std::optional<TDUserType> tdUserType,
                            std::optional<MigratedUSUserType> migratedUSUserType) {
  auto board = platform::ui::Storyboard::named("TandryDeviceMigration");
  // A missing storyboard or scene ends the call quietly, with no screen shown and no other route
  // taken.
  if (!board || !board->contains("TDMigratedOnboardingViewController"))
    return;
  auto onboarding =
      board->instantiate<TDMigratedOnboardingViewController>("TDMigratedOnboardingViewController");
  if (!onboarding)
    return;
  // Set before the push so that the screen has its kind by the time it appears.
  onboarding->migratedUserType = migratedUserType;
  onboarding->tdUserType = tdUserType;
  onboarding->migratedUSUserType = migratedUSUserType;
  if (auto* navigation = screen.navigationController())
    navigation->pushViewController(onboarding, true);
}

// Each override hands over to the free function of the same name. Those functions mostly take
// their next step through the screen's own methods, not by calling one another.
class AutoLogin final : public AutoLoginFlow {
 public:
  void autoLogin(BaseViewController& screen, const UserAccount& userAccount) override {
    // The namespace is required in these overrides: the bare name would find the method itself and
    // recurse without end.
    autologin::autoLogin(screen, userAccount);
  }
  void continueWithStoredProfile(BaseViewController& screen,
                                 std::shared_ptr<UserAccount> account) override {
    autologin::continueWithStoredProfile(screen, account);
  }
  void handleProfileFetch(BaseViewController& screen,
                          const platform::Dictionary& response,
                          std::shared_ptr<UserAccount> account) override {
    autologin::handleProfileFetch(screen, response, account);
  }
  void goToTermsAndPoliciesScreenOrNavigateToNextScreen(
      BaseViewController& screen,
      std::shared_ptr<UserAccount> account) override {
    autologin::goToTermsAndPoliciesScreenOrNavigateToNextScreen(screen, account);
  }
  void handleConsentStart(BaseViewController& screen,
                          std::optional<ConsentErrorCode> code,
                          std::shared_ptr<UserAccount> account) override {
    autologin::handleConsentStart(screen, code, account);
  }
  void showConsentStartFailure(BaseViewController& screen,
                               std::optional<ConsentErrorCode> code) override {
    autologin::showConsentStartFailure(screen, code);
  }
  void showProfileSetUpIfNeeded(BaseViewController& screen,
                                std::shared_ptr<UserAccount> account) override {
    autologin::showProfileSetUpIfNeeded(screen, account);
  }
  void setUpHome(BaseViewController& screen, std::shared_ptr<UserAccount> account) override {
    autologin::setUpHome(screen, account);
  }
  void continueHomeSetUp(BaseViewController& screen,
                         const std::string& language,
                         std::shared_ptr<UserAccount> account) override {
    autologin::continueHomeSetUp(screen, language, account);
  }
  void finishSignInRouting(BaseViewController& screen,
                           std::shared_ptr<UserAccount> account) override {
    autologin::finishSignInRouting(screen, account);
  }
  void pushMigratedOnboarding(BaseViewController& screen,
                              std::optional<MigratedUserType> migratedUserType,
                              std::optional<TDUserType> tdUserType,
                              std::optional<MigratedUSUserType> migratedUSUserType) override {
    autologin::pushMigratedOnboarding(screen, migratedUserType, tdUserType, migratedUSUserType);
  }
};

// Initialising this constant is what puts the flow into screenFlows(); the value true has no other
// use here.
const bool autoLoginInstalled = [] {
  screenFlows().autoLogin = std::make_shared<AutoLogin>();
  return true;
}();

}  // namespace autologin

}  // namespace vantaline
