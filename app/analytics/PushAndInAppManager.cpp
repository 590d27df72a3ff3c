/*
 * Sets up the push client for the selected region and handles clicks on in-app messages. The first
 * shared() call configures the client, which needs a known country. A click travels from the
 * client's handler through a delayed main-queue task to the shell's link routing. The remaining
 * methods pass straight through to PushClient, which holds the push state.
 */
#include "analytics/PushAndInAppManager.h"

#include <atomic>

#include "base/Authentication.h"
#include "base/ShellRoutes.h"
#include "data/UserProfile.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ShellServices.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace pushmanager {
// Tells whether shared() has been called since the start or the last test reset; exists() reads it
// without creating the manager.
std::atomic<bool> created{false};

bool countryKnown() {
  return RegionSettingsManager::shared().currentCountryCode().has_value();
}
}  // namespace pushmanager

PushAndInAppManager& PushAndInAppManager::shared() {
  static PushAndInAppManager* instance = [] {
    auto* made = new PushAndInAppManager();
    platform::testing::registerReset("vantaline.PushAndInAppManager",
                                     [] { pushmanager::created = false; });
    return made;
  }();
  // exchange() lets one caller through, and the flag is already set while configuring, so a nested
  // shared() call does not configure again. After a test reset the same instance is configured
  // once more.
  if (!pushmanager::created.exchange(true))
    instance->configurePushService(std::nullopt);
  return *instance;
}

bool PushAndInAppManager::exists() {
  return pushmanager::created;
}

void PushAndInAppManager::configurePushService(
    const std::optional<platform::Dictionary>& launchOptions) {
  // Returning here leaves the client unconfigured, and later shared() calls do not retry;
  // configurePushService() must then be called directly once a country is known.
  if (!pushmanager::countryKnown())
    return;
  PushClient& client = PushClient::shared();
  client.setLocationShared(false);
  client.initialize(launchOptions);
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // The default section is used when the region has no settings or no push section; in that case a
  // logged-in user is also logged out.
  RegionPushInAppConfiguration section = RegionPushInAppConfiguration::defaultConfiguration();
  if (settings && settings->pushInAppConfiguration)
    section = *settings->pushInAppConfiguration;
  else
    WebService::forceLogoutIfLoggedIn();
  client.setAppId(section.key);
  installInAppMessageClickHandler();
}

void PushAndInAppManager::updateLanguage() {
  if (!pushmanager::countryKnown())
    return;
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  std::string language = profile ? profile->locale() : std::string();
  // A stored locale such as "de" is passed on unchanged; no profile or an empty locale gives
  // "en-US".
  PushClient::shared().setLanguage(profile && !language.empty() ? language : "en-US");
}

void PushAndInAppManager::installInAppMessageClickHandler() {
  PushClient::shared().setInAppMessageClickHandler([](const PushClient::ClickAction& action) {
    PushAndInAppManager::shared().handleInAppMessageClick(action);
  });
}

void PushAndInAppManager::handleInAppMessageClick(const PushClient::ClickAction& action) {
  if (!action.clickUrl)
    return;
  platform::NotificationCenter::defaultCenter().post(
      NotificationNames::dismissPairingDeviceSelectionViewController);
  // The address is copied because the task runs 1.5 seconds later, when the action reference may
  // no longer be valid.
  const std::string url = *action.clickUrl;
  platform::DispatchQueue::main()->asyncAfter(
      1.5, [url] { PushAndInAppManager::shared().openInAppMessageLink(url); });
}

void PushAndInAppManager::openInAppMessageLink(const std::string& url) {
  // Checked when the link is opened, not at the click, so a logout during the delay drops the
  // link.
  if (!Authentication::isUserLoggedIn() || !UserProfileManager::hasAcceptedLatestPolicy())
    return;
  shellRoutes().openLink(url);
}

void PushAndInAppManager::disablePush() {
  PushClient::shared().disablePush(true);
}

void PushAndInAppManager::pauseInAppMessages() {
  PushClient::shared().pauseInAppMessages(true);
}

void PushAndInAppManager::setExternalUserId(const std::string& userId) {
  PushClient::shared().setExternalUserId(userId);
}

void PushAndInAppManager::removeExternalUserId() {
  PushClient::shared().removeExternalUserId();
}

bool PushAndInAppManager::isPushEnabled() const {
  return !PushClient::shared().isPushDisabled();
}

bool PushAndInAppManager::areInAppMessagesPaused() const {
  return PushClient::shared().areInAppMessagesPaused();
}

std::optional<std::string> PushAndInAppManager::externalUserId() const {
  return PushClient::shared().externalUserId();
}

std::optional<std::string> PushAndInAppManager::language() const {
  return PushClient::shared().language();
}

}  // namespace vantaline
