// UserProfileManager: the user's profile and account settings: the profile picture
// ("ProfilePic.png" in Documents), the signed-in user's e-mail address (Base64 under the user
// default "emailAddress"), and the questions about the user's country, language and policies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/MigratedUserType.h"
#include "base/TDUserType.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "network/ProfileRequestType.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::graphics {
class Image;
}
namespace platform::net {
class ImageDownloader;
}
namespace platform::db {
class Database;
class Object;
}  // namespace platform::db

namespace vantaline {

class ConnectedDevice;
class PartnerSettings;
class UserDailyTags;
class UserEKGSettings;
class UserGoals;
class UserMedicalConditions;
class UserReminder;
class UserTimePref;
class UserWatchSettings;
struct UserAccount;

// The per-user records of a profile upload as they were when its body was built, by kind. Only a
// record still the same when the answer arrives is marked synced.
struct ProfileSyncSnapshot {
  std::map<std::string, platform::Dictionary> records;
};

class UserProfileManager {
 public:
  static UserProfileManager& shared();
  // Removes the profile picture, a picked one not yet saved and the picture's waiting upload;
  // errors are ignored.
  void deleteProfilePicture();
  // A picture saved on the phone whose upload the service has not accepted yet (the user default
  // "profilePictureUploadPending"): the next synchronisation of the profile sends it again, and no
  // download of the service's older picture replaces it meanwhile.
  static bool isProfilePictureUploadPending();
  static void setProfilePictureUploadPending(bool pending);

  // The signed-in user's e-mail address; empty when missing or undecodable.
  static std::string currentUserEmail();
  // Stores the address's UTF-8 bytes Base64-encoded under "emailAddress" and synchronises.
  static void setCurrentUserEmail(const std::string& email);

  // True when the country of that code in the region manager's sorted country list has the
  // region code "EU", "ME" or "AF"; false for an absent or unlisted code.
  static bool isEMEACountry(const std::optional<std::string>& countryCode);
  // True when the signed-in user's profile country, upper-cased, is one of "TR", "SA", "GE",
  // "AE", "KZ", "UA" (the help videos then use the profile's language).
  static bool usesAlternateVideoLanguage();
  // True when the selected country lies in region "EU", "ME" or "AF" and the signed-in user's
  // profile is a full-offline one.
  static bool isFullOfflineUser();
  // True when the country's region code is "NA".
  static bool isNorthAmericaCountry(const std::optional<std::string>& countryCode);
  // "pulsatingLogicEnabled" = the selected region's pulsating-logic flag (false without a
  // region configuration).
  static void storePulsatingLogicSetting();
  // The same, and "averageBPLogicEnabled" = the region's average-logic flag.
  static void storeBPLogicSettings();
  // The user's age in whole years from the profile's date of birth to today; none without a
  // profile or a readable date of birth.
  static std::optional<int64_t> userAge();
  // True only for "ar".
  static bool isArabicLanguage(const std::string& language);
  // True when the signed-in user's profile exists and its country equals the code, compared in
  // lower case; false without a profile or with an empty country.
  static bool isProfileCountry(const std::string& countryCode);
  // The region code of the first listed country of exactly that code; none when none is.
  static std::optional<std::string> regionCode(const std::string& countryCode);
  // The newest of the profile's policy versions; "v1" without a profile or a version.
  static std::string latestPolicyVersion();
  // Sorts one-entry version dictionaries ({"v2": 1}) newest first: by the number after the last
  // "v" of the key (0 when it is no number, 1 for an entry without a key), equal numbers keeping
  // their order.
  static void sortPolicyVersionsNewestFirst(std::vector<platform::Dictionary>& versions);
  // The CloudUser feature's state; false when it is not registered.
  static bool isCloudFeatureEnabled();
  // Stores a copy of the signed-in user's profile with this locale when it holds another one.
  static void updateLocale(const std::string& language);
  // Stamps a detached settings record (its own e-mail address, else the signed-in user's; the
  // updated time in milliseconds) and adds or updates it in the database in one transaction.
  // A database that cannot be opened or written saves nothing: the error is logged and
  // answered. The record's isSynced stays as the caller set it.
  static platform::Result<UserAppSettings> saveUserAppSettings(UserAppSettings settings);

