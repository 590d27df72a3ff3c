// UserProfileManager: what the synchronisation asks of the signed-in user's profile: whether
// anything waits for upload, the upload body, the synced marks, and storing what arrives.
#include <algorithm>

#include "base/Milliseconds.h"
#include "data/Record.h"
#include "data/ReminderDay.h"
#include "data/UserGoals.h"
#include "data/UserMedicalConditions.h"
#include "data/UserQuestionnaire.h"
#include "data/UserReminder.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/Locale.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"
#include "user/UserProfileWebForm.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace vantaline {

namespace profiledevices {
std::vector<ConnectedDevice> pairedRecords(bool includeInactive);
}  // namespace profiledevices

namespace profilesync {

// Logs the failure itself and hands back null, so the callers need no more than a null check
// before giving their neutral answer.
std::shared_ptr<platform::db::Database> openProfileDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addLog("UserProfileManager: ",
                       "The user's database did not open: " + database.error().description());
    return nullptr;
  }
  return *database;
}

// Builds the reminder in two parts, since its days are objects of their own schema: first the
// plain fields, then the list of days.
UserReminder reminderFromDictionary(const platform::Dictionary& values) {
  platform::Dictionary fields = values;
  // Erased from the copy, so the generic conversion does not meet the nested list; `values` still
  // holds it for the loop below.
  fields.erase("days");
  // Older answers name a reminder by its number as text, and a day's skip state as a flag.
  if (const std::string* id = values["id"].asString())
    fields.set("id", platform::Value(Record::integerFromText(*id)));
  UserReminder reminder(platform::db::Object::fromDictionary(UserReminder::schema(), fields));
  // Stays empty when "days" is absent or no array, and entries that are no dictionaries are passed
  // over. The reminder itself is still built.
  std::vector<ReminderDay> days;
  if (const platform::Array* list = values["days"].asArray())
    for (const platform::Value& entry : *list)
      if (const platform::Dictionary* day = entry.asDictionary()) {
        platform::Dictionary dayFields = *day;
        // A flag becomes 1 for true and 0 for false; a value that already is a number goes through
        // as it came.
        if (const platform::Value skippable = (*day)["skippable"]; skippable.isBool())
          dayFields.set("skippable", platform::Value(int64_t{skippable.boolValue() ? 1 : 0}));
        days.emplace_back(platform::db::Object::fromDictionary(ReminderDay::schema(), dayFields));
      }
  reminder.setDays(days);
  return reminder;
}

}  // namespace profilesync

namespace profilesync {

// The kinds of a profile upload, in the order they are marked synced.
constexpr const char* kGoals = "goals";
constexpr const char* kProfile = "profile";
constexpr const char* kMedicalConditions = "medicalConditions";
constexpr const char* kAppSettings = "appSettings";
constexpr const char* kWatchSettings = "watchSettings";
constexpr const char* kQuestionnaire = "questionnaire";
constexpr const char* kTimePref = "userTimePref";

// The stored record of a kind for that address (the questionnaire: the last one), detached.
std::optional<platform::db::Object> storedRecord(platform::db::Database& database,
                                                 const std::string& kind,
                                                 const std::string& email) {
  // Detached copies let markUserRecordsSynced change fields outside a write and add the record
  // back afterwards.
  auto detached = [](auto found) -> std::optional<platform::db::Object> {
    if (!found)
      return std::nullopt;
    return found->detachedCopy();
  };
  const platform::Value key(email);
  if (kind == kGoals)
    return detached(database.object<UserGoals>(key));
  if (kind == kProfile)
    return detached(database.object<UserProfile>(key));
  if (kind == kMedicalConditions)
    return detached(database.object<UserMedicalConditions>(key));
  if (kind == kAppSettings)
    return detached(database.object<UserAppSettings>(key));
  if (kind == kWatchSettings)
    return detached(database.object<UserWatchSettings>(key));
  if (kind == kTimePref)
    return detached(database.object<UserTimePref>(key));
  // Also the fall-through for any kind not named above, so a new kind needs its own branch;
  // without one it would be answered with a questionnaire. The address plays no part in this
  // lookup.
  return detached(database.objects<UserQuestionnaire>().last());
}

// Both profileSyncSnapshot and markUserRecordsSynced walk this list. A kind left out would be
// neither captured nor marked, and would stay unsynced after each upload.
constexpr const char* kMarkOrder[] = {
    kGoals, kProfile, kMedicalConditions, kAppSettings, kWatchSettings, kQuestionnaire, kTimePref};

// A record that does not exist has nothing to send, so it counts as synced.
bool isSyncedRecord(const std::optional<platform::db::Object>& record) {
  return !record || record->value("isSynced").boolValue();
}

}  // namespace profilesync

