// UserProfileManager: the user's profile and account settings: the profile picture
// ("ProfilePic.png" in Documents), the signed-in user's e-mail address (Base64 under the user
// default "emailAddress"), and the questions about the user's country, language and policies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/MigratedUserType.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectedDevice;
struct UserAccount;

class UserProfileManager {
 public:
  static UserProfileManager& shared();
  // Removes the profile picture; errors are ignored.
  void deleteProfilePicture();

  // The signed-in user's e-mail address; empty when missing or undecodable.
  static std::string currentUserEmail();
  // Stores the address's UTF-8 bytes Base64-encoded under "emailAddress" and synchronises.
  static void setCurrentUserEmail(const std::string& email);

  // True when the country of that code in the region manager's sorted country list has the
  // region code "EU", "ME" or "AF"; false for an absent or unlisted code.
  static bool isEMEACountry(const std::optional<std::string>& countryCode);
  // True when the signed-in user's profile country, upper-cased, is one of "TR", "SA", "GE",
  // "AE", "KZ", "UA".
  static bool isProfileCountryInLocaleList();
  // True when the selected country lies in region "EU", "ME" or "AF" and the signed-in user's
  // profile is a full-offline one.
  static bool isFullOfflineUser();
  // True when the country's region code is "NA".
  static bool isNorthAmericaCountry(const std::optional<std::string>& countryCode);
  // "pulsatingLogicEnabled" = the selected region's pulsating-logic flag (false without a
  // region configuration).
  static void resetPulsatingLogicToRegion();
  // The user's age in whole years from the profile's date of birth to today; none without a
  // profile or a readable date of birth.
  static std::optional<int64_t> userAge();
  // True when no policy acceptance is pending for the signed-in user (true without a profile).
  static bool isPolicyAcceptanceRequired();
  // True only for "ar".
  static bool isRightToLeftLanguage(const std::string& language);
  // True when the signed-in user's profile exists and its country equals the code, compared in
  // lower case; false without a profile or with an empty country.
  static bool isUserCountry(const std::string& countryCode);
  // The newest of the profile's policy versions; "v1" without a profile or a version.
  static std::string latestPolicyVersion();
  // Stores a copy of the signed-in user's profile with this locale when it holds another one.
  static void updateLocale(const std::string& language);
  // Stamps a detached settings record (its own e-mail address, else the signed-in user's; the
  // updated time in milliseconds) and adds or updates it in the database in one transaction.
  // A database that cannot be opened or written saves nothing: the error is logged and
  // answered.
  static platform::Result<UserAppSettings> saveUserAppSettings(UserAppSettings settings);

  // Whether the user's database holds an active device record of this app with a uuid (any
  // activity with includeInactive), other than the thermometer, whose included group is the
  // number of the text. False when the database does not open.
  static bool hasPairedDevice(const std::string& includedGroup, bool includeInactive);
  // The same for a device whose local name carries both groups.
  static bool hasPairedDevice(const std::string& includedGroupID,
                              const std::string& groupID,
                              bool includeInactive);

  // The user's 12/24-hour choice: true when the phone's locale writes the preferred hour without
  // an AM/PM marker (and when it gives no hour format), false when it uses a 12-hour clock.
  static std::optional<bool> is24HourTime();

  // --- What the synchronisation asks of the profile ---
  // False only when the signed-in user's profile is stored and synced and the app settings are
  // absent or synced.
  static bool hasUnsyncedProfileData();
  // True when a stored reminder setting changed after the reminder category's last upload and was
  // not synchronised since.
  static bool hasUnsyncedReminderSettings();
  // The profile upload body: the profile's stored fields (policy versions and the push token
  // aside), "appSettings" when the record exists, "app" "TDM" and "phoneLocale" (the phone's
  // locale with "-" for "_"); none when the signed-in user has no profile.
  static std::optional<platform::Dictionary> buildProfileSyncPayload();
  // Marks the stored profile and app settings synced (updated now), each in its own write.
  static void markUserRecordsSynced();
  // Stores the "attributes" of a downloaded profile over the signed-in user's record (other
  // fields kept), marked synced; answers the stored profile, none when nothing was stored.
  static std::optional<UserProfile> saveUserData(const platform::Dictionary& data);
  // Stores the reminder settings of a "/settings" answer's pages ("reminderList" of each) as
  // synchronised now.
  static void storeDownloadedReminders(const platform::Array& pages);
  // A watch-type monitor of this app is paired (an active one when activeOnly).
  static bool hasPairedKorvaneWatch(bool activeOnly);

