/*
 * Keeps each user's two measurement windows in the database and translates them to and from the
 * cloud's text form. The reader and the writer of that form walk the same table of time fields and
 * take the key names from the schema, so the two directions stay in step. Local edits go through
 * save() and downloads through saveDownloaded(); both write a whole record under the e-mail
 * address, and the isSynced flag decides whether a download may replace what is stored.
 */
#include "vitals/bloodpressure/UserTimePref.h"

#include <memory>

#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {

namespace usertimepref {

constexpr const char* kTimePrefUnit = "Vantaline/UserTimePref";

// The time fields in the order of the cloud form; each key is the field's name.
constexpr UserTimePref::Field kTimeFields[] = {
    UserTimePref::kMorningStartHours, UserTimePref::kMorningStartMinutes,
    UserTimePref::kMorningEndHours,   UserTimePref::kMorningEndMinutes,
    UserTimePref::kEveningStartHours, UserTimePref::kEveningStartMinutes,
    UserTimePref::kEveningEndHours,   UserTimePref::kEveningEndMinutes,
};

void logTimePrefFailure(const std::string& what, const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, kTimePrefUnit, what + ": " + error.description());
}

// A null result has been logged already. The purpose is appended after "to", so it reads as a verb
// phrase.
std::shared_ptr<platform::db::Database> openTimePrefDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    logTimePrefFailure(std::string("The database could not be opened to ") + purpose,
                       database.error());
    return nullptr;
  }
  return *database;
}

// Adds the record in one silent write, replacing the stored record of its user.
bool storeTimePref(UserTimePref& record, const char* purpose) {
  // The same purpose ends up in both failure messages, the one for opening and the one for
  // writing, so its wording has to suit either.
  auto database = openTimePrefDatabase(purpose);
  if (!database)
    return false;
  auto written =
      database->writeSilently([&] { database->add(record, platform::db::UpdatePolicy::all); });
  if (!written) {
    logTimePrefFailure(std::string("The time preference was not stored to ") + purpose,
                       written.error());
    return false;
  }
  return true;
}

}  // namespace usertimepref

platform::db::SchemaPtr UserTimePref::schema() {
  using platform::db::FieldType;
  // The order has to match the Field enum, since fields are read and set by index. The names of
  // the time fields double as cloud keys, so renaming one here changes the cloud form too.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserTimePref")
                                   .field("emailAddress", FieldType::string)
                                   .field("morningStartHours", FieldType::integer)
                                   .field("morningStartMinutes", FieldType::integer)
                                   .field("morningEndHours", FieldType::integer)
                                   .field("morningEndMinutes", FieldType::integer)
                                   .field("eveningStartHours", FieldType::integer)
                                   .field("eveningStartMinutes", FieldType::integer)
                                   .field("eveningEndHours", FieldType::integer)
                                   .field("eveningEndMinutes", FieldType::integer)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("isSynced", FieldType::boolean)
                                   .field("metaData", FieldType::string)
                                   .primaryKey("emailAddress"));
  return schema;
}

UserTimePref::UserTimePref() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
}

UserTimePref::UserTimePref(const platform::Dictionary& dictionary) : UserTimePref() {
  for (const auto field : usertimepref::kTimeFields) {
    // The text "07" becomes 7 and "abc" becomes 0; a number 7 that is not a text also becomes 0,
    // as does a missing key.
    const platform::Value value = dictionary.get(schema()->fieldAt(field).name);
    // The platform's reading of a text: leading white space, a sign, digits; 0 without digits.
    set(field, platform::Value(value.isString() ? value.longLongValue() : int64_t{0}));
  }
}

std::optional<platform::Dictionary> UserTimePref::dictionary(const std::string& forEmail) {
  // A database that could not be opened and a user without a record look the same from here on;
  // only the log tells them apart.
  auto stored = fetch(forEmail);
  if (!stored)
    return std::nullopt;
  platform::Dictionary cloud;
  // Numbers are written without padding, so an hour stored as 7 goes out as "7", which the
  // dictionary constructor reads back as 7.
  for (const auto field : usertimepref::kTimeFields)
    cloud.set(schema()->fieldAt(field).name,
              platform::Value(std::to_string(stored->integer(field))));
  return cloud;
}

std::optional<UserTimePref> UserTimePref::fetch(const std::string& emailAddress) {
  auto database = usertimepref::openTimePrefDatabase("read the time preference");
  if (!database)
    return std::nullopt;
  return database->object<UserTimePref>(platform::Value(emailAddress));
}

bool UserTimePref::save(const std::string& email) {
  // A stored record is changed through a copy; an unmanaged one becomes the stored record.
  UserTimePref record = isManaged() ? UserTimePref(detachedCopy()) : *this;
  // The argument decides whose record is written and overrides any address the record already
  // carried. These fields are set before the write because it stores the record as it stands.
  record.setEmailAddress(email);
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  record.setIsSynced(false);
  return usertimepref::storeTimePref(record, "save the user's windows");
}

bool UserTimePref::saveDownloaded(const platform::Dictionary& dictionary,
                                  const std::string& email) {
  UserTimePref record(dictionary);
  // The cloud form supplies only the time fields, so the key and the synced flag are added here;
  // without the key the record would not be filed under this user.
  record.setEmailAddress(email);
  record.setIsSynced(true);
  auto database = usertimepref::openTimePrefDatabase("store the downloaded windows");
  if (!database)
    return false;
  // The lookup and the add share one transaction, so a local save cannot land between them and be
  // overwritten.
  auto written = database->writeSilently([&] {
    // A local change still waiting for upload is newer than the cloud's copy: it stays, and goes
    // up with the next upload.
    auto stored = database->object<UserTimePref>(platform::Value(email));
    // Returning here ends the lambda, not the method: the transaction commits unchanged and the
    // caller gets true, although the downloaded windows were not taken over.
    if (stored && !stored->isSynced())
      return;
    database->add(record, platform::db::UpdatePolicy::all);
  });
  if (!written) {
    usertimepref::logTimePrefFailure("The downloaded time preference was not stored",
                                     written.error());
    return false;
  }
  return true;
}

}  // namespace vantaline
