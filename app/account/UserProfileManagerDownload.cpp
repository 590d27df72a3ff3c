// UserProfileManager: applying a downloaded profile (the profile and the per-user sections it
// carries), the profile picture, the measurement day and the app-version update.
#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/Milliseconds.h"
#include "data/UserGoals.h"
#include "data/UserMedicalConditions.h"
#include "data/UserQuestionnaire.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/PartnerSettings.h"
#include "logging/LogManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/ImageDownloader.h"
#include "platform/net/URL.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/DateHelpers.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "user/UserProfileWebForm.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace vantaline {
namespace profiledownload {

constexpr const char* kProfilePictureFile = "ProfilePic.png";

std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Adds or replaces the record in one write; a failure is logged with the record's kind.
bool store(platform::db::Database& database, platform::db::Object record) {
  auto written = database.write([&] { database.add(record, platform::db::UpdatePolicy::all); });
  if (!written)
    LogManager::addError(written.error(), record.kind() + ": the downloaded record was not stored");
  return written.has_value();
}

bool profilePictureEnabled() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const RegionAppDisplaySettingsConfiguration display =
      settings && settings->appDisplayConfiguration
          ? *settings->appDisplayConfiguration
          : RegionAppDisplaySettingsConfiguration(platform::Dictionary());
  return display.profilePictureEnabled;
}

// Whether the record of the address holds a local change still waiting for upload.
template <class Record>
bool waitsForUpload(platform::db::Database& database, const std::string& email) {
  auto stored = database.object<Record>(platform::Value(email));
  return stored && !stored->isSynced();
}

void storeWatchSettings(platform::db::Database& database,
                        const platform::Dictionary& section,
                        const std::string& email,
                        bool waiting) {
  UserProfileManager::storeExistingNotificationSettings(section);
  auto stored = database.object<UserWatchSettings>(platform::Value(email));
  if (waiting) {
    // A local change still waiting for upload is newer than the cloud's copy: it stays, and goes
    // up with the next upload.
    return;
  }
  if (!stored) {
    // The first copy on this phone: the defaults give the phone's notification switches, the
    // cloud's copy everything else.
    UserProfileManager::createDefaultWatchSettings();
    database.refresh();
    stored = database.object<UserWatchSettings>(platform::Value(email));
    if (!stored)
      return;
  }
  // The notification switches stay the phone's.
  platform::Dictionary merged = section;
  merged.set("notification", UserWatchSettings(*stored).notificationValues());
  UserWatchSettings record = UserWatchSettings::settings(merged);
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  auto written = database.write([&] { record.add(email, true, database); });
  if (!written)
    LogManager::addError(written.error(),
                         "UserWatchSettings: the downloaded record was not stored");
}

