// The terms screen's submission: a new account (local in a full-offline country, else the sign-up
// request or first the study-policy or cloud-choice screen) or an existing account's profile sent
// with the accepted policy versions and consent fields, then the signed-in app's set-up and the
// next screen.
#include "account/AcceptanceContinuation.h"
#include "account/EmailVerificationViewController.h"
#include "account/SignUpViewModel.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "account/TermsAndConditionsViewController.h"

#include "account/ProfileSetUp.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "health/HealthAppManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationManager.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

// Both the region's setting and the user default must be on. With no region selected there are no
// settings, and the answer is false, so the policy versions are used instead of the consent
// platform.
bool TermsAndConditionsViewController::isConsentManaged() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

// Splits on isMigratedUserWithPendingTermsAgreement: a new account goes through finishLocalSignIn
// or continueSignUp, an existing one sends its profile. withDeleteCloudUserData matters for the
// existing account alone; the new-account branch returns without reading it.
void TermsAndConditionsViewController::proceedForSigin(bool withDeleteCloudUserData) {
  removeDevicesOnFreshInstall();
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  if (!isMigratedUserWithPendingTermsAgreement) {
    auto& regions = RegionSettingsManager::shared();
    const auto selected = regions.selectedCountry();
    // Stays false when no country is selected, the list is absent or the country is not in it, so
    // such a user takes the online sign-up.
    bool fullOffline = false;
    if (auto countries = regions.sortedCountryList(); countries && selected)
      for (const auto& country : *countries)
        if (country.countryCode == *selected) {
          fullOffline = country.fullOffline;
          break;
        }
    auto account = accountForm();
    if (fullOffline) {
      // The offline sign-in takes the form first, then the view model keeps the same copy, and
      // only then does the set-up start.
      UserProfileManager::signInAsOfflineUser(account);
      if (account)
        viewModel->userAccount = *account;
      startSignInSetUp(account, [weak] {
        if (auto screen = weak.lock())
          screen->finishLocalSignIn();
      });
      return;
    }
    startSignInSetUp(account, [weak] {
      if (auto screen = weak.lock())
        screen->continueSignUp();
    });
    return;
  }

  // With no stored profile there is nothing to amend and send, so only the requested cloud
  // deletion is done. Returning before the indicator starts matters, because the answer handler is
  // what hides it.
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    if (withDeleteCloudUserData)
      deleteCloudData(nullptr);
    return;
  }
  startLoadingIndicator();
  // The copy is made from the profile stored once the cloud's copy has come down, so that
  // storing it after the answer keeps what another phone changed.
  auto profile = std::make_shared<UserProfile>();
  // The amending function fills the shared profile while the request body is built, and the answer
  // handler reads it afterwards. Until the amending function has run, the profile holds only
  // default values, so it must not be stored before a successful answer.
  viewModel->saveUser(makeProfileUpdate(profile), [weak, profile, withDeleteCloudUserData](
                                                      const platform::Dictionary& answer) {
    // The answer is captured by value because the reference lasts only for the callback, while
    // this block runs later on the main queue.
    platform::DispatchQueue::main()->async([weak, profile, withDeleteCloudUserData, answer] {
      if (auto screen = weak.lock())
        screen->handleProfileUpdateResponse(answer, *profile, withDeleteCloudUserData);
    });
  });
}

// --- New account

void TermsAndConditionsViewController::finishLocalSignIn() {
  auto defaults = platform::UserDefaults::standard();
  // The same "isUserLoggedIn" default is read by continueSignUp, which skips the cloud choice once
  // it is true.
  defaults->setBool(true, "isUserLoggedIn");
  Authentication::setUserLoggedIn();
  defaults->synchronize();
  DataManager::shared().openDatabase(false);
  auto account = accountForm();
  // handleLegacyAppMigrationState runs on both paths: at once here, or when the profile set-up
  // screen completes for a full-offline user.
  if (!UserProfileManager::isFullOfflineUser()) {
    handleLegacyAppMigrationState(account);
    return;
  }
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  pushProfileSetup(*this, [weak, account] {
    if (auto screen = weak.lock())
      screen->handleLegacyAppMigrationState(account);
  });
}

