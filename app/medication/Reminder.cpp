#include "medication/Reminder.h"

#include <algorithm>

#include "base/Milliseconds.h"
#include "data/Record.h"
#include "data/UploadFields.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"

namespace vantaline {

namespace {

using platform::Value;

// A deletion flag as the cloud sends it: a non-zero integer or the text of one.
bool isFlagSet(const Value& flag) {
  if (flag.isInteger())
    return flag.longLongValue() != 0;
  if (const std::string* text = flag.asString())
    return Record::integerFromText(*text) != 0;
  return false;
}

}  // namespace

platform::db::SchemaPtr Reminder::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Reminder")
                                   .field("physician", FieldType::string)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("id", FieldType::string)
                                   .field("type", FieldType::string, Value("measure"))
                                   .field("isDeleted", FieldType::boolean)
                                   .field("startDate", FieldType::integer)
                                   .link("reminderList", "ReminderData", true)
                                   .field("createdDate", FieldType::integer)
                                   .primaryKey("id"));
  return schema;
}

Reminder::Reminder() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
}

std::vector<Reminder> Reminder::allReminders(bool ascending) {
  using platform::db::field;
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Reminder: the user's database did not open");
    return {};
  }
  // Detached with their times and weekdays: the records outlive the database instance read here.
  std::vector<Reminder> reminders;
  for (const Reminder& stored : (*database)
                                    ->objects<Reminder>()
                                    .filter(field("isDeleted") != Value(true))
                                    .sorted("startDate", ascending)
                                    .toVector())
    reminders.push_back(stored.detachedWithTimes());
  return reminders;
}

Reminder Reminder::detachedWithTimes() const {
  // Copied entry by entry: a copy of the whole record made before its lists were read can come
  // without them.
  Reminder copy(detachedCopy());
  std::vector<ReminderData> times;
  for (const ReminderData& time : reminderList()) {
    ReminderData timeCopy(time.detachedCopy());
    std::vector<ReminderDay> days;
    for (const ReminderDay& day : time.days())
      days.emplace_back(day.detachedCopy());
    timeCopy.setDays(days);
    times.push_back(std::move(timeCopy));
  }
  copy.setReminderList(times);
  return copy;
}

std::vector<ReminderData> Reminder::reminderList() const {
  std::vector<ReminderData> list;
  for (platform::db::Object& data : linkedObjects(kReminderList))
    list.emplace_back(std::move(data));
  return list;
}

void Reminder::setReminderList(const std::vector<ReminderData>& list) {
  setLinks(kReminderList, std::vector<platform::db::Object>(list.begin(), list.end()));
}

size_t Reminder::enabledReminderDataCount() const {
  const std::vector<ReminderData> list = reminderList();
  return static_cast<size_t>(
      std::count_if(list.begin(), list.end(), [](const ReminderData& d) { return d.enabled(); }));
}

Reminder Reminder::fromDictionary(const platform::Dictionary& d) {
  Reminder reminder;
  auto text = [&](const char* key) { return d[key].asString(); };
  auto integer = [&](const char* key) {
    const Value value = d[key];
    return value.isInteger() ? value.longLongValue() : int64_t{0};
  };
  if (const std::string* id = text("id"))
    reminder.setId(*id);
  if (const std::string* type = text("type"))
    reminder.setType(*type);
  reminder.setIsDeleted(isFlagSet(d["deleteFlag"]));
  reminder.setStartDate(integer("reminderDate"));
  reminder.setCreatedDate(integer("createdDate"));
  if (const std::string* physician = text("physician"))
    reminder.setPhysician(*physician);
  std::vector<ReminderData> list;
  if (const platform::Array* entries = d["reminderList"].asArray())
    for (const Value& entry : *entries)
      if (const platform::Dictionary* values = entry.asDictionary()) {
        ReminderData data = ReminderData::fromDictionary(*values);
        data.setType(reminder.type());
        list.push_back(std::move(data));
      }
  reminder.setReminderList(list);
  const int64_t now = currentTimeMilliseconds();
  reminder.setUpdatedTimestamp(now);
  reminder.setSyncTimestamp(now);
  return reminder;
}

platform::Dictionary Reminder::toDictionary() const {
  platform::Array list;
  for (const ReminderData& data : reminderList())
    list.push_back(Value(data.toDictionary()));
  platform::Dictionary out{{"id", Value(id())},
                           {"type", Value(type())},
                           {"deleteFlag", Value(isDeleted() ? "1" : "0")},
                           {"reminderDate", Value(startDate())},
                           {"createdDate", Value(createdDate())},
                           {"physician", Value(physician())},
                           {"reminderList", Value(std::move(list))},
                           {"app", Value("TDM")},
                           {"deviceType", Value("iOS")},
                           {"platform", Value("ios")}};
  addPhoneFields(out);
  return out;
}

void Reminder::update(const std::vector<ReminderData>& list,
                      const std::optional<std::string>& physician,
                      platform::db::Database& database) {
  setSyncTimestamp(0);
  setUpdatedTimestamp(currentTimeMilliseconds());
  setReminderList(list);
  if (physician)
    setPhysician(*physician);
  database.add(*this, platform::db::UpdatePolicy::all);
}

void Reminder::markDeleted() {
  setSyncTimestamp(0);
  setUpdatedTimestamp(currentTimeMilliseconds());
  setIsDeleted(true);
}

}  // namespace vantaline
