/*
 * Turns one day's yes-or-no answers into a database record, into the cloud form and back, and
 * keeps local edits apart from downloaded copies. A local edit enters through saveToday(), which
 * leaves the day pending; fetchUnsynced() hands out detached copies for an upload, and the batch
 * form of markSynced() later compares those copies with what is stored. Downloads come in through
 * saveDownloaded(), which consults the same isSynced flag before it replaces a day. The two sides
 * share no memory state, only isSynced and updatedTimestamp in the stored record, so both are read
 * and changed inside write transactions.
 */
#include "vitals/bloodpressure/UserDailyTags.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"

namespace vantaline {

namespace userdailytags {

constexpr const char* kDailyTagsUnit = "Vantaline/UserDailyTags";

void logDailyTagsFailure(const std::string& what, const platform::Error& error) {
  platform::Log::write(platform::LogLevel::Error, kDailyTagsUnit,
                       what + ": " + error.description());
}

// The purpose completes the logged sentence after "to", so it has to start with a verb, as in
// "record an upload". The failure is logged here, so callers only test for null.
std::shared_ptr<platform::db::Database> openDailyTagsDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    logDailyTagsFailure(std::string("The database could not be opened to ") + purpose,
                        database.error());
    return nullptr;
  }
  return *database;
}

// An integer number within the 64-bit range (not a bool, not a real).
std::optional<int64_t> wholeNumber(const platform::Value& value) {
  if (value.kind() == platform::Value::Kind::Int)
    return value.longLongValue();
  // An unsigned value passes only while it fits the signed range: 9223372036854775807 is accepted,
  // 9223372036854775808 gives none.
  if (value.kind() == platform::Value::Kind::UInt &&
      value.unsignedLongLongValue() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return value.longLongValue();
  return std::nullopt;
}

// The answers of a cloud "tag" object: every value an integer (non-zero = yes), or a boolean as
// this app sends them; anything else gives no answers at all.
std::vector<platform::db::Object> answersOf(const platform::Value& tag) {
  std::vector<platform::db::Object> answers;
  const auto* mapping = tag.asDictionary();
  if (!mapping)
    return answers;
  for (const auto& [key, value] : *mapping) {
    if (value.isBool()) {
      answers.push_back(UserDailyTag(key, value.boolValue()));
    } else if (value.isInteger()) {
      answers.push_back(UserDailyTag(key, value.unsignedLongLongValue() != 0));
    } else {
      // One unusable value discards the answers already gathered as well: {"a": 1, "b": "x"} gives
      // an empty list, not just "a".
      return {};
    }
  }
  return answers;
}

}  // namespace userdailytags

namespace udt = userdailytags;

platform::db::SchemaPtr UserDailyTag::schema() {
  using platform::db::FieldType;
  // Built once, on the first call, and shared by all records. The fields have to stay in the order
  // of the Field enum, because the accessors address them by index.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserDailyTag")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::boolean));
  return schema;
}

UserDailyTag::UserDailyTag() : Object(schema()) {}

UserDailyTag::UserDailyTag(const std::string& key, bool value) : UserDailyTag() {
  set(kKey, platform::Value(key));
  set(kValue, platform::Value(value));
}

platform::db::SchemaPtr UserDailyTags::schema() {
  using platform::db::FieldType;
  // The enum indexes rely on this field order too. With startDate as primary key there is at most
  // one stored record for a day, which the lookups and replacing writes below depend on.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserDailyTags")
                                   .field("startDate", FieldType::integer)
                                   .embedded("tags", "UserDailyTag", true)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("isSynced", FieldType::boolean)
                                   .field("metaData", FieldType::string)
                                   .primaryKey("startDate"));
  return schema;
}

UserDailyTags::UserDailyTags() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
}

UserDailyTags::UserDailyTags(const platform::Dictionary& dictionary) : UserDailyTags() {
  // Days without a usable "tagDate" all get the key 0, so a later one in a download replaces an
  // earlier one.
  setStartDate(udt::wholeNumber(dictionary.get("tagDate")).value_or(0));
  setIsSynced(true);
  setEmbedded(kTags, udt::answersOf(dictionary.get("tag")));
}

platform::Dictionary UserDailyTags::toDictionary() const {
  platform::Dictionary answers;
  for (const auto& answer : tags())
    answers.set(answer.key(), platform::Value(answer.value()));
  platform::Dictionary day;
  day.set("tag", platform::Value(std::move(answers)));
  day.set("tagDate", platform::Value(startDate()));
  return day;
}

void UserDailyTags::setTags(const std::map<std::string, bool>& answers) {
  std::vector<platform::db::Object> entries;
  entries.reserve(answers.size());
  for (const auto& [key, answer] : answers)
    entries.push_back(UserDailyTag(key, answer));
  // Replaces the whole list; answers missing from the mapping do not survive from before.
  setEmbedded(kTags, entries);
}

