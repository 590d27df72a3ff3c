// The analytics identity and people properties of the signed-in user.
#include <algorithm>

#include "analytics/AnalyticsClient.h"
#include "analytics/PushClient.h"
#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "data/JSONWebToken.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/keychain/Keychain.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "tabs/UserDefaultsDecoding.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace analyticsuser {

// Console lines of the analytics layer; they never reach the log files and never carry ids.
const platform::Logger kConsole("[Analytics]");

std::string joined(const std::vector<std::string>& texts, size_t count) {
  std::string out;
  for (size_t i = 0; i < texts.size() && i < count; ++i) {
    if (i)
      out += ",";
    out += texts[i];
  }
  return out;
}

// An active device of this app with device group "0" and, unless empty, that included group.
bool hasBloodPressureDevice(const std::string& includedGroup) {
  auto database = platform::db::Database::open();
  if (!database)
    return false;
  auto devices = ConnectedDevice::pairedDevices(includedGroup, "0", 1, true, **database);
  return devices && !devices->empty();
}

}  // namespace analyticsuser

std::optional<std::string> WQAnalytics::resolveUserId() {
  std::string token;
  if (UserProfileManager::isFullOfflineUser())
    token = Authentication::idTokenOffline().value_or("");
  else
    token = platform::Keychain::string(Authentication::keychainService(), "idToken").value_or("");
  auto claims = JSONWebToken::claims(token);
  if (!claims) {
    analyticsuser::kConsole.debug("Could not resolve User ID");
    return std::nullopt;
  }
  const platform::Value* username = claims->find("username");
  if (!username || !username->isString())
    return std::nullopt;
  std::string id = username->stringValue();
  id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
  return id;
}

std::string WQAnalytics::userGroup(const std::string& userId) {
  for (auto it = userId.rbegin(); it != userId.rend(); ++it) {
    if (*it >= '0' && *it <= '9')
      return (*it - '0') % 2 ? "B" : "A";
  }
  return "A";
}

std::string WQAnalytics::ageGroup(int64_t age) {
  if (age <= 44)
    return "A";
  if (age <= 54)
    return "B";
  if (age <= 65)
    return "C";
  return "D";
}

void WQAnalytics::updateUserProperties() {
  AnalyticsClient& client = AnalyticsClient::shared();
  const bool signedIn = Authentication::isUserLoggedIn();
  const bool optedIn = isOptedIn();
  std::optional<std::string> userId;
  if (signedIn)
    userId = resolveUserId();
  if (!optedIn || !signedIn || !userId) {
    // Opting out keeps the identity; a signed-in user without an id gets a fresh one.
    if (signedIn && !userId)
      client.reset();
    return;
  }
  client.identify(*userId);

  const std::string email = UserProfileManager::currentUserEmail();
  const auto profile = UserProfile::fetch(email);
  const auto settings = UserAppSettings::find(email);
  platform::Dictionary people;
  people.set("Account_Country",
             platform::Value(profile ? profile->country().value_or("") : std::string()));
  std::string language = profile ? profile->locale() : std::string();
  people.set("Language_Setting", platform::Value(language.empty() ? "en-US" : language));
  people.set("Push_Notification_Setting", platform::Value(settings && settings->notification()));
  people.set("User_Group", platform::Value(userGroup(*userId)));
  people.set("KV_Registration", platform::Value(UserProfileManager::hasPairedDevice("336", false) ||
                                                UserProfileManager::hasPairedDevice("592", false) ||
                                                UserProfileManager::hasPairedDevice("80", false)));
  people.set("BPM_Registration", platform::Value(analyticsuser::hasBloodPressureDevice("")));
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  people.set("EKG_Registration",
             platform::Value(analyticsuser::hasBloodPressureDevice(emea ? "593" : "337")));
  people.set("BCM_Registration",
             platform::Value(ConnectedDeviceManager::shared().hasBCMDevicePaired()));
  people.set("Onboarding_Timestamp",
             platform::Value(profile ? std::to_string(profile->createdDate()) : std::string("0")));
  people.set(AnalyticsClient::pushUserIdPropertyKey, platform::Value(client.distinctId()));
  people.set("User_Opt_In", profile ? platform::Value(profile->optIn()) : platform::Value::null());
  auto cloudUser = FeatureManager::shared().feature<CloudUser>();
  people.set("isCloudUser", platform::Value(cloudUser && cloudUser->isEnabled()));
  const std::vector<std::string> devices = ConnectedDeviceManager::shared().registeredDeviceNames();
  if (!devices.empty())
    people.set("Device List", platform::Value(analyticsuser::joined(devices, devices.size())));
  if (auto age = UserProfileManager::userAge())
    people.set("User_Age_Group", platform::Value(ageGroup(*age)));

  auto menus = decodedValue(Menu::tabBarItemsListKey);
  if (menus && *menus) {
    std::vector<std::string> titles;
    for (const Menu& menu : **menus)
      titles.push_back(platform::Bundle::main().localizedString(menu.name, std::string()));
    people.set("ALL_MENUS", platform::Value(analyticsuser::joined(titles, titles.size())));
    people.set("BOTTOM_BAR_MENUS", platform::Value(analyticsuser::joined(titles, 4)));
  }
  // The identity itself is not written out: the console is part of the support logs' world.
  analyticsuser::kConsole.debug("Analytics user identified");
  people.set("Marketing opt-in", platform::Value(profile && profile->optIn()));
  client.setPeopleProperties(people);
  PushClient::shared().setExternalUserId(client.distinctId());
}

void WQAnalytics::recordFAQTimeSpent(const std::string& time) {
  if (!isOptedIn())
    return;
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  AnalyticsClient::shared().setPeopleProperties(
      platform::Dictionary{{"TIME_SPENT_ON_FAQ_WEBVIEW", platform::Value(time)},
                           {"Marketing opt-in", platform::Value(profile && profile->optIn())}});
}

}  // namespace vantaline
