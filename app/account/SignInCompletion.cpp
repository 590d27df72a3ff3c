/*
 * Takes a user from the sign-in screen into the app by chained callbacks, with UserDefaults, the
 * keychain, the database and the region settings as shared state. A typed sign-in and a resumed
 * biometric one meet in routeSignedInUser, while the local-only start ends by pushing the terms.
 * The typed and local-only entries both wait for checkApplicationSettings, whose blocked result
 * stops them. Callbacks hold the object through weak_from_this, so it has to be owned by a
 * shared_ptr before an entry is called.
 */
#include "account/SignInCompletion.h"

#include <algorithm>
#include <cctype>

#include "account/EmailVerificationViewController.h"
#include "account/PasswordResetViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "network/ApplicationRequestTypes.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/SplashViewModel.h"
#include "settings/TutorialOverlayManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/BiometricHandler.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace signincompletion {

// Asks a new monitor on each call, so the answer holds for that moment only; a monitor that can't
// be created counts as offline.
bool networkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

std::string lowerCasedAddress(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool matchesSignInEmailPattern(const std::string& text) {
  static const auto pattern = platform::Regex::create(R"([^@ ]+@[^@ .]+\.[^@ ]{1,})");
  return pattern && pattern->matchesWhole(text);
}

// The localised text the error-code table gives for the code; empty when it has none.
std::string errorCodeTableText(const std::string& code) {
  const auto codes = CloudDataManager::loadErrorCodes();
  auto found = codes.find(code);
  // The table maps a code to a localisation key, not to finished text, so an entry with an empty
  // key is treated like a missing one.
  return found == codes.end() || found->second.empty() ? std::string() : localized(found->second);
}

// Reads back what finishSignIn stores under the same key, so the Base64 step has to stay the same
// on both sides. An absent value and one that can't be decoded both give nullopt.
std::optional<std::string> storedEmailAddress() {
  auto stored = platform::UserDefaults::standard()->stringForKey("emailAddress");
  if (!stored)
    return std::nullopt;
  auto decoded = platform::Base64::decode(*stored);
  if (!decoded)
    return std::nullopt;
  return decoded->toString();
}

}  // namespace signincompletion

void registerSignInCompletionClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<EmailVerificationViewController>("EmailVerificationViewController");
  registry.registerClass<PasswordResetViewController>("PasswordResetViewController");
}

// The host is a plain pointer that is not owned here and has to outlive its use. The screen is
// held weakly because it owns this object, and a strong pointer back would keep both alive for
// ever.
SignInCompletion::SignInCompletion(std::weak_ptr<BaseViewController> screen,
                                   SignInCompletionHost* host)
    : screen_(std::move(screen)), host_(host) {}

void SignInCompletion::hideOverlay() {
  if (auto screen = lockedScreen())
    platform::ui::ActivityIndicatorOverlay::hide(screen->view());
}

void SignInCompletion::checkApplicationSettings(std::function<void(bool)> completion) {
  CloudDataManager::performApplicationRequest(
      ApplicationRequestType(ApplicationRequestType::Case::forceUpdate),
      [completion = std::move(completion)](const platform::Dictionary& response) {
        SplashViewModel().handleApplicationSettings(response, completion);
      },
      WebService::create());
}

// --- Sign-in answer

void SignInCompletion::handleSignInAnswer(const platform::Dictionary& answer,
                                          const std::string& email) {
  std::weak_ptr<SignInCompletion> weak = weak_from_this();
  const std::string lowerEmail = signincompletion::lowerCasedAddress(email);
  checkApplicationSettings([weak, answer, lowerEmail](bool blocked) {
    if (auto self = weak.lock())
      self->finishSignIn(blocked, answer, lowerEmail);
  });
}

