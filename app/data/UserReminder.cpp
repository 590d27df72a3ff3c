/*
 * Moves reminders between the user's database, the bundled default table and the cloud's
 * dictionaries. The builders for the bundle and the cloud return new, unsaved records; the storing
 * functions stamp such a record and add it to the database the caller passes, while the reading
 * functions open the user's database themselves. Two timestamps tie this together: storing sets
 * both the change and the synchronisation stamp, and pendingReminders() compares them to find
 * changes that have not been synchronised.
 */
#include "data/UserReminder.h"

#include <algorithm>

#include "base/Milliseconds.h"
#include "data/SaveObject.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UUID.h"

namespace vantaline {

namespace {

using platform::Value;

// The user's database; null, logged, when it does not open, so that the readings answer empty.
std::shared_ptr<platform::db::Database> openLogged() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserReminder: the user's database did not open");
    return nullptr;
  }
  return *database;
}

// Any non-zero number is on, so 1, 2 and 0.5 are on and 0 is off.
bool isOn(const Value& number) {
  return number.doubleValue() != 0;
}

}  // namespace

platform::db::SchemaPtr UserReminder::schema() {
  using platform::db::FieldType;
  // The order of the fields must match the Field enum, because the accessors address a field by
  // its position: "enabled" is 0, "metaData" is 8. A field inserted in the middle of one but not
  // the other would shift every later accessor.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserReminder")
                                   .field("enabled", FieldType::boolean)
                                   .field("type", FieldType::string, Value("measure"))
                                   .link("days", "ReminderDay", true)
                                   .field("hour", FieldType::integer, Value(int64_t{12}))
                                   .field("minute", FieldType::integer)
                                   .field("id", FieldType::integer, Value(int64_t{100}))
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("metaData", FieldType::string)
                                   .primaryKey("id"));
  return schema;
}

UserReminder::UserReminder() : Object(schema()) {
  // Only the change stamp is set; the synchronisation stamp keeps its schema default until the
  // record is stored or received.
  setUpdatedTimestamp(currentTimeMilliseconds());
}

std::vector<ReminderDay> UserReminder::days() const {
  std::vector<ReminderDay> days;
  for (platform::db::Object& day : linkedObjects(kDays))
    days.emplace_back(std::move(day));
  return days;
}

void UserReminder::setDays(const std::vector<ReminderDay>& days) {
  setLinks(kDays, std::vector<platform::db::Object>(days.begin(), days.end()));
}

std::optional<std::vector<UserReminder>> UserReminder::allReminders(bool ascending) {
  auto database = openLogged();
  if (!database)
    return std::nullopt;
  // Detached with their weekdays: the records outlive the database instance read here.
  std::vector<UserReminder> reminders;
  for (const UserReminder& stored :
       database->objects<UserReminder>().sorted("id", ascending).toVector()) {
    // The weekdays are linked records of their own, so each is detached separately and the copies
    // then replace the links.
    UserReminder copy(stored.detachedCopy());
    std::vector<ReminderDay> days;
    for (const ReminderDay& day : stored.days())
      days.emplace_back(day.detachedCopy());
    copy.setDays(days);
    reminders.push_back(std::move(copy));
  }
  if (reminders.empty())
    return std::nullopt;
  return reminders;
}

std::optional<std::vector<UserReminder>> UserReminder::remindersExceptECG(bool ascending) {
  auto reminders = allReminders(ascending);
  // The filter runs after the check for an empty store, so when the ECG reminder is the only one
  // stored the result is a present but empty list, not none.
  if (reminders)
    std::erase_if(*reminders,
                  [](const UserReminder& reminder) { return reminder.id() == ecgReminderId; });
  return reminders;
}

std::vector<UserReminder> UserReminder::pendingReminders(int64_t since) {
  using platform::db::field;
  auto database = openLogged();
  if (!database)
    return {};
  // Both comparisons are strict. With since = 1000, a record changed at 1500 and synchronised at 0
  // is pending; one with both stamps at 1500 is not, since a single value cannot lie on both sides
  // of 1000.
  return database->objects<UserReminder>()
      .filter(field("updatedTimestamp") > Value(since) && field("syncTimestamp") < Value(since))
      .toVector();
}

std::vector<UserReminder> UserReminder::bundledDefaults() {
  auto path = platform::Bundle::main().pathForResource("DefaultReminders", "plist");
  if (!path)
    return {};
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isArray())
    return {};
  std::vector<UserReminder> reminders;
  for (const Value& element : *table->asArray()) {
    const platform::Dictionary* entry = element.asDictionary();
    if (!entry)
      continue;
    // The fallback of 0 is written over the record's own defaults: an entry without "id" or "hour"
    // gets 0, not 100 or 12.
    auto integerOr = [&](const char* key) {
      const Value value = entry->get(key);
      return value.isInteger() ? value.longLongValue() : 0;
    };
    UserReminder reminder;
    reminder.setId(integerOr("id"));
    reminder.setHour(integerOr("hour"));
    reminder.setMinute(integerOr("minute"));
    const std::string* type = entry->get("type").asString();
    reminder.setType(type ? *type : std::string());
    const Value enabled = entry->get("enabled");
    // Needs a real Bool here, unlike the cloud form: an integer 1 in the table reads as off.
    reminder.setEnabled(enabled.isBool() && enabled.boolValue());
    std::vector<ReminderDay> days;
    // Days follow the iteration order of the dictionary, and a day whose value is no Bool is still
    // added, switched off.
    if (const platform::Dictionary* named = entry->get("days").asDictionary())
      for (const auto& [name, value] : *named)
        days.emplace_back(platform::UUID().uuidString(), name, value.isBool() && value.boolValue(),
                          ReminderSkipState::none);
    reminder.setDays(days);
    reminders.push_back(std::move(reminder));
  }
  return reminders;
}

