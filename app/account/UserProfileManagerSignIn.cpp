// The profile answers that the sign-in completion and the auto-login ask: policies, the app that
// made the account, the user's country and app version, and the listed devices.
#include <algorithm>
#include <cctype>

#include "data/EKGRecord.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "ecg/EKGDevice.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/UserDefaults.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace profilesignin {

// Read afresh on each call, so the answers below follow a profile stored a moment ago. Without a
// stored profile it is empty, and each caller decides what that means.
std::optional<UserProfile> signedInProfile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

// The lambda takes unsigned char because toupper is undefined for negative values, which bytes
// above 0x7F have where char is signed.
std::string upperCasedText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A substring test that ignores case: "tdm" and "XTDM" both match, "TD" does not.
bool appRootContainsTDM(const UserProfile& profile) {
  return upperCasedText(profile.appRoot()).find("TDM") != std::string::npos;
}

// The version number of a policy key: the last piece after a "v", as a signed decimal; 0 when it
// is empty or not a number.
int64_t policyVersionNumber(const std::string& key) {
  // The cut is at the last 'v': "v12" gives "12" and "dev-v3" gives "3". A key without a 'v' is
  // read whole, so "7" is 7.
  const size_t cut = key.rfind('v');
  const std::string piece = cut == std::string::npos ? key : key.substr(cut + 1);
  size_t i = 0;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-'))
    negative = piece[i++] == '-';
  // Covers both an empty piece ("v") and a lone sign ("v-").
  if (i == piece.size())
    return 0;
  int64_t number = 0;
  for (; i < piece.size(); ++i) {
    // One character that is no digit makes the whole key 0 instead of keeping the digits before
    // it: "v1.2" is 0, not 1.
    if (!std::isdigit(static_cast<unsigned char>(piece[i])))
      return 0;
    // Checked before multiplying, because signed overflow is undefined. The bound is
    // 922337203685477579; up to it, times ten plus nine still fits in 64 bits. A larger number
    // saturates, so an overlong version sorts as the highest, or the lowest when negative.
    if (number > (INT64_MAX - 9) / 10)
      return negative ? INT64_MIN : INT64_MAX;
    number = number * 10 + (piece[i] - '0');
  }
  return negative ? -number : number;
}

// The newest listed policy version of a profile; none without a listed version.
std::optional<std::string> newestPolicyVersion(const UserProfile& profile) {
  auto versions = profile.policyVersions();
  if (versions.empty())
    return std::nullopt;
  // Ordered by number, since as text "v2" would come after "v10". The sort is stable, so keys with
  // equal numbers keep the profile's order and the first listed wins.
  std::stable_sort(versions.begin(), versions.end(), [](const auto& a, const auto& b) {
    return policyVersionNumber(a) > policyVersionNumber(b);
  });
  // An empty key counts as 0, so it comes first when no listed version has a positive number. It
  // is then reported as no version.
  if (versions.front().empty())
    return std::nullopt;
  return versions.front();
}

// The newest listed policy version of a profile that forces acceptance; none otherwise.
std::optional<std::string> forcedNewestPolicyVersion(const UserProfile& profile) {
  // Without the force flag, a listed version the user has not accepted is not held against them:
  // hasAcceptedLatestPolicy sees no version and answers true.
  if (!profile.forceAcceptPolicy())
    return std::nullopt;
  return newestPolicyVersion(profile);
}

// The version number of a one-entry version dictionary; 1 for an entry without a key.
int64_t entryVersionNumber(const platform::Dictionary& entry) {
  // The 1 places an entry without a key level with "v1", ahead of a key that cannot be read as a
  // number, which is 0. It also keeps begin() from being read on an empty dictionary.
  if (entry.empty())
    return 1;
  return policyVersionNumber(entry.begin()->first);
}