// Runs after the sign-in set-up and takes the first route that applies: study policy, cloud
// choice, then the sign-up request. The marketing tick is copied into the account before any of
// them, since signUp builds its parameters from that account. An unset tick leaves optinStatus as
// it was.
void TermsAndConditionsViewController::continueSignUp() {
  if (auto marketing = firstOption(TermsInfo::FeatureType::marketing);
      marketing && marketing->selected && viewModel->userAccount)
    viewModel->userAccount->optinStatus = *marketing->selected;
  auto defaults = platform::UserDefaults::standard();
  if (defaults->boolForKey("showStudyPolicy")) {
    if (auto account = accountForm())
      showPilotStudy(account, "studyPolicyForNewUser");
    return;
  }
  // The cloud choice is put only to a user in an EMEA country who is not yet marked as logged in;
  // everyone else goes straight to the request.
  if (UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry()) &&
      !defaults->boolForKey("isUserLoggedIn")) {
    showCloudNonCloudChoice(accountForm());
    return;
  }
  // Blocks a second tap while the request runs; handleSignUpResponse enables the button again and
  // hides the overlay for success and failure alike.
  agreeButton->setUserInteractionEnabled(false);
  startLoadingIndicator();
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  viewModel->signUp([weak] {
    // The web client may answer on its own queue: the screen is touched on the main queue only.
    platform::DispatchQueue::main()->async([weak] {
      if (auto screen = weak.lock())
        screen->handleSignUpResponse();
    });
  });
}

void TermsAndConditionsViewController::handleSignUpResponse() {
  agreeButton->setUserInteractionEnabled(true);
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // signUp stores the answer in apiStaus before it calls its completion, so this is the answer to
  // the request just made.
  const platform::Dictionary& answer = viewModel->apiStaus;
  // Only a boolean true counts as success. A missing key, a number or the text "true" falls
  // through to the error handling.
  if (const platform::Value success = answer["success"]; success.isBool() && success.boolValue()) {
    SignUpViewModel::endLeftoverSession();
    showEmailVerification();
    return;
  }
  // This code gets its own message in place of the one looked up from the answer, and the return
  // keeps a second alert from following it.
  if (SignUpViewModel::upperCasedErrorCode(answer) == "PROCESSING_ERROR") {
    showErrorAlert(localized("error_codes_user_and_email_exists"));
    return;
  }
  if (auto message = localizedErrorMessage(answer); message && !message->empty())
    showErrorAlert(*message);
}

void TermsAndConditionsViewController::showEmailVerification() {
  acceptance::showEmailVerification(*this, accountForm());
}

// --- Existing account

std::function<void(platform::Dictionary&)> TermsAndConditionsViewController::makeProfileUpdate(
    std::shared_ptr<UserProfile> profile) {
  // The screen's choices are read now and captured by value, while the stored profile is fetched
  // when the returned function runs. That function holds no reference to the screen, so it still
  // works after the screen has gone.
  const bool consentManaged = isConsentManaged();
  std::optional<bool> marketingChoice;
  if (auto marketing = firstOption(TermsInfo::FeatureType::marketing))
    marketingChoice = marketing->selected;
  // The cloud choice the user made on the screen; none when the list asked nothing about it, and
  // the account then keeps where its readings go.
  std::optional<bool> cloudOptOut;
  if (auto cloudOption = firstOption(TermsInfo::FeatureType::cloud))
    cloudOptOut = cloudOption->selected;
  const auto state = viewModel->userAccount ? viewModel->userAccount->selectedState : std::nullopt;
  return
      [profile, consentManaged, marketingChoice, cloudOptOut, state](platform::Dictionary& body) {
        // The edits go to a separate copy, which handleProfileUpdateResponse stores only after
        // success. With no stored profile the copy starts blank.
        UserProfile copy;
        if (auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail()))
          copy = UserProfile(stored->detachedCopy());
        if (marketingChoice)
          copy.setOptIn(*marketingChoice);
        const platform::Array versions =
            consentManaged ? platform::Array{} : acceptance::acceptedPolicyVersions(copy, true);
        copy.setPolicyVersions(versions);
        if (consentManaged) {
          // The body was already built from the stored profile, so these entries have to be taken
          // out, not just left unset. A marketing tick still reaches the local copy through
          // setOptIn above.
          for (const char* key : {"optInDate", "optIn", "tdPolicy", "cloudOpt"})
            body.erase(key);
        } else {
          // The option asks about opting out, while the profile holds the opposite, hence the
          // negation: a ticked option gives cloudOpt false and sends 0. With no choice made, the
          // stored value is sent unchanged.
          if (cloudOptOut)
            copy.setCloudOpt(!*cloudOptOut);
          const double seconds = platform::Clock::now().timeIntervalSince1970;
          // Whole milliseconds, rounded to the nearest: 1700000000.1234 seconds becomes
          // 1700000000123.
          body.set("optInDate", static_cast<int64_t>(std::llround(seconds * 1000)));
          if (marketingChoice)
            body.set("optIn", *marketingChoice);
          body.set("tdPolicy", versions);
          body.set("cloudOpt", int64_t{copy.cloudOpt() ? 1 : 0});
        }
        body.set("policyTimeZone", acceptance::policyTimeZone());
        copy.setAppVersion(Utilities::appVersion());
        body.set("appVersion", copy.appVersion());
        // Once set, the flag stays set, even if consent management is later switched off. It is
        // sent as the text "1" or "0", unlike cloudOpt, which goes as an integer.
        copy.setOneTrustUser(consentManaged || copy.oneTrustUser());
        body.set("oneTrustUser", std::string(copy.oneTrustUser() ? "1" : "0"));
        // No state is stored as empty text but removed from the body.
        // TermsViewModel::makeUserAccount turns the empty text back into an absent state.
        copy.setState(state.value_or(""));
        if (state)
          body.set("state", *state);
        else
          body.erase("state");
        *profile = std::move(copy);
      };
}