void SignInCompletion::finishSignIn(bool blocked,
                                    const platform::Dictionary& answer,
                                    const std::string& email) {
  // Runs ahead of every return below, so the busy overlay goes away whether the sign-in is
  // blocked, fails or succeeds.
  hideOverlay();
  const std::string current = UserProfileManager::currentUserEmail();
  // Both addresses are needed: a first sign-in with no stored address does not count as a change
  // of user. The comparison is exact, so a difference in case alone also sets the flag. It is set
  // before the checks below, so it holds even when this attempt goes no further.
  if (initialEmailAddress && !current.empty() && *initialEmailAddress != current)
    isDifferentUser = true;
  if (blocked)
    return;
  if (!RegionSettingsManager::shared().selectedRegionSettings()) {
    DataManager::shared().clearAllUserData(true);
    host_->showSignInError(localized("def_something_went_wrong"));
    return;
  }
  if (!answerHasCountry(answer)) {
    hideOverlay();
    return;
  }
  // Nothing is stored until the region and country checks have passed, so a refused sign-in does
  // not replace the remembered address.
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  defaults->setObject(platform::Value(platform::Base64::encode(email)), "emailAddress");
  if (!UserProfileManager::isFullOfflineUser() && signincompletion::networkReachable())
    RegionSettingsManager::shared().applyAppLanguage();
  routeSignedInUser(host_->ensureSelectedCountry());
}

bool SignInCompletion::answerHasCountry(const platform::Dictionary& answer) {
  // A country that is not text, or is empty text, counts as none.
  const platform::Value country = answer.get("data")["user"]["attributes"]["country"];
  if (const std::string* text = country.asString(); text && !text->empty())
    return true;
  // Undo the half-finished sign-in whole: nothing, the new tokens included, stays of it.
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("countrySelection");
  defaults->synchronize();
  defaults->removeObjectForKey("isUserLoggedIn");
  Authentication::removeUserLoggedIn();
  Authentication::clearTokens();
  defaults->synchronize();
  // Opened after the markers and tokens are gone, so whatever it reads of the sign-in state is
  // already the signed-out one. restoreSignedInState keeps the same order when it sets the
  // markers.
  DataManager::shared().openDatabase(false);
  host_->showSignInError(localized("def_something_went_wrong"));
  return false;
}

void SignInCompletion::routeSignedInUser(const std::shared_ptr<UserAccount>& account) {
  if (isDifferentUser) {
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey("heartEducationIndex");
    auto& tutorials = TutorialOverlayManager::shared();
    // The keys to remove are the message names in the loaded list, so this loop has to run before
    // the list is cleared and loaded again.
    for (const auto& details : tutorials.tutorialOverlayDetailList)
      for (const auto& item : details.messages)
        defaults->removeObjectForKey(item.name);
    tutorials.tutorialOverlayDetailList.clear();
    tutorials.loadTutorialOverlayDetails();
  }
  host_->routeSignedInUser(account);
}

// --- Biometric resume

bool SignInCompletion::hasStoredSignIn() {
  const std::string service = Authentication::keychainService();
  // Each pair counts only when complete: an access token without a refresh token is no sign-in,
  // and neither is one half of each pair.
  const bool tokens = platform::Keychain::data(service, "accessToken").has_value() &&
                      platform::Keychain::data(service, "refreshToken").has_value();
  const bool offline =
      Authentication::idTokenOffline().has_value() && Authentication::saltKeyOffline().has_value();
  return tokens || offline;
}

