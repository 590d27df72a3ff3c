// UserProfileManager: the savers of the per-user records, keyed by the user's e-mail address,
// and the ECG settings' in-place updates. A database that cannot be opened or a write that does
// not commit is logged under the record kind and answered as an error; nothing stops the app.
#include "base/Milliseconds.h"
#include "data/UserEKGSettings.h"
#include "data/UserGoals.h"
#include "data/UserMedicalConditions.h"
#include "data/UserWatchSettings.h"
#include "devices/telehealth/PartnerSettings.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace vantaline {

namespace profilesavers {

// The address a record is saved under: its own when not empty, else the signed-in user's.
std::string saveKey(const platform::db::Object& record) {
  // savedWith and writtenWith pass records of several kinds through here, so the address is read
  // by field name rather than through a typed getter.
  const std::string own = record.value("emailAddress").stringValue();
  return own.empty() ? UserProfileManager::currentUserEmail() : own;
}

// The record kind's own save: the key, now, (when asked) waiting for upload, then added or
// replaced in one write.
UserProfileManager::RecordSaver stampingSaver(bool marksUnsynced) {
  // The flag is captured by value because the returned function outlives this call.
  return [marksUnsynced](platform::db::Object& record, const std::string& email,
                         platform::db::Database& database) -> platform::Result<void> {
    // The stamps go on the record before the write begins, so the row is stored with its key and
    // time in a single step.
    record.set("emailAddress", platform::Value(email));
    record.set("updatedTimestamp", platform::Value(currentTimeMilliseconds()));
    // When false is asked, isSynced keeps the value the caller gave it; the saver does not set it
    // to true.
    if (marksUnsynced)
      record.set("isSynced", platform::Value(false));
    return database.write([&] { database.add(record, platform::db::UpdatePolicy::all); });
  };
}

// An error line and a crash-report breadcrumb, both naming the record kind.
void logNotSaved(const std::string& unit, const platform::Error& error) {
  const std::string message = unit + ": the record was not saved";
  platform::Log::write(platform::LogLevel::Error, "UserProfileManager",
                       message + ": " + error.description());
  LogManager::addError(error, message);
}

// The default database; a failure to open it is logged under the record kind.
platform::Result<std::shared_ptr<platform::db::Database>> openForSave(const std::string& unit) {
  auto database = platform::db::Database::open();
  if (!database)
    logNotSaved(unit, database.error());
  // The failure is already logged at this point, so callers pass the error on without logging it a
  // second time.
  return database;
}

// The writer for records that keep their own time and sync flag. It opens no write itself and has
// to be called inside one, as saveUserScopedRecordInWrite does.
void addOrReplace(platform::db::Object& record, platform::db::Database& database) {
  database.add(record, platform::db::UpdatePolicy::all);
}

// Saves through stampingSaver. A managed record is first exchanged for a detached copy, so the
// key, time and flag are set on an object apart from the database row.
template <class Record>
platform::Result<Record> savedWith(Record record, bool marksUnsynced, const char* unit) {
  platform::db::Object stored = record.isManaged() ? record.detachedCopy() : record;
  auto saved = UserProfileManager::saveUserScopedRecord(stored, stampingSaver(marksUnsynced), unit);
  if (!saved)
    return tl::unexpected(saved.error());
  // Built from `stored`, not from `record`, so the caller gets back the address and timestamp that
  // were put on during the save.
  return Record(stored);
}

// The counterpart of savedWith for kinds saved without stamps: the address is filled in and
// everything else is stored as the caller left it.
template <class Record>
platform::Result<Record> writtenWith(Record record, const char* unit) {
  platform::db::Object stored = record.isManaged() ? record.detachedCopy() : record;
  auto saved = UserProfileManager::saveUserScopedRecordInWrite(stored, addOrReplace, unit);
  if (!saved)
    return tl::unexpected(saved.error());
  return Record(stored);
}

}  // namespace profilesavers

// The saver receives the open database and runs its own write. An open failure is logged by
// openForSave and a failed save is logged here, so each failure is reported once under `unit`.
platform::Result<void> UserProfileManager::saveUserScopedRecord(platform::db::Object& record,
                                                                const RecordSaver& saver,
                                                                const std::string& unit) {
  auto database = profilesavers::openForSave(unit);
  if (!database)
    return tl::unexpected(database.error());
  auto saved = saver(record, profilesavers::saveKey(record), **database);
  if (!saved)
    profilesavers::logNotSaved(unit, saved.error());
  return saved;
}

