// UserProfileManager: what the synchronisation asks of the signed-in user's profile: whether
// anything waits for upload, the upload body, the synced marks, and storing what arrives.
#include <algorithm>

#include "base/Milliseconds.h"
#include "data/ReminderDay.h"
#include "data/UserReminder.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/Locale.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profiledevices {
std::vector<ConnectedDevice> pairedRecords(bool includeInactive);
}  // namespace profiledevices

namespace profilesync {

std::shared_ptr<platform::db::Database> openProfileDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addLog("UserProfileManager: ",
                       "The user's database did not open: " + database.error().description());
    return nullptr;
  }
  return *database;
}

// Writes `record` (a detached copy) marked synced and, where it keeps the time, updated now.
template <typename Record>
void storeSynced(platform::db::Database& database, Record record) {
  record.setIsSynced(true);
  if constexpr (requires { record.setUpdatedTimestamp(int64_t{}); })
    record.setUpdatedTimestamp(currentTimeMilliseconds());
  database.write([&] { database.add(record, platform::db::UpdatePolicy::all); });
}

UserReminder reminderFromDictionary(const platform::Dictionary& values) {
  platform::Dictionary fields = values;
  fields.erase("days");
  UserReminder reminder(platform::db::Object::fromDictionary(UserReminder::schema(), fields));
  std::vector<ReminderDay> days;
  if (const platform::Array* list = values["days"].asArray())
    for (const platform::Value& entry : *list)
      if (const platform::Dictionary* day = entry.asDictionary())
        days.emplace_back(platform::db::Object::fromDictionary(ReminderDay::schema(), *day));
  reminder.setDays(days);
  return reminder;
}

}  // namespace profilesync

bool UserProfileManager::hasUnsyncedProfileData() {
  const std::string email = currentUserEmail();
  auto profile = UserProfile::fetch(email);
  if (!profile || !profile->isSynced())
    return true;
  auto settings = UserAppSettings::find(profile->emailAddress());
  return settings && !settings->isSynced();
}

bool UserProfileManager::hasUnsyncedReminderSettings() {
  using platform::db::field;
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return false;
  const platform::Value since(lastSyncTimestamp(VitalDataCategory::reminder));
  return database->objects<UserReminder>()
             .filter(field("updatedTimestamp") > since && field("syncTimestamp") < since)
             .count() > 0;
}

std::optional<platform::Dictionary> UserProfileManager::buildProfileSyncPayload() {
  auto profile = UserProfile::fetch(currentUserEmail());
  if (!profile)
    return std::nullopt;
  platform::Dictionary body = profile->toDictionary();
  body.erase("policyVersionList");
  body.erase("pushToken");
  body.erase("isSynced");
  if (auto settings = UserAppSettings::find(profile->emailAddress())) {
    platform::Dictionary section = settings->toDictionary();
    section.erase("isSynced");
    body.set("appSettings", section);
  }
  body.set("app", "TDM");
  std::string locale = platform::Locale::current().identifier();
  std::replace(locale.begin(), locale.end(), '_', '-');
  body.set("phoneLocale", locale);
  return body;
}

void UserProfileManager::markUserRecordsSynced() {
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return;
  const std::string email = currentUserEmail();
  if (auto profile = UserProfile::fetch(email))
    profilesync::storeSynced(*database, UserProfile(profile->detachedCopy()));
  if (auto settings = UserAppSettings::find(email))
    profilesync::storeSynced(*database, UserAppSettings(settings->detachedCopy()));
}

std::optional<UserProfile> UserProfileManager::saveUserData(const platform::Dictionary& data) {
  const platform::Dictionary* attributes = data["attributes"].asDictionary();
  auto database = profilesync::openProfileDatabase();
  const std::string email = currentUserEmail();
  if (!attributes || !database || email.empty())
    return std::nullopt;
  auto stored = UserProfile::fetch(email);
  UserProfile profile = stored ? UserProfile(stored->detachedCopy()) : UserProfile();
  profile.setEmailAddress(email);
  for (const auto& [name, value] : *attributes)
    if (UserProfile::schema()->fieldIndex(name) && name != "emailAddress" &&
        name != "policyVersionList")
      profile.set(name, value);
  profile.setIsSynced(true);
  auto written = database->write([&] { database->add(profile, platform::db::UpdatePolicy::all); });
  if (!written.has_value())
    return std::nullopt;
  return UserProfile::fetch(email);
}

void UserProfileManager::storeDownloadedReminders(const platform::Array& pages) {
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return;
  for (const platform::Value& page : pages) {
    const platform::Array* list = page["reminderList"].asArray();
    if (!list)
      continue;
    for (const platform::Value& entry : *list) {
      const platform::Dictionary* values = entry.asDictionary();
      if (!values)
        continue;
      UserReminder reminder = profilesync::reminderFromDictionary(*values);
      const int64_t now = currentTimeMilliseconds();
      reminder.setUpdatedTimestamp(now);
      reminder.setSyncTimestamp(now);
      database->write([&] { database->add(reminder, platform::db::UpdatePolicy::all); });
    }
  }
}

bool UserProfileManager::hasPairedKorvaneWatch(bool activeOnly) {
  auto records = profiledevices::pairedRecords(!activeOnly);
  return std::any_of(records.begin(), records.end(), [](const ConnectedDevice& device) {
    return ConnectedDevice::isKorvaneWatch(device.deviceLocalName());
  });
}

}  // namespace vantaline