// Stops at the first record that waits. If the database does not open, the answer is false and no
// upload is prompted.
bool UserProfileManager::hasUnsyncedUserData() {
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return false;
  const std::string email = currentUserEmail();
  // The time windows count too: a change of them waiting for upload must go up before a download
  // could replace it.
  for (const char* kind :
       {profilesync::kProfile, profilesync::kGoals, profilesync::kAppSettings,
        profilesync::kWatchSettings, profilesync::kMedicalConditions, profilesync::kTimePref})
    if (!profilesync::isSyncedRecord(profilesync::storedRecord(*database, kind, email)))
      return true;
  return false;
}

bool UserProfileManager::hasUnsyncedReminders() {
  using platform::db::field;
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return false;
  // With a last sync at 1000, a reminder updated at 1200 and synced at 900 waits for upload. One
  // stored by storeDownloadedReminders carries the same time in both fields, so it cannot meet
  // both conditions.
  const platform::Value since(lastSyncTimestamp(VitalDataCategory::reminder));
  return database->objects<UserReminder>()
             .filter(field("updatedTimestamp") > since && field("syncTimestamp") < since)
             .count() > 0;
}

bool UserProfileManager::hasPendingProfileUploads() {
  if (hasUnsyncedUserData() || hasUnsyncedReminders())
    return true;
  // The daily tags are asked last, when neither the records nor the reminders wait. A failed fetch
  // counts as none waiting.
  auto tags = UserDailyTags::fetchUnsynced();
  return tags && !tags->empty();
}

// Keeps each stored record as a dictionary under its kind, for a later field-by-field comparison.
// Kinds without a record are left out; if the database does not open, the snapshot is empty and
// nothing will be marked synced from it.
ProfileSyncSnapshot UserProfileManager::profileSyncSnapshot() {
  ProfileSyncSnapshot snapshot;
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return snapshot;
  const std::string email = currentUserEmail();
  for (const char* kind : profilesync::kMarkOrder)
    if (auto record = profilesync::storedRecord(*database, kind, email))
      snapshot.records[kind] = record->toDictionary();
  return snapshot;
}

std::optional<platform::Dictionary> UserProfileManager::buildProfileSyncPayload(
    ProfileSyncSnapshot* snapshot) {
  const std::string email = currentUserEmail();
  // Must come before the sections are read. An edit made in between then differs from the snapshot
  // and stays unsynced for the next upload; taken afterwards, the snapshot would contain the edit
  // and mark it synced although the body lacked it.
  if (snapshot)
    *snapshot = profileSyncSnapshot();
  // The profile form is the base of the body: without it there is no upload at all, while each
  // section below may be absent.
  auto body = UserProfileWebForm::uploadDictionary(email);
  if (!body)
    return std::nullopt;
  const std::pair<const char*, std::optional<platform::Dictionary>> sections[] = {
      {"goals", UserGoals::uploadDictionary(email)},
      {"userTimePref", UserTimePref::dictionary(email)},
      {"appSettings", UserAppSettings::toDictionary(email)},
      {"medicalConditions", UserMedicalConditions::dictionary(email)},
      {"watchSettings", UserWatchSettings::toDictionary(email)},
      {"questionnaire", UserQuestionnaire::uploadDictionary()},
  };
  // An absent section leaves its key out of the body instead of sending an empty value.
  for (const auto& [key, section] : sections)
    if (section)
      body->set(key, *section);
  body->set("app", "TDM");
  std::string locale = platform::Locale::current().identifier();
  // The locale identifier joins its parts with underscores: "en_US" goes up as "en-US".
  std::replace(locale.begin(), locale.end(), '_', '-');
  body->set("phoneLocale", locale);
  return body;
}