void TermsAndConditionsViewController::handleProfileUpdateResponse(
    const platform::Dictionary& answer,
    const UserProfile& profile,
    bool deleteCloudData) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (const platform::Value success = answer["success"]; success.isBool() && success.boolValue()) {
    if (auto stored = UserProfileManager::saveUserProfile(profile)) {
      std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
      // The set-up's callback outlives this call, so it gets its own copy of the stored profile.
      auto saved = std::make_shared<UserProfile>(*stored);
      startSignInSetUp(accountForm(), [weak, saved] {
        if (auto screen = weak.lock())
          screen->finishProfileUpdate(*saved);
      });
    }
  } else if (auto message = localizedErrorMessage(answer); message && !message->empty()) {
    showErrorAlert(*message);
  }
  // The deletion was asked for before the request and runs whatever the answer says. The explicit
  // this-> is needed because the parameter hides the method of the same name.
  if (deleteCloudData)
    this->deleteCloudData(nullptr);
}

void TermsAndConditionsViewController::finishProfileUpdate(const UserProfile& profile) {
  submitConsentChoices(nullptr);
  if (acceptance::needsMigrationMarker()) {
    // The profile read afresh: the set-up may have reopened the database since it was stored.
    if (auto database = platform::db::Database::open()) {
      if (auto stored = UserProfile::fetch(profile.emailAddress()))
        UserProfile::updateAppMigrationStatus(true, *stored, **database);
    } else {
      // A database that does not open is only logged; the banner is still set and the sign-in goes
      // on.
      LogManager::addError(database.error(), "Migration marker: the database did not open");
    }
    acceptance::setMigratedBanner();
  }
  auto& regions = RegionSettingsManager::shared();
  // Without region settings only the notification is skipped; the app language is applied either
  // way.
  if (auto settings = regions.selectedRegionSettings())
    FeatureManager::shared().notifyRegionSettingsChanged(settings);
  regions.applyAppLanguage();
  UserProfileManager::syncWatchDateFormatInBackground();
  UserProfileManager::requestInsightDashboardContent();
  SynchronizationManager::shared().syncProfile();
  CloudDataManager::updatePushNotificationToken();
  if (HealthAppManager::isAuthorised())
    HealthAppManager::shared().syncAllVitals();
  acceptance::markOlderAppSetUpDone();
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  continueAfterProfileSetUp(accountForm(), [weak] {
    if (auto screen = weak.lock())
      screen->continueAfterAcceptance();
  });
}

void TermsAndConditionsViewController::continueAfterAcceptance() {
  // The accepted policies are checked only when consent is not managed by the platform; in managed
  // mode makeProfileUpdate stores an empty list of versions.
  if (!isConsentManaged() && !UserProfileManager::hasAcceptedCurrentPolicies()) {
    if (auto account = accountForm())
      showPilotStudy(account, "studyPolicyForExistingUser");
    return;
  }
  // The two IfDue calls return true when they have taken over the navigation, so each ends the
  // routing. The dashboard or first-device route is the last resort.
  if (acceptance::showOlderAppDevicesIfDue(*this))
    return;
  acceptance::markOlderAppSetUpDone();
  if (acceptance::showHistoryDataMigrateIfDue(*this))
    return;
  acceptance::routeToDashboardOrFirstDevice(*this);
}

}  // namespace vantaline