// All four must hold: the region offers the consent platform, a profile is stored, that profile is
// flagged for it, and the local "onetrustenabled" switch is on. A missing region or profile is
// therefore a plain false.
bool isConsentPlatformUser(const std::optional<UserProfile>& profile) {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled && profile && profile->oneTrustUser() &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

// A feature that is not registered counts as not accepted.
bool policyAcceptedFeatureState() {
  auto feature = FeatureManager::shared().feature<PolicyAccepted>();
  return feature && feature->isEnabled();
}

// A combined blood-pressure and ECG monitor of this app is paired ("593" in EMEA, else "337").
bool hasCombinedMonitor() {
  // The region picks which of the two group ids is looked for; a monitor paired under the other
  // region's id does not count.
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  return UserProfileManager::hasPairedDevice(emea ? "593" : "337", "0", false);
}

}  // namespace profilesignin

bool UserProfileManager::hasAcceptedLatestPolicy() {
  auto profile = profilesignin::signedInProfile();
  // For consent-platform users the feature state replaces the version check altogether, so the
  // profile's version list is not consulted.
  if (profilesignin::isConsentPlatformUser(profile))
    return profilesignin::policyAcceptedFeatureState();
  // Without a profile there is nothing to accept, and the user is not held up.
  if (!profile)
    return true;
  auto newest = profilesignin::forcedNewestPolicyVersion(*profile);
  // With v1 and v3 listed, acceptance forced and only v1 accepted, the newest is v3 and the answer
  // is false. Without the force flag it is true.
  return !newest || profile->isPolicyVersionAccepted(*newest);
}

// Shares the first two steps with hasAcceptedLatestPolicy, but then looks at study names instead
// of versions.
bool UserProfileManager::hasAcceptedCurrentPolicies() {
  auto profile = profilesignin::signedInProfile();
  if (profilesignin::isConsentPlatformUser(profile))
    return profilesignin::policyAcceptedFeatureState();
  if (!profile)
    return true;
  // Matters for an app root containing "CC" in either case: {"pilot", "x"} gives true, {"x"} gives
  // false. An empty list, or another app root, gives true.
  const auto studies = profile->studyPolicyNames();
  if (profilesignin::upperCasedText(profile->appRoot()).find("CC") != std::string::npos &&
      !studies.empty())
    return std::find(studies.begin(), studies.end(), "pilot") != studies.end();
  return true;
}

// A forced version of the profile wins; a profile without one, or no profile, falls back to the
// locally saved version.
std::string UserProfileManager::policyVersionToAccept() {
  if (auto profile = profilesignin::signedInProfile())
    if (auto newest = profilesignin::forcedNewestPolicyVersion(*profile))
      return *newest;
  return savedPolicyVersion();
}

bool UserProfileManager::isTDMAppRootAccount() {
  auto profile = profilesignin::signedInProfile();
  return profile && profilesignin::appRootContainsTDM(*profile);
}

// Not the plain negation of isTDMAppRootAccount: without a stored profile both answer false.
bool UserProfileManager::isOtherAppRootAccount() {
  auto profile = profilesignin::signedInProfile();
  return profile && !profilesignin::appRootContainsTDM(*profile);
}

// An exact, case-sensitive comparison, unlike the two above. Neither code contains "TDM", so such
// a user is also an isOtherAppRootAccount.
bool UserProfileManager::isExternalAppRootUser() {
  auto profile = profilesignin::signedInProfile();
  return profile && (profile->appRoot() == "ZQ" || profile->appRoot() == "TD");
}

bool UserProfileManager::isCanadaUser() {
  return isProfileCountry("CA");
}

bool UserProfileManager::isUSUser() {
  return isProfileCountry("US");
}

bool UserProfileManager::hasAppVersion() {
  auto profile = profilesignin::signedInProfile();
  return profile && !profile->appVersion().empty();
}