UserReminder UserReminder::fromCloudDictionary(const platform::Dictionary& d) {
  UserReminder reminder;
  auto integerOr = [&](const char* key, int64_t fallback) {
    const Value value = d[key];
    return value.isInteger() ? value.longLongValue() : fallback;
  };
  reminder.setId(integerOr("reminderID", 0));
  reminder.setHour(integerOr("hour", 0));
  reminder.setMinute(integerOr("minute", 0));
  // Without a text under "name" the type stays at the schema default "measure", whereas
  // bundledDefaults() would store an empty type.
  if (const std::string* name = d["name"].asString())
    reminder.setType(*name);
  if (const Value enabled = d["enabled"]; enabled.isNumber())
    reminder.setEnabled(isOn(enabled));
  // One clock reading serves both stamps. Equal stamps keep a reminder just received from being
  // picked by pendingReminders() and sent back.
  const int64_t now = currentTimeMilliseconds();
  reminder.setUpdatedTimestamp(now);
  reminder.setSyncTimestamp(now);
  std::vector<ReminderDay> days;
  // Received days carry no identifier of their own, so none is passed; a value that is no number
  // leaves the day off.
  if (const platform::Dictionary* named = d["days"].asDictionary())
    for (const auto& [day, value] : *named)
      days.emplace_back(std::nullopt, day, value.isNumber() && isOn(value),
                        ReminderSkipState::none);
  reminder.setDays(days);
  return reminder;
}

platform::Dictionary UserReminder::toCloudDictionary() const {
  platform::Dictionary days;
  // Switches go out as the integers 1 and 0, not as Bools, which is the number form
  // fromCloudDictionary() reads back.
  for (const ReminderDay& day : this->days())
    days.set(day.day(), Value(int64_t{day.enable() ? 1 : 0}));
  return platform::Dictionary{{"reminderID", Value(id())},
                              {"hour", Value(hour())},
                              {"minute", Value(minute())},
                              {"name", Value(type())},
                              {"enabled", Value(int64_t{enabled() ? 1 : 0})},
                              {"days", Value(std::move(days))}};
}

platform::Dictionary UserReminder::uploadDictionary() {
  // The list stays empty when no reminder is stored or the database does not open, but the
  // "reminderList" key is still sent.
  platform::Array list;
  if (auto reminders = remindersExceptECG(true))
    for (const UserReminder& reminder : *reminders)
      list.push_back(Value(reminder.toCloudDictionary()));
  return platform::Dictionary{{"reminderList", Value(std::move(list))}};
}

void UserReminder::save(UserReminder& reminder, bool touch, platform::db::Database& database) {
  const int64_t now = currentTimeMilliseconds();
  reminder.setUpdatedTimestamp(now);
  // Without touch the synchronisation stamp goes back to 0, which lies before any positive since,
  // so the change shows up as pending for every since from 1 up to just before now.
  reminder.setSyncTimestamp(touch ? now : 0);
  database.add(reminder, platform::db::UpdatePolicy::all);
}

// Has the same effect as save() with touch set: both stamps equal, nothing left pending.
void UserReminder::markUploaded(UserReminder& reminder, platform::db::Database& database) {
  const int64_t now = currentTimeMilliseconds();
  reminder.setUpdatedTimestamp(now);
  reminder.setSyncTimestamp(now);
  database.add(reminder, platform::db::UpdatePolicy::all);
}

void UserReminder::markAllUploaded(platform::db::Database& database) {
  auto reminders = database.objects<UserReminder>().toVector();
  // All records are stamped in one write, and each is added again under its own id, so it updates
  // the stored record.
  auto written = database.writeSilently([&] {
    for (UserReminder& reminder : reminders)
      markUploaded(reminder, database);
  });
  if (!written)
    LogManager::addError(written.error(),
                         "UserReminder: the reminders were not marked synchronised");
}

// Changes the record's fields without stamping or storing it; the time, the days and the id stay
// as they were.
void UserReminder::disable() {
  setEnabled(false);
  setType("measure");
}

void UserReminder::resetToDefault() {
  disable();
  setHour(10);
  setMinute(0);
  // The time is already reset at this point, so a record without weekdays still ends at 10:00,
  // with no day added for it.
  std::vector<ReminderDay> entries = days();
  if (entries.empty())
    return;
  // Switches the existing entries rather than creating new ones. The name must be exactly
  // "monday"; with entries "monday" and "friday" the first ends on and the second off.
  for (ReminderDay& day : entries)
    day.setEnable(day.day() == "monday");
  setDays(entries);
}

}  // namespace vantaline