  // --- The per-user record savers (UserProfileManagerSavers.cpp) ---
  // A record kind's own save: stamps the record for the address and stores it on the database;
  // the error of a write that did not commit.
  using RecordSaver = std::function<platform::Result<void>(platform::db::Object& record,
                                                           const std::string& emailAddress,
                                                           platform::db::Database&)>;
  // What runs inside the write of saveUserScopedRecordInWrite.
  using RecordWriter = std::function<void(platform::db::Object& record, platform::db::Database&)>;
  // Key: the record's own "emailAddress" when not empty, else the signed-in user's. Opens the
  // default database and hands the record, the key and the database to the saver. A database
  // that does not open or a failed save is logged under `unit` and answered as the error.
  static platform::Result<void> saveUserScopedRecord(platform::db::Object& record,
                                                     const RecordSaver& saver,
                                                     const std::string& unit);
  // The same key; sets "emailAddress" and runs the writer inside one write transaction, leaving
  // the timestamps and the synced mark alone.
  static platform::Result<void> saveUserScopedRecordInWrite(platform::db::Object& record,
                                                            const RecordWriter& writer,
                                                            const std::string& unit);
  // The typed savers: stamped with the key and now and stored (add or replace) in one write. All
  // but the partner and ECG settings are then waiting for upload (isSynced false).
  static platform::Result<UserWatchSettings> saveUserWatchSettings(UserWatchSettings settings);
  static platform::Result<UserGoals> saveUserGoals(UserGoals goals);
  static platform::Result<UserTimePref> saveUserTimePref(UserTimePref times);
  static platform::Result<UserMedicalConditions> saveUserMedicalConditions(
      UserMedicalConditions conditions);
  static platform::Result<PartnerSettings> savePartnerSettings(PartnerSettings settings);
  static platform::Result<UserEKGSettings> saveUserEKGSettings(UserEKGSettings settings);
  // Default app settings, goals and ECG settings from the "DefaultAppSettings-Prod" dictionary;
  // a record that exists is kept (goals whose blood-pressure targets are both 0 get the default
  // targets where the region offers blood-pressure goals). Default app settings are stored
  // synced, default goals waiting for upload.
  static void createDefaultAppSettings(const platform::Dictionary& defaults);
  static void createDefaultGoals(const platform::Dictionary& defaults);
  static void createDefaultEKGSettings(const platform::Dictionary& defaults);
  static void createDefaultEKGSettingsFromBundle();
  // The ECG settings' recorder / lead mode (2 six-lead, 1 single-lead); nothing without settings.
  static void updateEKGDeviceType(const std::string& deviceType);
  static void updateEKGLeadsConfig(bool isSixLead);
  // True only while "isProfileSetupScreenVisited" holds no Bool and the user has no goals.
  static bool needsProfileSetup();
  // "DefaultAppSettings-Prod" of the bundle; none when missing or no dictionary.
  static std::optional<platform::Dictionary> bundledDefaultSettings();
  // --- End of the savers

  // Whether the user's database holds an active device record of this app with a uuid (any
  // activity with includeInactive), other than the thermometer, whose included group is the
  // number of the text. False when the database does not open.
  static bool hasPairedDevice(const std::string& includedGroup, bool includeInactive);
  // The same for a device whose local name carries both groups.
  static bool hasPairedDevice(const std::string& includedGroupID,
                              const std::string& groupID,
                              bool includeInactive);

  // The user's 12/24-hour choice. With an active watch-type monitor paired, the watch settings'
  // is24Hour (none without watch settings); otherwise true when the phone's locale writes the
  // preferred hour without an AM/PM marker (and when it gives no hour format).
  static std::optional<bool> is24HourTime();
  // "MMM dd, yyyy" or "dd MMM, yyyy": the active watch's date format when it has settings, else
  // the locale's day-month order.
  static std::string preferredDateFormat();
  // Each date in the app language, "dd MMMM, yyyy" in EMEA countries and for full-offline users,
  // else "MMMM dd, yyyy".
  static std::vector<std::string> formatDayMonthDates(const std::vector<platform::Date>& dates);
  // A watch-type monitor ("336", "592" or "80") is stored, active or not.
  static bool hasPairedKorvaneDevice();
  // The ECG settings name a recorder other than the combined monitor's or the unknown one.
  static bool isPartnerEKGDeviceSelected();
  // Whether ECG data may live in the cloud for this user.
  static bool isEKGCloudEnabled();
  // Stores on a background queue whether the locale writes the day first into the watch settings.
  static void syncWatchDateFormatInBackground();