// The checks run from strongest to weakest: a paired monitor settles the answer whatever records
// exist, then any ECG history, local or in the cloud, and lastly the app root tells the two kinds
// of history holders apart.
TDUserType UserProfileManager::ekgHistoryState() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "ConnectedDevice: the ECG history state");
    return TDUserType::tdUserWithoutVelmoDuetraWithoutEKGData;
  }
  const bool emea = isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  if (ConnectedDevice::pairedDevices(emea ? "593" : "337", "0", 0, false, **database))
    return TDUserType::tdUserWithVelmoDuetra;
  // Rows flagged as deleted are still in the database and must not count as history.
  const bool recordStored = (*database)
                                ->objects<EKGRecord>()
                                .filter(platform::db::field("isDeleted") != platform::Value(true))
                                .count() > 0;
  // Either source is enough: the cloud flag alone, before any record has been downloaded, or one
  // stored record with the flag off.
  if (!platform::UserDefaults::standard()->boolForKey("ekgDataAvailableInCloud") && !recordStored)
    return TDUserType::tdUserWithoutVelmoDuetraWithoutEKGData;
  return isExternalAppRootUser() ? TDUserType::migratedWithEKGNoDuetra
                                 : TDUserType::tdUserWithEKGDataWithoutVelmoDuetra;
}

// Differs from policyVersionToAccept in two ways: the force flag is not asked, and the fallback is
// "v1", not the saved version.
std::string UserProfileManager::latestPolicyVersion() {
  if (auto profile = profilesignin::signedInProfile())
    if (auto newest = profilesignin::newestPolicyVersion(*profile))
      return *newest;
  return "v1";
}

void UserProfileManager::sortPolicyVersionsNewestFirst(
    std::vector<platform::Dictionary>& versions) {
  // Entries "v2", "v10" and one without a key count as 2, 10 and 1, so they end up as "v10", "v2",
  // then the keyless one.
  std::stable_sort(versions.begin(), versions.end(), [](const auto& a, const auto& b) {
    return profilesignin::entryVersionNumber(a) > profilesignin::entryVersionNumber(b);
  });
}

// The order decides: a user with both a paired monitor and ECG data in the cloud is answered as
// combinedMonitor.
MigratedUserType UserProfileManager::migratedUserType() {
  if (profilesignin::hasCombinedMonitor())
    return MigratedUserType::combinedMonitor;
  if (platform::UserDefaults::standard()->boolForKey("ekgDataAvailableInCloud"))
    return MigratedUserType::ekgData;
  return MigratedUserType::noOnboarding;
}

MigratedUSUserType UserProfileManager::migratedUSUserType() {
  if (platform::UserDefaults::standard()->boolForKey("ekgDataFromPulsorMobile6LAvailableInCloud"))
    return MigratedUSUserType::sixLeadData;
  return MigratedUSUserType::noOnboarding;
}

// Nullopt covers both a failed read and no listed device. A list whose entries are all removed by
// the ECG filter comes back as an empty vector, so callers have to handle both forms.
std::optional<std::vector<ConnectedDevice>> UserProfileManager::fetchListedDevices(int activeFlag) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "ConnectedDevice: the listed devices");
    return std::nullopt;
  }
  auto devices = ConnectedDevice::devices(-1, activeFlag, -1, true, **database);
  if (!devices || devices->empty())
    return std::nullopt;
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Without region settings, or without their device part, a configuration built from an empty
  // dictionary supplies the default answer.
  const bool ekgOffered =
      settings && settings->devicesConfiguration
          ? settings->devicesConfiguration->isEKGFeatureAvailable()
          : RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
  if (ekgOffered)
    return devices;
  // Without the ECG feature the combined monitor's "337" entry is not listed ("593" stays).
  std::erase_if(*devices, [](const ConnectedDevice& device) {
    // Both ids must match: an entry with included group 337 but a device group other than 0 stays
    // in the list.
    return device.deviceGroupIncludedGroupID() == 337 && device.deviceGroupID() == 0;
  });
  return devices;
}

}  // namespace vantaline