  // --- What the sign-in completion and the auto-login ask (UserProfileManagerSignIn.cpp) ---
  // False when the newest policy version still has to be accepted: for a consent-platform user
  // the PolicyAccepted feature's state (false when it is not registered); otherwise false only
  // when the profile forces acceptance and its newest listed version is not accepted.
  static bool isForcedPolicyAccepted();
  // False when the consent platform reports missing consents, or an account of a "CC" app root
  // with study policies lacks "pilot". True without a profile.
  static bool hasAcceptedCurrentPolicies();
  // The newest listed version when the profile forces acceptance, else the saved version.
  static std::string policyVersionToAccept();
  // The profile's app root contains "TDM" (any case) / does not; both false without a profile.
  static bool isTDMAppRootUser();
  static bool isNonTDMAppRootUser();
  // The profile's app root is exactly "ZQ" or "TD".
  static bool isExternalAppRootUser();
  static bool isCanadianUser();
  // The profile's country is "US" (any case).
  static bool isUSUser();
  // The profile's app version is not empty.
  static bool hasAppVersion();
  // 0 with a combined blood-pressure and ECG monitor paired; 3 when "ekgDataAvailableInCloud" is
  // off and no ECG recording is stored; otherwise 2.
  static int ekgHistoryState();
  // Saves the app's version into the profile and uploads the profile. The ECG history state is
  // the caller's; it does not change what is saved.
  static void updateAppVersion(int skipDeviceSync);
  static MigratedUserType migratedUserType();
  static MigratedUSUserType migratedUSUserType();
  // The stored devices (with a uuid) whose model the device catalogue holds, for the activity
  // filter (-1 any); none when there are none or the database cannot be opened (logged).
  static std::optional<std::vector<ConnectedDevice>> fetchListedDevices(int activeFlag);
  // --- End of the sign-in completion block ---

  // --- Local-only account (full-offline countries) ---
  // Signs a new local-only user in: a generated identity (32 lower-case letters and digits)
  // becomes the user's address and, with a fresh salt, the keychain's offline id and salt pair;
  // the selected country ("US" when none, then not saved) is saved; the signed-in default and
  // marker are set and the user's database opens. With an account, the account takes the
  // identity and the country, the initial profile is stored as downloaded, the tabs, the language,
  // the policy version and the device catalogue follow the new user. A keychain that refuses the
  // pair stops the set-up before anything is marked signed in: the answer is then false.
  static bool signInAsOfflineUser(const std::shared_ptr<UserAccount>& account);
  // `length` characters drawn uniformly from the alphabet by the secure random source (unbiased);
  // empty for length 0 or an empty alphabet.
  static std::string randomString(size_t length, const std::string& alphabet);
  // The initial profile of a local-only account, shaped like a downloaded one.
  static platform::Dictionary localAccountProfileDictionary(const UserAccount& account);

  // --- What the account settings ask of the profile (UserProfileManagerAccountSettings.cpp)
  // The signed-in user's stored state when not empty; none otherwise.
  static std::optional<std::string> currentUserState();
  // A non-empty code of a listed country of region "NA" other than "US" and "CA" (upper-cased).
  static bool isOtherNorthAmericaCountry(const std::optional<std::string>& countryCode);
  // Stores a detached copy of the profile under its own e-mail address (else the signed-in user's),
  // marked unsynced, in one write; then tells the feature objects and makes the lower-cased address
  // the signed-in user's. Answers the stored profile; none when the database cannot be opened or
  // written (logged).
  static std::optional<UserProfile> saveUserProfile(const UserProfile& profile);
  // --- End of the account settings questions

  // --- Turning cloud storage on (UserProfileManagerCloudOptIn.cpp) ---
  // Sends the profile upload body with "cloudOpt" true to "/user" (the consent filter applied in
  // consent-platform mode); without a stored profile the completion gets {"success": false} at
  // once. A successful answer marks the user's records synced and confirmCloudOptIn runs; the
  // completion then receives the answer unchanged.
  static void uploadProfile(std::function<void(const platform::Dictionary&)> completion);
  // On an answer whose "success" is true: every last-sync time becomes now, the "cloudOptOut"
  // consent is withdrawn in consent-platform mode, the stored profile is saved with cloudOpt
  // true, and the pending upload and a full synchronisation start. The completion runs in every
  // case.
  static void confirmCloudOptIn(const platform::Dictionary& response,
                                std::function<void(const platform::Dictionary&)> completion);
  // --- End of turning cloud storage on ---
};

}  // namespace vantaline
