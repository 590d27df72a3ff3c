// CloudDataManager: the calls of the synchronisation operations: the reminder settings document,
// and the answers of the settings and profile requests.
#include <map>

#include "base/Milliseconds.h"
#include "data/EKGRecord.h"
#include "data/ReminderDay.h"
#include "data/UserReminder.h"
#include "ecg/EKGFileObject.h"
#include "logging/LogManager.h"
#include "network/ProfileRequestType.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/ViewManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace cloudsynccalls {

// Keeps the local database in step with the server's answers. Settings, profile and reminder data
// change locally only after succeeded() finds a real boolean true under "success"; a missing key,
// a number or a text counts as failure. The local write comes before the completion, which runs on
// failure too, so a caller told of success can already read the stored data. The last method works
// ahead of a request instead: it picks the recordings whose images must go up before a report is
// generated.
bool succeeded(const platform::Dictionary& response) {
  return response["success"].isBool() && response["success"].boolValue();
}

// The upload form of a reminder setting: its fields, the days as dictionaries.
platform::Dictionary reminderDictionary(const UserReminder& reminder) {
  platform::Dictionary values = reminder.toDictionary();
  platform::Array days;
  for (const ReminderDay& day : reminder.days())
    days.push_back(platform::Value(day.toDictionary()));
  // Set last, so this list is what goes up under "days"; a reminder without days sends an empty
  // array.
  values.set("days", std::move(days));
  return values;
}

}  // namespace cloudsynccalls

// Sends the stored reminders whether or not they changed, apart from the ECG reminder, which the
// filter leaves out. The sync timestamps are written only once the server has confirmed the
// upload.
void CloudDataManager::uploadReminderSettings(ResponseCompletion completion) {
  using platform::db::field;
  platform::Array reminders;
  // What the body was built from: a reminder changed while the request runs stays waiting.
  std::map<int64_t, int64_t> sentChanges;
  if (auto database = platform::db::Database::open())
    for (const UserReminder& reminder :
         (*database)
             ->objects<UserReminder>()
             .filter(field("id") != platform::Value(UserReminder::ecgReminderId))
             .toVector()) {
      reminders.push_back(platform::Value(cloudsynccalls::reminderDictionary(reminder)));
      // Remembers which state of the reminder went into the body, for the comparison when the
      // answer arrives.
      sentChanges[reminder.id()] = reminder.updatedTimestamp();
    }
  ProfileRequestType::Payload payload;
  // The offset in seconds as text: one hour east of GMT gives 3600, and zones to the west give a
  // negative number.
  const std::string offset = std::to_string(platform::TimeZone::current().secondsFromGMT());
  payload.details = platform::Dictionary{{"reminder", std::move(reminders)},
                                         {"measurementDateFrom", currentTimeMilliseconds()},
                                         {"timeZone", offset},
                                         {"timeZoneDevice", offset}};
  performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::saveReminder, std::move(payload)),
      [completion = std::move(completion),
       sentChanges = std::move(sentChanges)](const platform::Dictionary& response) {
        if (cloudsynccalls::succeeded(response))
          if (auto database = platform::db::Database::open()) {
            const int64_t now = currentTimeMilliseconds();
            // Read afresh, since reminders may have been edited, added or removed during the
            // request. This read is unfiltered, but the ECG reminder and new ones have no entry in
            // sentChanges and are passed over.
            auto stored = (*database)->objects<UserReminder>().toVector();
            auto written = (*database)->writeSilently([&] {
              for (UserReminder& reminder : stored) {
                auto sent = sentChanges.find(reminder.id());
                // A reminder sent with timestamp 1000 and edited at 1500 during the request no
                // longer matches, so it gets no sync timestamp. One still at 1000 is stamped.
                if (sent != sentChanges.end() && sent->second == reminder.updatedTimestamp())
                  reminder.setSyncTimestamp(now);
              }
            });
            // A failed local write is logged and goes no further: the completion still receives
            // the server's answer.
            if (!written)
              LogManager::addError(written.error(), "UserReminder: the uploaded reminders");
          }
        if (completion)
          completion(response);
      });
}

// Stored reminders are touched only if "data" is an array; any other shape leaves them as they
// are.
void CloudDataManager::handleSettingsResponse(const platform::Dictionary& response,
                                              ResponseCompletion completion) {
  if (cloudsynccalls::succeeded(response))
    if (const platform::Array* pages = response["data"].asArray())
      UserProfileManager::storeDownloadedReminders(*pages);
  if (completion)
    completion(response);
}

// Shares the acceptance check of handleUserResponse but ignores its verdict, so the completion
// gets the raw response even when no profile was saved.
void CloudDataManager::handleUserProfileResponse(const platform::Dictionary& response,
                                                 ResponseCompletion completion) {
  handleUserResponse(response, [&](bool) {});
  if (completion)
    completion(response);
}

void CloudDataManager::handleUserResponse(const platform::Dictionary& response,
                                          std::function<void(bool)> completion) {
  const platform::Value country = response["data"]["attributes"]["country"];
  // A successful answer is not enough: the profile must also name a country. With success true and
  // an empty country, nothing is saved and the completion receives false.
  const bool accepted =
      cloudsynccalls::succeeded(response) && country.isString() && !country.stringOr("").empty();
  if (accepted)
    if (const platform::Dictionary* data = response["data"].asDictionary())
      UserProfileManager::saveDownloadedProfile(*data);
  if (completion)
    completion(accepted);
}

// The snapshot comes from the caller and is passed on unchanged to select what is marked. After a
// failed upload nothing is marked.
void CloudDataManager::handleProfileUploadResponse(const platform::Dictionary& response,
                                                   const ProfileSyncSnapshot& snapshot,
                                                   ResponseCompletion completion) {
  if (cloudsynccalls::succeeded(response))
    UserProfileManager::markUserRecordsSynced(snapshot);
  if (completion)
    completion(response);
}

// Never calls done itself. Both paths hand it to uploadECGImages, even with an empty list, so
// generateReport depends on that method calling it when there is nothing to upload.
void CloudDataManager::uploadReportECGImages(int64_t from, int64_t to, std::function<void()> done) {
  using platform::db::field;
  std::vector<EKGRecord> withImage;
  // Only where the region and the user have the ECG: elsewhere the report goes at once.
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // The order matters: the settings and their device configuration are tested before they are
  // dereferenced.
  const bool ecgOffered = settings && settings->devicesConfiguration &&
                          settings->devicesConfiguration->isEKGFeatureAvailable() &&
                          ViewManager::shared().isEKGAvailable;
  if (!ecgOffered) {
    SynchronizationManager::shared().uploadECGImages(withImage, std::move(done));
    return;
  }
  // Both ends of the range count: with from 1000 and to 2000, recordings at exactly 1000 and 2000
  // are included. Deleted recordings are left out, as are those without a local image file.
  if (auto database = platform::db::Database::open())
    for (const EKGRecord& record : (*database)
                                       ->objects<EKGRecord>()
                                       .filter(field("measurementDate") >= platform::Value(from) &&
                                               field("measurementDate") <= platform::Value(to) &&
                                               field("isDeleted") != platform::Value(true))
                                       .sorted("measurementDate", true)
                                       .toVector())
      // An image the cloud already holds is not sent again.
      if (!record.ekgImage() && EKGRecord::imageFileURL(record))
        withImage.emplace_back(record.detachedCopy());
  // The database handle is gone by this point, which is why the list holds detached copies and not
  // the stored records.
  SynchronizationManager::shared().uploadECGImages(withImage, std::move(done));
}

}  // namespace vantaline