// Meant to run after a successful upload, with the snapshot buildProfileSyncPayload filled for it.
void UserProfileManager::markUserRecordsSynced(const ProfileSyncSnapshot& snapshot) {
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return;
  const std::string email = currentUserEmail();
  for (const char* kind : profilesync::kMarkOrder) {
    auto sent = snapshot.records.find(kind);
    // Read again now, since the comparison needs the record's present state. It covers every
    // field, so even a save that changed nothing but the timestamp keeps the record unsynced.
    auto record = profilesync::storedRecord(*database, kind, email);
    // Changed while the upload was in flight: it travels with the next one.
    if (sent == snapshot.records.end() || !record ||
        platform::Value(record->toDictionary()) != platform::Value(sent->second))
      continue;
    record->set("isSynced", platform::Value(true));
    // Not each of these kinds has the field, so the schema is asked before it is set.
    if (record->schema().hasField("updatedTimestamp"))
      record->set("updatedTimestamp", platform::Value(currentTimeMilliseconds()));
    // One write per kind: if one fails it is logged and stays unsynced, while the others are still
    // marked.
    auto written =
        database->write([&] { database->add(*record, platform::db::UpdatePolicy::all); });
    if (!written)
      LogManager::addError(written.error(), std::string("Not marked synced: ") + kind);
  }
}

void UserProfileManager::storeDownloadedReminders(const platform::Array& pages) {
  auto database = profilesync::openProfileDatabase();
  if (!database)
    return;
  for (const platform::Value& page : pages) {
    // Documents uploaded by earlier versions carry the list under "reminder".
    const platform::Array* list = page["reminderList"].asArray();
    // The older key is tried when "reminderList" is missing or no array; a page with neither is
    // skipped and the next one is still read.
    if (!list)
      list = page["reminder"].asArray();
    if (!list)
      continue;
    for (const platform::Value& entry : *list) {
      const platform::Dictionary* values = entry.asDictionary();
      if (!values)
        continue;
      UserReminder reminder = profilesync::reminderFromDictionary(*values);
      // The check and the add share one write, so the stored reminder cannot change between them.
      // Each reminder has its own write, and one that fails does not hold back the rest.
      auto written = database->write([&] {
        // A local change still waiting for upload goes up first; the download does not undo it.
        auto stored = database->object<UserReminder>(platform::Value(reminder.id()));
        // Stored with an update at 1500 and a sync at 1200, the local reminder is kept. With equal
        // times, or none stored, the download goes in. Leaving here ends the write without a
        // change, which is not logged as an error.
        if (stored && stored->updatedTimestamp() > stored->syncTimestamp())
          return;
        // One clock reading serves both fields. Two readings could differ by a millisecond, and an
        // update time above the sync time would look like a local change waiting for upload.
        const int64_t now = currentTimeMilliseconds();
        reminder.setUpdatedTimestamp(now);
        reminder.setSyncTimestamp(now);
        database->add(reminder, platform::db::UpdatePolicy::all);
      });
      if (!written)
        LogManager::addError(written.error(), "UserReminder: a downloaded reminder was not stored");
    }
  }
}

bool UserProfileManager::hasPairedKorvaneWatch(bool activeOnly) {
  // The flag is turned round because pairedRecords asks whether to include inactive records. With
  // no records the answer is false.
  auto records = profiledevices::pairedRecords(!activeOnly);
  return std::any_of(records.begin(), records.end(), [](const ConnectedDevice& device) {
    return ConnectedDevice::isKorvaneWatch(device.deviceLocalName());
  });
}

}  // namespace vantaline
