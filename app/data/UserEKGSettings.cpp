/*
 * Reads and writes the EKG settings of the signed-in user, whose stored e-mail address is the
 * primary key. Reads hand out detached copies, and writes add a whole record that replaces the
 * stored one of the same key. The single-value savers go through changeStored(), which needs an
 * existing record; createDefault() makes that record, so before it has run they change nothing.
 * Database errors are logged here, and only save() also returns them.
 */
#include "data/UserEKGSettings.h"

#include <functional>

#include "base/CurrentUserEmail.h"
#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {

namespace {

void logError(const std::string& what, const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, "UserEKGSettings",
                       what + ": " + error.localizedDescription());
}

std::shared_ptr<platform::db::Database> openDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    logError("The database could not be opened", database.error());
    // Null tells the caller to give up; the error is already logged.
    return nullptr;
  }
  return *database;
}

// Changes the signed-in user's stored settings in one write; nothing without settings.
void changeStored(const std::function<void(UserEKGSettings&)>& change) {
  auto database = openDatabase();
  if (!database)
    return;
  // The record is looked up by the address stored at this moment, so the change goes to whoever is
  // signed in when it runs.
  auto stored = database->object<UserEKGSettings>(platform::Value(storedUserEmail()));
  if (!stored)
    return;
  // The change is made on a detached copy, and add() then puts it back over the stored record with
  // the same key. The other fields keep their values because the copy starts with them.
  UserEKGSettings settings(stored->detachedCopy());
  auto written = database->write([&] {
    change(settings);
    database->add(settings, platform::db::UpdatePolicy::all);
  });
  if (!written)
    logError("The settings were not updated", written.error());
}

}  // namespace

platform::db::SchemaPtr UserEKGSettings::schema() {
  using platform::db::FieldType;
  // createDefault() sets fields by these names, so renaming one here means renaming it there too.
  // The defaults given here are what a new record keeps for each value the given defaults lack.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserEKGSettings")
          .field("emailAddress", FieldType::string)
          .link("reminders", "UserReminder")
          .field("deviceType", FieldType::string, platform::Value("KVQDeviceTypeUnknown"))
          .field("maxDuration", FieldType::integer, platform::Value(int64_t{30}))
          .field("isVoiceNotes", FieldType::boolean)
          .field("mainsFilter", FieldType::integer, platform::Value(int64_t{60}))
          .field("paperSize", FieldType::string, platform::Value("KVQPaperSizeA4"))
          .field("filterType", FieldType::integer, platform::Value(int64_t{2}))
          .field("leadsConfig", FieldType::integer, platform::Value(int64_t{1}))
          .field("updatedTimestamp", FieldType::integer)
          .field("metaData", FieldType::string)
          .primaryKey("emailAddress"));
  return schema;
}

UserEKGSettings::UserEKGSettings() : Object(schema()) {
  set(kUpdatedTimestamp, platform::Value(currentTimeMilliseconds()));
}

std::optional<UserEKGSettings> UserEKGSettings::current() {
  auto database = openDatabase();
  if (!database)
    return std::nullopt;
  // The record found belongs to the database opened in this call, so callers get the copy made
  // below and not this one.
  auto found = database->object<UserEKGSettings>(platform::Value(storedUserEmail()));
  if (!found)
    return std::nullopt;
  // Detached while the database is open, so that the reminder and its days stay readable
  // afterwards.
  UserEKGSettings copy(found->detachedCopy());
  // The link supplies just the id; the reminder itself is fetched again by that id and copied
  // together with its days. If no reminder has that id, the copy keeps whatever detachedCopy()
  // gave it.
  if (auto linked = found->reminders())
    if (auto reminder = database->object<UserReminder>(platform::Value(linked->id()))) {
      UserReminder detached(reminder->detachedCopy());
      std::vector<ReminderDay> days;
      // The days are detached one by one and set on the detached reminder before it is linked to
      // the copy.
      for (const auto& day : reminder->days())
        days.emplace_back(day.detachedCopy());
      detached.setDays(days);
      copy.setReminders(detached);
    }
  return copy;
}