// Here the write is opened by this method and the writer runs inside it, unlike a RecordSaver,
// which opens its own. A writer therefore just makes its changes and leaves the commit to this
// method.
platform::Result<void> UserProfileManager::saveUserScopedRecordInWrite(platform::db::Object& record,
                                                                       const RecordWriter& writer,
                                                                       const std::string& unit) {
  auto database = profilesavers::openForSave(unit);
  if (!database)
    return tl::unexpected(database.error());
  // The key must be on the record before the writer adds it: a record that came without an address
  // would otherwise be stored under an empty one.
  record.set("emailAddress", platform::Value(profilesavers::saveKey(record)));
  auto written = (*database)->write([&] { writer(record, **database); });
  if (!written)
    profilesavers::logNotSaved(unit, written.error());
  return written;
}

// Marked unsynced, so the change is reported by hasUnsyncedUserData until markUserRecordsSynced
// sets the flag again.
platform::Result<UserWatchSettings> UserProfileManager::saveUserWatchSettings(
    UserWatchSettings settings) {
  return profilesavers::savedWith(std::move(settings), true, "UserWatchSettings");
}

platform::Result<UserGoals> UserProfileManager::saveUserGoals(UserGoals goals) {
  auto database = profilesavers::openForSave("UserGoals");
  if (!database)
    return tl::unexpected(database.error());
  // The address is read before the goals are moved into the save below; after the move the
  // object's fields can no longer be relied on.
  const std::string email = profilesavers::saveKey(goals);
  return UserGoals::save(std::move(goals), email, **database);
}

// Passes false, so the caller's isSynced stands: settings handed in as synced are not reported as
// waiting for upload, and those handed in as unsynced are.
platform::Result<UserAppSettings> UserProfileManager::saveUserAppSettings(
    UserAppSettings settings) {
  return profilesavers::savedWith(std::move(settings), false, "UserAppSettings");
}

// Marked unsynced because hasUnsyncedUserData also looks at this record, which keeps a changed
// time window ahead of a download.
platform::Result<UserTimePref> UserProfileManager::saveUserTimePref(UserTimePref times) {
  return profilesavers::savedWith(std::move(times), true, "UserTimePref");
}

platform::Result<UserMedicalConditions> UserProfileManager::saveUserMedicalConditions(
    UserMedicalConditions conditions) {
  auto database = profilesavers::openForSave("UserMedicalConditions");
  if (!database)
    return tl::unexpected(database.error());
  // As with the goals, the key is taken before the record is moved away.
  const std::string email = profilesavers::saveKey(conditions);
  return UserMedicalConditions::saveLocal(std::move(conditions), email, **database);
}

// Goes through writtenWith, so neither updatedTimestamp nor isSynced is touched; a caller that
// needs them changed sets them first.
platform::Result<PartnerSettings> UserProfileManager::savePartnerSettings(
    PartnerSettings settings) {
  return profilesavers::writtenWith(std::move(settings), "PartnerSettings");
}

platform::Result<UserEKGSettings> UserProfileManager::saveUserEKGSettings(
    UserEKGSettings settings) {
  return profilesavers::writtenWith(std::move(settings), "UserEKGSettings");
}

void UserProfileManager::updateEKGDeviceType(const std::string& deviceType) {
  UserEKGSettings::saveDeviceType(deviceType);
}

void UserProfileManager::updateEKGLeadsConfig(bool isSixLead) {
  UserEKGSettings::saveLeadsConfig(isSixLead);
}

bool UserProfileManager::needsProfileSetup() {
  if (platform::UserDefaults::standard()->objectForKey("isProfileSetupScreenVisited").isBool())
    return false;
  // When the database cannot be opened, nothing is known about the goals, and the answer is false
  // rather than sending the user to the setup.
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserGoals: the database did not open");
    return false;
  }
  // A missing goals record under the current address is the sign that the profile was not set up;
  // its contents play no part.
  return !UserGoals::fetch(currentUserEmail(), **database).has_value();
}

// Gives nullopt alike for a resource that is absent, one that cannot be parsed, and one whose top
// level is not a dictionary.
std::optional<platform::Dictionary> UserProfileManager::bundledDefaultSettings() {
  auto path = platform::Bundle::main().pathForResource("DefaultAppSettings-Prod", "plist");
  if (!path)
    return std::nullopt;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isDictionary())
    return std::nullopt;
  // Returned by value: asDictionary points into `table`, which ends with this call.
  return *table->asDictionary();
}

}  // namespace vantaline