std::vector<UserDailyTag> UserDailyTags::tags() const {
  // Read with the answer's own schema, so that a record that no database manages reads its
  // answers too.
  std::vector<UserDailyTag> out;
  if (const auto* list = value(kTags).asArray())
    for (const auto& element : *list)
      if (const auto* fields = element.asDictionary())
        out.emplace_back(platform::db::Object::fromDictionary(UserDailyTag::schema(), *fields));
  return out;
}

std::optional<UserDailyTags> UserDailyTags::saveToday(platform::db::Database& database) {
  // The clock is read once, so the day and the timestamp come from the same instant even when
  // midnight passes during the save.
  const auto now = platform::Date::now();
  UserDailyTags record = isManaged() ? UserDailyTags(detachedCopy()) : *this;
  record.setStartDate(milliseconds(platform::Calendar::current().startOfDay(now)));
  record.setIsSynced(false);
  auto written = database.writeSilently([&] {
    // With 5000 stored and the clock at 5000 or set back to 4000, the new value is 5001; with the
    // clock at 6000 it is 6000. The lookup shares the transaction with the add, so no other write
    // can slip in between.
    int64_t updated = milliseconds(now);
    // Past the stored day's time, so that an upload of the stored answers cannot mark these.
    if (auto stored = database.object<UserDailyTags>(platform::Value(record.startDate())))
      updated = std::max(updated, saturatingAdd(stored->updatedTimestamp(), 1));
    record.setUpdatedTimestamp(updated);
    database.add(record, platform::db::UpdatePolicy::all);
  });
  if (!written) {
    udt::logDailyTagsFailure("The answers of today were not stored", written.error());
    return std::nullopt;
  }
  return record;
}

std::optional<std::vector<UserDailyTags>> UserDailyTags::fetchUnsynced() {
  auto database = udt::openDailyTagsDatabase("read the days waiting for upload");
  if (!database)
    return std::nullopt;
  std::vector<UserDailyTags> days;
  // The copies are detached so that updatedTimestamp keeps the value read here while the upload
  // runs; a live record would follow later edits, and markSynced() could not notice them.
  for (const auto& day : database->objects<UserDailyTags>().filter(
           platform::db::field("isSynced") != platform::Value(true)))
    days.emplace_back(day.detachedCopy());
  return days;
}

std::optional<std::vector<UserDailyTags>> UserDailyTags::fetch(int64_t from,
                                                               int64_t to,
                                                               bool ascending,
                                                               platform::db::Database& database) {
  if (!database.isValid())
    return std::nullopt;
  auto all = database.objects<UserDailyTags>();
  // An empty store answers none, whereas stored days that all lie outside the range, or a "from"
  // later than "to", give an empty list.
  if (all.isEmpty())
    return std::nullopt;
  using platform::db::field;
  return all
      .filter(field("startDate") >= platform::Value(from) &&
              field("startDate") <= platform::Value(to))
      .sorted("startDate", ascending)
      .toVector();
}

void UserDailyTags::markSynced() {
  setIsSynced(true);
}

bool UserDailyTags::markSynced(const std::vector<UserDailyTags>& uploaded) {
  if (uploaded.empty())
    return true;
  auto database = udt::openDailyTagsDatabase("record an upload");
  if (!database)
    return false;
  auto written = database->writeSilently([&] {
    for (const auto& sent : uploaded) {
      auto stored = database->object<UserDailyTags>(platform::Value(sent.startDate()));
      // A day handed out with 7000 and saved again meanwhile holds at least 7001, so it stays
      // pending for the next upload. A day no longer stored, or already synced, is passed over
      // without counting as a failure.
      if (stored && !stored->isSynced() && stored->updatedTimestamp() == sent.updatedTimestamp())
        stored->markSynced();
    }
  });
  if (!written) {
    udt::logDailyTagsFailure("An upload was not recorded", written.error());
    return false;
  }
  return true;
}

bool UserDailyTags::saveDownloaded(const platform::Array& days) {
  if (days.empty())
    return true;
  auto database = udt::openDailyTagsDatabase("store downloaded days");
  if (!database)
    return false;
  bool allStored = true;
  for (const auto& element : days) {
    const auto* dictionary = element.asDictionary();
    if (!dictionary)
      continue;
    UserDailyTags day(*dictionary);
    // One transaction per day, so a failed write loses that day only and the loop carries on with
    // the others. The pending check runs inside it, so a local save cannot come between check and
    // replacement.
    auto written = database->writeSilently([&] {
      auto stored = database->object<UserDailyTags>(platform::Value(day.startDate()));
      // This return leaves only the lambda: the write still commits, with nothing changed, so a
      // kept local day does not turn the result to false.
      if (stored && !stored->isSynced())
        return;  // waiting for upload: the local answers go up first
      database->add(day, platform::db::UpdatePolicy::all);
    });
    if (!written) {
      udt::logDailyTagsFailure("A downloaded day was not stored", written.error());
      allStored = false;
    }
  }
  return allStored;
}

}  // namespace vantaline