  // --- Default records and watch adjustments (UserProfileManagerDefaults.cpp) ---
  // From the bundle's defaults, before the watch settings exist: distance unit, sleep window,
  // clock and date format; an existing record only gains the default notification list when it
  // has none, and a "GB" user's distance unit follows the region (no active watch).
  static void setUpWatchSettings(const platform::Dictionary& defaults);
  // For a profile country "GB": alignWatchDistanceUnitWithRegion on a background queue.
  static void alignWatchDistanceUnitForUKUser();
  // A stored distance unit that is the other one than the region's is changed (and the profile
  // synchronised).
  static void alignWatchDistanceUnitWithRegion();
  // The stored watch settings' date format: 1 when the locale writes the day first, else 0.
  static void syncWatchDateFormatWithLocale();

  // --- Insight dashboard content (UserProfileManagerInsights.cpp) ---
  // Stores the built-in insights (in the background) and, unless "showInsightDashboardScreen" is
  // set, asks the web service for the newest insight.
  static void requestInsightDashboardContent();
  // The built-in insights of "InsightItems", stored once while none is stored; test and insert
  // run in one write on one serial queue.
  static void createDefaultInsights();
  // The insight answer: an unread insight leaves its date and frequency markers and turns the
  // banner on; every successful answer posts "insightsUpdated".
  static void handleInsightResponse(const platform::Dictionary& response);
  // Stores the insights of an insights answer's "data" ("insights" list).
  static void storeDownloadedInsights(const platform::Dictionary& data);
  // The frequency of the first non-default insight of type 132, else of type 133, else of the
  // first insight; none for an empty list or another text.
  static std::optional<HistoricInsightsFrequency> historicInsightsFrequency(
      const platform::Array& insights);

  // --- Daily tags and the watch's reminders (UserProfileManagerDailyTags.cpp) ---
  // The day stored under the date's milliseconds (rounded); none when none is, when no day is
  // stored at all, or when the date has no milliseconds in range.
  static std::optional<UserDailyTags> dailyTags(platform::Date date);
  // The days from one date to the other (both included), by start.
  static std::vector<UserDailyTags> dailyTags(platform::Date from,
                                              platform::Date to,
                                              bool ascending);
  // The upload forms of the days waiting for upload.
  static platform::Array unsyncedDailyTagsPayload();
  // Marks synced the days sent (as fetched for the upload) that are unchanged since.
  static void markDailyTagsSynced(const std::vector<UserDailyTags>& sent);
  // The days of a daily-tags answer's "data"; a day still waiting for upload is kept.
  static void storeDownloadedDailyTags(const platform::Dictionary& response);

