// UserProfileManager: the user's profile and account settings: the profile picture
// ("ProfilePic.png" in Documents), the signed-in user's e-mail address (Base64 under the user
// default "emailAddress"), and the questions about the user's country, language and policies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "account/UserProfile.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "settings/UserAppSettings.h"

namespace vantaline {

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

  // --- What the account settings ask of the profile (UserProfileManagerAccountSettings.cpp)
  // The signed-in user's stored state when not empty; none otherwise.
  static std::optional<std::string> currentUserState();
  // A non-empty code of a listed country of region "NA" other than "US" and "CA" (upper-cased).
  static bool isOtherNorthAmericaCountry(const std::optional<std::string>& countryCode);
  // Stores a detached profile under its own e-mail address (else the signed-in user's), marked
  // unsynced, in one write; then tells the feature objects and makes the lower-cased address the
  // signed-in user's. Answers the stored profile; none when the database cannot be opened or
  // written (logged).
  static std::optional<UserProfile> saveUserProfile(UserProfile profile);
  // --- End of the account settings questions
};

}  // namespace vantaline
