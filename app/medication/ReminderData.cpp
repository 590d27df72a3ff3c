#include "medication/ReminderData.h"

#include <algorithm>

#include "platform/foundation/UUID.h"

namespace vantaline {

platform::db::SchemaPtr ReminderData::schema() {
  using platform::Value;
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ReminderData")
                                   .field("id", FieldType::string)
                                   .field("hour", FieldType::integer, Value(int64_t{-1}))
                                   .field("minute", FieldType::integer, Value(int64_t{-1}))
                                   .field("type", FieldType::string, Value("measure"))
                                   .link("days", "ReminderDay", true)
                                   .field("enabled", FieldType::boolean)
                                   .primaryKey("id"));
  return schema;
}

ReminderData::ReminderData() : Object(schema()) {
  setId(platform::UUID().uuidString());
}

std::vector<ReminderDay> ReminderData::days() const {
  std::vector<ReminderDay> days;
  for (platform::db::Object& day : linkedObjects(kDays))
    days.emplace_back(std::move(day));
  return days;
}

void ReminderData::setDays(const std::vector<ReminderDay>& days) {
  setLinks(kDays, std::vector<platform::db::Object>(days.begin(), days.end()));
}

namespace reminderdata {

bool isOn(const platform::Value& number) {
  return number.doubleValue() != 0;
}

}  // namespace reminderdata

ReminderData ReminderData::fromDictionary(const platform::Dictionary& d) {
  ReminderData data;
  if (const platform::Value hour = d["hour"]; hour.isInteger())
    data.setHour(hour.longLongValue());
  if (const platform::Value minute = d["minute"]; minute.isInteger())
    data.setMinute(minute.longLongValue());
  if (const std::string* name = d["name"].asString())
    data.setType(*name);
  if (const platform::Value enabled = d["enabled"]; enabled.isNumber())
    data.setEnabled(reminderdata::isOn(enabled));
  const platform::Dictionary* days = d["days"].asDictionary();
  if (days && std::all_of(days->begin(), days->end(),
                          [](const auto& entry) { return entry.second.isInteger(); })) {
    std::vector<ReminderDay> list;
    for (const auto& [day, value] : *days) {
      ReminderDay entry;
      // Each entry is a record of its own, keyed by its identifier.
      entry.setId(platform::UUID().uuidString());
      entry.setDay(day);
      entry.setEnable(reminderdata::isOn(value));
      list.push_back(std::move(entry));
    }
    data.setDays(list);
  }
  return data;
}

platform::Dictionary ReminderData::toDictionary() const {
  platform::Dictionary days;
  for (const ReminderDay& day : this->days())
    days.set(day.day(), platform::Value(int64_t{day.enable() ? 1 : 0}));
  platform::Dictionary out;
  out.set("hour", platform::Value(hour()));
  out.set("minute", platform::Value(minute()));
  out.set("enabled", platform::Value(int64_t{enabled() ? 1 : 0}));
  out.set("days", platform::Value(days));
  return out;
}

}  // namespace vantaline