platform::Result<UserEKGSettings> UserEKGSettings::save(UserEKGSettings settings) {
  auto database = platform::db::Database::open();
  if (!database) {
    logError("The database could not be opened", database.error());
    return tl::unexpected(database.error());
  }
  // A managed record is copied first, so the address filled in below is set on the copy and not on
  // a stored record outside a write.
  UserEKGSettings stored(settings.isManaged() ? settings.detachedCopy() : settings);
  // The address is the primary key; without it the record would be stored under an empty one. The
  // filled-in address appears in the returned record, not in the caller's own.
  if (stored.emailAddress().empty())
    stored.setEmailAddress(storedUserEmail());
  // With UpdatePolicy::all every field of an existing record is replaced, so a caller who wants to
  // change one value should start from current().
  auto written =
      (*database)->write([&] { (*database)->add(stored, platform::db::UpdatePolicy::all); });
  if (!written) {
    logError("The settings were not saved", written.error());
    return tl::unexpected(written.error());
  }
  return stored;
}

void UserEKGSettings::createDefault(const platform::Dictionary& defaults) {
  auto database = openDatabase();
  if (!database)
    return;
  const std::string email = storedUserEmail();
  // Existing settings win: calling this again, or with other defaults, changes nothing for a user
  // who already has a record.
  if (database->object<UserEKGSettings>(platform::Value(email)))
    return;
  UserEKGSettings settings;
  if (const platform::Dictionary* given = defaults.get("userEKGSettings").asDictionary()) {
    // A value is taken only when it has the field's kind. An integer 50 for "mainsFilter" replaces
    // the schema's 60, while the text "50" leaves 60 in place.
    for (const char* key : {"maxDuration", "mainsFilter", "filterType", "leadsConfig"})
      if (given->get(key).isInteger())
        settings.set(key, platform::Value(given->get(key).longLongValue()));
    if (given->get("isVoiceNotes").isBool())
      settings.set("isVoiceNotes", given->get("isVoiceNotes"));
    for (const char* key : {"paperSize", "deviceType"})
      if (given->get(key).isString())
        settings.set(key, given->get(key));
  }
  // The same address that was checked above, so the record is stored under the key found to be
  // free. save() logs its own failure, and the result is dropped.
  settings.setEmailAddress(email);
  (void)save(settings);
}

void UserEKGSettings::saveDeviceType(const std::string& deviceType) {
  changeStored([&](UserEKGSettings& settings) { settings.setDeviceType(deviceType); });
}

void UserEKGSettings::saveLeadsConfig(bool sixLeads) {
  // Stored as the number of the configuration: 2 for six leads, otherwise 1, which is also the
  // schema's default.
  changeStored([&](UserEKGSettings& settings) { settings.setLeadsConfig(sixLeads ? 2 : 1); });
}

bool UserEKGSettings::isNonTessaroDeviceSelected() {
  auto settings = current();
  if (!settings)
    return false;
  const std::string type = settings->deviceType();
  // "KVQDeviceTypeUnknown" is the schema's default, so a user who has not chosen a device gets
  // false, just like one without settings.
  return type != "KVQDeviceTypeTessaroOne" && type != "KVQDeviceTypeUnknown";
}

std::optional<UserReminder> UserEKGSettings::reminders() const {
  auto linked = linkedObject(kReminders);
  if (!linked)
    return std::nullopt;
  return UserReminder(std::move(*linked));
}

void UserEKGSettings::setReminders(const std::optional<UserReminder>& reminder) {
  // Passing no reminder clears the link.
  setLink(kReminders, reminder ? std::optional<platform::db::Object>(*reminder) : std::nullopt);
}

}  // namespace vantaline