void storeSections(platform::db::Database& database,
                   const platform::Dictionary& attributes,
                   const std::string& email) {
  // What waits for upload is told before any section is stored: the defaults that the goals' and
  // time windows' steps create for missing records are no change of the user's, and the cloud's
  // sections of this same answer replace them.
  const bool appSettingsWaiting = waitsForUpload<UserAppSettings>(database, email);
  const bool watchSettingsWaiting = waitsForUpload<UserWatchSettings>(database, email);
  // A picture of the phone still waiting for upload is newer than the service's.
  if (const std::string* picture = attributes.get("profilePicture").asString())
    if (profilePictureEnabled() && !UserProfileManager::isProfilePictureUploadPending())
      UserProfileManager::downloadProfilePicture(*picture);
  if (const platform::Dictionary* goals = attributes.get("goals").asDictionary()) {
    // A local change of the goals still waiting for upload is newer than the cloud's copy: it
    // stays, and goes up with the next upload.
    auto waitingGoals = UserGoals::fetch(email, database);
    if (!waitingGoals || waitingGoals->isSynced()) {
      UserGoals record(*goals);
      record.setEmailAddress(email);
      record.setIsSynced(true);
      record.setUpdatedTimestamp(currentTimeMilliseconds());
      store(database, record);
    }
    UserProfileManager::createDefaultUserRecords();
  }
  if (const platform::Dictionary* times = attributes.get("userTimePref").asDictionary()) {
    if (!UserTimePref::saveDownloaded(*times, email))
      LogManager::addLog("UserTimePref: ", "the downloaded record was not stored");
    UserProfileManager::createDefaultUserRecords();
  }
  // A local change of the app settings still waiting for upload is newer than the cloud's copy:
  // it stays, and goes up with the next upload.
  if (const platform::Dictionary* settings = attributes.get("appSettings").asDictionary();
      settings && !appSettingsWaiting) {
    UserAppSettings record(*settings);
    record.setEmailAddress(email);
    record.setIsSynced(true);
    record.setUpdatedTimestamp(currentTimeMilliseconds());
    store(database, record);
  }
  const bool wasLinked = ZLTManager::isLinked();
  if (const platform::Dictionary* partner = attributes.get("partnerSettings").asDictionary()) {
    PartnerSettings record(*partner);
    record.setEmailAddress(email);
    store(database, record);
  }
  if (wasLinked && !ZLTManager::isLinked())
    WQNotifications::shared().showZLTUnlinkedNotice();
  // A phone without a watch sends its settings without the notification switches, which stay each
  // phone's own: the section is taken all the same.
  if (const platform::Dictionary* watch = attributes.get("watchSettings").asDictionary())
    storeWatchSettings(database, *watch, email, watchSettingsWaiting);
  if (const platform::Dictionary* medical = attributes.get("medicalConditions").asDictionary())
    UserMedicalConditions::saveDownloaded(*medical, email, database, true);
  // Stored as the questionnaire screens store their answers: the one questionnaire of the
  // database.
  if (const platform::Dictionary* answers = attributes.get("questionnaire").asDictionary())
    (void)UserQuestionnaire::save(*answers);
}

}  // namespace profiledownload

std::optional<UserProfile> UserProfileManager::saveDownloadedProfile(platform::Dictionary form) {
  if (!form.contains("emailAddress"))
    form.set("emailAddress", currentUserEmail());
  if (!UserProfileWebForm::isConsentPlatformActive() && !form.contains("optInAnalytics"))
    form.set("optInAnalytics", true);
  const std::string* given = form.get("emailAddress").asString();
  if (!given)
    return std::nullopt;
  // Every per-user record is keyed by the lower-cased address, the one every reader looks up.
  const std::string email = profiledownload::lowerCased(*given);
  setCurrentUserEmail(email);
  form.set("emailAddress", email);
  auto opened = platform::db::Database::open();
  if (!opened) {
    LogManager::addError(opened.error(), "UserProfile: the downloaded profile was not stored");
    return std::nullopt;
  }
  platform::db::Database& database = **opened;
  if (database.isInWriteTransaction())
    return std::nullopt;
  // A local change of the profile still waiting for upload is newer than the cloud's copy: it
  // stays, and goes up with the next upload.
  auto waitingProfile = database.object<UserProfile>(platform::Value(email));
  if (!waitingProfile || waitingProfile->isSynced()) {
    UserProfile profile = UserProfileWebForm::profile(form);
    profile.setIsSynced(true);
    if (!profiledownload::store(database, profile))
      return std::nullopt;
  }
  const platform::Dictionary* attributes = form.get("attributes").asDictionary();
  if (!attributes)
    return std::nullopt;
  profiledownload::storeSections(database, *attributes, email);
  WQAnalytics::shared().updateUserProperties();
  return UserProfile::fetch(email);
}

const std::shared_ptr<platform::net::ImageDownloader>& UserProfileManager::imageDownloader() {
  static const auto* downloader = new std::shared_ptr<platform::net::ImageDownloader>(
      platform::net::ImageDownloader::create({.maximumActiveDownloads = 4,
                                              .memoryCapacity = 100'000'000,
                                              .preferredMemoryUsageAfterPurge = 60'000'000,
                                              .timeoutInterval = 60}));
  return *downloader;
}