  // --- What the synchronisation asks of the profile ---
  // False only when each of the profile, goals, app settings, watch settings and medical
  // conditions of the signed-in user is absent or synced.
  static bool hasUnsyncedUserData();
  // True when a stored reminder setting changed after the reminder category's last upload and was
  // not synchronised since.
  static bool hasUnsyncedReminders();
  // Unsynced user data, unsynced reminders or unsynced daily tags.
  static bool hasPendingProfileUploads();
  // The profile upload body: the profile's upload form, "goals", "userTimePref", "appSettings",
  // "medicalConditions", "watchSettings" and "questionnaire" for the records that exist, "app"
  // "TDM" and "phoneLocale" (the phone's locale with "-" for "_"); none when the signed-in user
  // has no profile. With a snapshot, the records the body was built from are kept in it.
  static std::optional<platform::Dictionary> buildProfileSyncPayload(
      ProfileSyncSnapshot* snapshot = nullptr);
  // The per-user records as they stand now.
  static ProfileSyncSnapshot profileSyncSnapshot();
  // After a successful upload: marks synced (updated now) each of goals, profile, medical
  // conditions, app settings, watch settings and questionnaire that is still as the snapshot
  // holds it; a record changed since stays unsynced for the next upload. A failed write skips
  // that kind.
  static void markUserRecordsSynced(const ProfileSyncSnapshot& snapshot);
  // Applies a downloaded profile object: the lower-cased address becomes the current one, the
  // profile and its sections ("goals", "userTimePref", "appSettings", "partnerSettings",
  // "watchSettings", "medicalConditions", "questionnaire") are stored under it, synced; the
  // picture is downloaded. The stored profile; none when the address is missing, "attributes"
  // is not an object, or the database cannot be opened or written (logged).
  static std::optional<UserProfile> saveDownloadedProfile(platform::Dictionary profile);
  // Downloads the picture at that address and stores it as "ProfilePic.png"; a text that is no
  // address or a failed download changes nothing.
  static void downloadProfilePicture(const std::string& address);
  // Writes the image (JPEG at full quality, else PNG) to "ProfilePic.png" in Documents.
  static bool saveProfilePicture(const platform::graphics::Image& image);
  // Keeps the "notification" dictionary of a downloaded "watchSettings" section under the user
  // default "existingNotificationSettings".
  static void storeExistingNotificationSettings(const platform::Dictionary& watchSettings);
  // The user's missing settings records (watch settings, app settings, goals, ECG settings) and
  // default reminders.
  static void createDefaultUserRecords();
  // The defaults a sign-in gives: the settings records of the bundle's "DefaultAppSettings-Prod"
  // that the user lacks (watch settings, app settings, ECG settings); nothing without the list.
  // No goals: a user without a goals record who has not been through the profile set-up is a new
  // user, whom the sign-in takes through the set-up, and the set-up makes the goals.
  static void applyDefaultSettings();
  // The watch settings of the bundle's defaults.
  static void createDefaultWatchSettings();
  // The bundled default reminders, when the user has no reminder stored.
  static void createDefaultReminders();
  // The measurement day around now: from the user's morning start (midnight without time
  // preferences) to one second before the next.
  static std::pair<platform::Date, platform::Date> currentDayBounds();
  // The image downloader of the profile picture: 4 at a time, a cache of 100 MB purged to 60 MB.
  static const std::shared_ptr<platform::net::ImageDownloader>& imageDownloader();
  // Stores the reminder settings of a "/settings" answer's pages ("reminderList" of each) as
  // synchronised now; a local reminder still waiting for upload is kept.
  static void storeDownloadedReminders(const platform::Array& pages);
  // A watch-type monitor of this app is paired (an active one when activeOnly).
  static bool hasPairedKorvaneWatch(bool activeOnly);
  // The reminders a watch is given, switched on, by start date in the direction: every enabled
  // time of each active medication ("medication", its weekdays), then every enabled, timed entry
  // of each stored measurement reminder (its kind and weekdays). None when neither a reminder nor
  // an active medication is stored (the watch keeps its own); an empty list when all are off.
  static std::optional<std::vector<UserReminder>> watchReminders(bool ascending);

  // --- What the sign-in completion and the auto-login ask (UserProfileManagerSignIn.cpp) ---
  // False when the newest policy version still has to be accepted: for a consent-platform user
  // the PolicyAccepted feature's state (false when it is not registered); otherwise false only
  // when the profile forces acceptance and its newest listed version is not accepted.
  static bool hasAcceptedLatestPolicy();
  // False when the consent platform reports missing consents, or an account of a "CC" app root
  // with study policies lacks "pilot". True without a profile.
  static bool hasAcceptedCurrentPolicies();
  // The newest listed version when the profile forces acceptance, else the saved version.
  static std::string policyVersionToAccept();
  // The profile's app root contains "TDM" (any case) / does not; both false without a profile.
  static bool isTDMAppRootAccount();
  static bool isOtherAppRootAccount();
  // The profile's app root is exactly "ZQ" or "TD".
  static bool isExternalAppRootUser();
  static bool isCanadaUser();
  // The profile's country is "US" (any case).
  static bool isUSUser();
  // The profile's app version is not empty.
  static bool hasAppVersion();
  // A combined blood-pressure and ECG monitor paired ("593" in EMEA, else "337"): with it; no
  // ECG data in the cloud nor stored: neither; otherwise ECG data, migrated for an account of the
  // older app or the partner ECG app.
  static TDUserType ekgHistoryState();
  // Saves the app's version into the profile and uploads the profile, refreshes the reminder
  // notifications and, for a user with a combined monitor, takes the newest one of group 337 out
  // of the device list.
  static void updateAppVersion(TDUserType userType);
  // Removes the pending ECG notifications; without an active watch, every pending reminder
  // notification. Whether an active watch is paired.
  static bool refreshReminderNotifications();
  static MigratedUserType migratedUserType();
  static MigratedUSUserType migratedUSUserType();
  // This app's stored devices (with a uuid), newest first, for the activity filter (-1 any); in a
  // region without the ECG feature without the combined monitor's "337" entries. None when
  // there are none or the database cannot be opened (logged).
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