// With the setting on, asks for the biometric check and resumes on success; with it off, shows an
// alert that biometrics are not set up.
void SignInCompletion::biometricSignIn() {
  auto defaults = platform::UserDefaults::standard();
  if (defaults->objectForKey("enabledBiometric").boolValue()) {
    if (!hasStoredSignIn())
      return;
    std::weak_ptr<SignInCompletion> weak = weak_from_this();
    BiometricHandler::shared().authenticate(localized("touch_id_using_reason"),
                                            [weak](const std::optional<std::string>& message) {
                                              // A message means the check failed or was ended, and
                                              // the sign-in screen just stays as it is; no message
                                              // means success.
                                              if (message)
                                                return;
                                              // Moves to the main queue whichever queue the check
                                              // answers on, because the resume changes the user
                                              // interface.
                                              platform::DispatchQueue::main()->async([weak] {
                                                if (auto self = weak.lock())
                                                  self->restoreSignedInState();
                                              });
                                            });
    return;
  }
  // The value 2 picks the face text and image; every other value gets the fingerprint ones.
  const bool face = BiometricHandler::shared().biometryType() == 2;
  auto alert = CustomInfoAlertView::create();
  alert->configure(localized("def_bio_metric_not_setup_msg"),
                   localized(face ? "face_id_alert_message" : "finger_print_not_setup_title"),
                   platform::ui::imageNamed(face ? "ProfileFaceId" : "ProfileFingerprint"));
  if (auto screen = lockedScreen())
    alert->popupConfig.shouldAutorotate = screen->shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void SignInCompletion::restoreSignedInState() {
  // The keychain may have been emptied while the check ran: then nothing is marked.
  if (!hasStoredSignIn())
    return;
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isUserLoggedIn");
  Authentication::setUserLoggedIn();
  defaults->synchronize();
  DataManager::shared().openDatabase(false);
  // Online, routing waits for the profile in handleProfileAnswer. Without a network, or for a
  // full-offline user, it follows at once from what is on the device.
  if (!UserProfileManager::isFullOfflineUser() && signincompletion::networkReachable()) {
    if (auto screen = lockedScreen())
      screen->startLoadingIndicator();
    std::weak_ptr<SignInCompletion> weak = weak_from_this();
    CloudDataManager::fetchUserProfile([weak](const platform::Dictionary& answer) {
      if (auto self = weak.lock())
        self->handleProfileAnswer(answer);
      else if (answer.get("success").isBool() && answer.get("success").boolValue())
        RegionSettingsManager::shared().applyAppLanguage();
    });
    return;
  }
  routeSignedInUser(host_->ensureSelectedCountry());
}

void SignInCompletion::handleProfileAnswer(const platform::Dictionary& answer) {
  hideOverlay();
  const platform::Value success = answer.get("success");
  // Only a real boolean true is success; the text "true" or a missing value goes to
  // showProfileError.
  if (success.isBool() && success.boolValue()) {
    RegionSettingsManager::shared().applyAppLanguage();
    // The host is the sign-in screen itself, so it is used only while that screen still exists.
    if (lockedScreen())
      routeSignedInUser(host_->ensureSelectedCountry());
    return;
  }
  showProfileError(answer);
}

void SignInCompletion::showProfileError(const platform::Dictionary& answer) {
  platform::Dictionary shown = answer;
  // The network is asked again here, so a fetch that failed because the connection dropped is
  // reported as such, whatever the answer itself says.
  if (!signincompletion::networkReachable())
    shown = platform::Dictionary{{"success", false},
                                 {"errorCode", "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"}};
  auto message = localizedErrorMessage(shown);
  // The error appears only while the e-mail field holds a complete address; with an empty field or
  // just "ann" in it, nothing is shown.
  if (message && signincompletion::matchesSignInEmailPattern(host_->signInEmailText()))
    host_->showSignInError(*message);
}

// --- Full-offline entry

void SignInCompletion::getStartedOffline(const std::optional<std::string>& countryCode) {
  auto& regions = RegionSettingsManager::shared();
  if (countryCode) {
    // makeSelectedRegionSettings takes no country, so the choice has to be set first. Without a
    // code the earlier selection stays.
    regions.setSelectedCountry(countryCode);
    regions.setSelectedRegionSettings(regions.makeSelectedRegionSettings());
  }
  Authentication::clearTokens();
  initialEmailAddress = signincompletion::storedEmailAddress();
  WQAnalytics::configure();
  // Even the local-only start needs a connection here, because the application settings are
  // checked before the terms open. The tokens are already cleared by this point, also when it
  // stops.
  if (!signincompletion::networkReachable()) {
    if (auto screen = lockedScreen())
      screen->showAlert(
          signincompletion::errorCodeTableText("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"));
    return;
  }
  if (auto screen = lockedScreen())
    screen->startLoadingIndicator();
  std::weak_ptr<SignInCompletion> weak = weak_from_this();
  checkApplicationSettings([weak](bool blocked) {
    if (auto self = weak.lock())
      self->continueFullOfflineUse(blocked);
  });
}

void SignInCompletion::continueFullOfflineUse(bool blocked) {
  hideOverlay();
  if (blocked)
    return;
  RegionSettingsManager::shared().saveDeviceLanguage(false);
  auto screen = lockedScreen();
  // The terms are pushed on the sign-in screen's own navigation controller, so without either
  // there is nowhere to show them.
  if (!screen || !screen->navigationController())
    return;
  auto terms = TermsAndConditionsViewController::instantiate(false, host_->ensureSelectedCountry(),
                                                             TermsAndConditionScreenFlow::signIn);
  if (terms)
    screen->navigationController()->pushViewController(terms, true);
}

}  // namespace vantaline
