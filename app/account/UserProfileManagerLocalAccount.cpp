// UserProfileManager: the local-only account of a full-offline country: no web-service account,
// a generated identity in place of an e-mail address, and an initial profile stored on the phone
// as if it had been downloaded.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "account/UserAccount.h"
#include "base/Authentication.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "sync/ViewManager.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace localaccount {

constexpr const char* kLocalAccountIdAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kLocalAccountIdLength = 32;
constexpr const char* kLocalAccountAppCode = "TDM";

// The UTF-8 characters of the text, each as its own string.
std::vector<std::string> alphabetCharacters(const std::string& text) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                                                  : 4;
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

uint64_t randomWord() {
  const platform::Data bytes = platform::Crypto::randomBytes(sizeof(uint64_t));
  uint64_t word = 0;
  std::memcpy(&word, bytes.vector().data(), std::min(sizeof(word), bytes.vector().size()));
  return word;
}

// An index below `count`, uniformly: the high word of a 64-bit random word times the count,
// drawn again while the low word falls in the biased remainder.
uint64_t uniformIndex(uint64_t count) {
  const uint64_t threshold = (0 - count) % count;  // 2^64 mod count
  for (;;) {
    const unsigned __int128 product = static_cast<unsigned __int128>(randomWord()) * count;
    if (static_cast<uint64_t>(product) >= threshold)
      return static_cast<uint64_t>(product >> 64);
  }
}

std::string lowerCasedText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace localaccount

std::string UserProfileManager::randomString(size_t length, const std::string& alphabet) {
  const auto characters = localaccount::alphabetCharacters(alphabet);
  std::string text;
  if (characters.empty())
    return text;
  for (size_t i = 0; i < length; ++i)
    text += characters[localaccount::uniformIndex(characters.size())];
  return text;
}

platform::Dictionary UserProfileManager::localAccountProfileDictionary(const UserAccount& account) {
  platform::Dictionary attributes;
  attributes.set("appVersion", Utilities::appVersion());
  attributes.set("cloudOpt", 0);
  if (account.selectedCountry)
    attributes.set("country", *account.selectedCountry);
  attributes.set("userTimeZone", currentTimeZoneOffsetText());
  attributes.set("policyTimeZone", currentTimeZoneOffsetText());
  platform::Array studyPolicy;
  for (const auto& policy : account.studyPolicy)
    studyPolicy.push_back(platform::Value(policy));
  attributes.set("studyPolicy", studyPolicy);
  attributes.set("tdPolicy",
                 platform::Array{platform::Value(platform::Dictionary{{savedPolicyVersion(), 1}})});
  attributes.set("forceAcceptTdPolicy", false);
  attributes.set("forceAcceptCcPolicy", false);
  const std::string language = appLocalizedLanguage();
  attributes.set("locale", language.empty() ? std::string("en-US") : language);
  attributes.set("strideAuto", 1);

  platform::Dictionary profile;
  if (account.email)
    profile.set("emailAddress", *account.email);
  profile.set("app", localaccount::kLocalAccountAppCode);
  profile.set("appOrigin", localaccount::kLocalAccountAppCode);
  profile.set("appRoot", localaccount::kLocalAccountAppCode);
  profile.set("createdDate", currentTimeMilliseconds());
  profile.set("userTimeZone", currentTimeZoneOffsetText());
  profile.set("cloudOpt", 0);
  profile.set("isFullOffline", 1);
  profile.set("attributes", attributes);
  return profile;
}

bool UserProfileManager::signInAsOfflineUser(const std::shared_ptr<UserAccount>& account) {
  const std::string id = localaccount::lowerCasedText(
      randomString(localaccount::kLocalAccountIdLength, localaccount::kLocalAccountIdAlphabet));
  // The id and the salt that opens the user's file are kept together, in the keychain.
  if (!Authentication::saveOfflineCredentials(id, Authentication::generateSaltKeyOffline())) {
    LogManager::addLog("UserProfileManager: ",
                       "The local account was not set up: the keychain refused its credentials");
    return false;
  }
  auto& regions = RegionSettingsManager::shared();
  auto defaults = platform::UserDefaults::standard();
  std::string country = "US";
  if (auto selected = regions.selectedCountry()) {
    regions.saveCountrySelection(*selected);
    defaults->synchronize();
    country = *selected;
  }
  defaults->removeObjectForKey("emailAddressForSignUp");
  setCurrentUserEmail(id);
  defaults->setBool(true, "isUserLoggedIn");
  Authentication::setUserLoggedIn();
  defaults->synchronize();
  // Opened here and now: the profile below is written into it, and an open still running on
  // another queue would hold the file while that write waits for it.
  if (!DataManager::shared().openDatabaseSynchronously())
    LogManager::addLog("UserProfileManager: ", "The local account's database did not open");
  if (!account)
    return true;
  account->email = id;
  account->selectedCountry = country;
  saveDownloadedProfile(localAccountProfileDictionary(*account));
  ViewManager::shared().refreshAvailableTabs(false);
  regions.applyAppLanguage();
  defaults->setObject(platform::Value(policyVersionToAccept()), "policyVersion");
  defaults->synchronize();
  createDefaultUserRecords();
  defaults->setBool(false, "isLoggedOut");
  defaults->synchronize();
  auto& devices = ConnectedDeviceManager::shared();
  devices.setCompleteDeviceConfigList(ConnectedDeviceManager::readDeviceModelsList());
  devices.setDeviceConfigList(devices.loadDeviceConfigList());
  devices.setTeleHealthDeviceConfigList(devices.loadTeleHealthDeviceConfigList());
  return true;
}

}  // namespace vantaline