void UserProfileManager::downloadProfilePicture(const std::string& address) {
  if (!platform::net::URL::parse(address))
    return;
  imageDownloader()->download(
      address, platform::UUID().uuidString(),
      [](const platform::Result<platform::graphics::Image>& image) {
        // A picture saved meanwhile and still waiting for upload stays.
        if (!image || isProfilePictureUploadPending() || !saveProfilePicture(*image))
          return;
        auto database = platform::db::Database::open();
        if (!database) {
          LogManager::addError(database.error(), "UserProfile: the picture was not recorded");
          return;
        }
        auto profile = (*database)->object<UserProfile>(platform::Value(currentUserEmail()));
        if (!profile)
          return;
        UserProfile stored(*profile);
        auto written = (*database)->write(
            [&] { stored.setProfilePicture(profiledownload::kProfilePictureFile, **database); });
        if (!written)
          LogManager::addError(written.error(), "UserProfile: the picture was not recorded");
      });
}

bool UserProfileManager::saveProfilePicture(const platform::graphics::Image& image) {
  auto bytes = image.jpegData(1.0);
  if (!bytes)
    bytes = image.pngData();
  if (!bytes)
    return false;
  const auto folder = platform::Sandbox::documents();
  auto written =
      platform::files::writeFileAtomically(folder / profiledownload::kProfilePictureFile, *bytes);
  if (!written) {
    LogManager::addError(written.error(), "The profile picture was not written");
    return false;
  }
  return true;
}

void UserProfileManager::storeExistingNotificationSettings(const platform::Dictionary& section) {
  if (const platform::Dictionary* notifications = section.get("notification").asDictionary())
    platform::UserDefaults::standard()->setObject(platform::Value(*notifications),
                                                  "existingNotificationSettings");
}

std::pair<platform::Date, platform::Date> UserProfileManager::currentDayBounds() {
  const platform::Date now = platform::Clock::now();
  auto times = UserTimePref::fetch(currentUserEmail());
  if (!times)
    return {startOfDay(now), endOfDay(now)};
  const platform::Calendar calendar = platform::Calendar::current();
  const platform::Date morning =
      calendar
          .dateBySettingHour(static_cast<int>(times->morningStartHours()),
                             static_cast<int>(times->morningStartMinutes()), 0, now)
          .value_or(now);
  auto minusOneSecond = [](platform::Date date) {
    return platform::Date(date.timeIntervalSince1970 - 1);
  };
  if (morning > now) {
    const platform::Date start =
        calendar.dateByAdding(platform::Calendar::Component::day, -1, morning).value_or(now);
    return {start, minusOneSecond(morning)};
  }
  const platform::Date next =
      calendar.dateByAdding(platform::Calendar::Component::day, 1, morning).value_or(now);
  return {morning, minusOneSecond(next)};
}

bool UserProfileManager::refreshReminderNotifications() {
  WQNotifications::shared().removePendingNotifications("ekg", nullptr);
  const bool watchPaired = hasPairedKorvaneWatch(true);
  if (!watchPaired) {
    // The older kinds are matched by containment, which takes the measurement reminders' requests
    // of those kinds too ("bp" is in "bpNotificationKey"): the user's reminders and the
    // measurement reminders are planned again after it, so that they keep ringing.
    ReminderManager::removeAllPendingReminderNotifications(
        [](bool) { ReminderManager::scheduleUserReminderNotifications(); });
    ReminderDataManager::replanAllReminderNotifications();
  }
  return watchPaired;
}

void UserProfileManager::updateAppVersion(TDUserType userType) {
  if (auto profile = UserProfile::fetch(currentUserEmail())) {
    UserProfile copy(profile->detachedCopy());
    copy.setAppVersion(Utilities::appVersion());
    if (saveUserProfile(copy))
      SynchronizationManager::shared().syncProfile();
  }
  refreshReminderNotifications();
  if (userType != TDUserType::tdUserWithVelmoDuetra)
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "ConnectedDevice: the database did not open");
    return;
  }
  auto devices = ConnectedDevice::pairedDevices("337", "0", 1, false, **database);
  if (!devices || devices->empty())
    return;
  const std::string localName = devices->front().deviceLocalName();
  ConnectedDeviceManager::shared().deleteDeviceFromDatabase(localName);
  if (!isFullOfflineUser())
    SynchronizationManager::shared().syncDevices();
}

}  // namespace vantaline
