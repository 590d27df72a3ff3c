#include "vitals/sleep/Sleep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "base/TimeZoneOffset.h"
#include "data/DataMeasurement.h"
#include "data/DownloadedRecords.h"
#include "data/ListInt.h"
#include "data/SleepVitalDataModel.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::Database;
using platform::db::field;

const platform::Logger& recordLogger() {
  static const platform::Logger log("Vantaline/Sleep");
  return log;
}

// The leading decimal number of a text (after blanks, with its sign); 0 when there is none or
// it lies beyond the 64-bit range.
int64_t nightWholeNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int64_t digit = text[i] - '0';
    if (__builtin_mul_overflow(value, int64_t{10}, &value) ||
        __builtin_add_overflow(value, negative ? -digit : digit, &value))
      return 0;
  }
  return value;
}

int64_t nightWholeNumber(const Value& value) {
  return value.isString() ? nightWholeNumber(value.stringValue()) : 0;
}

int64_t nightInteger(const Dictionary& d, const char* key) {
  return Utilities::integerValue(d, key).value_or(0);
}

std::string nightText(const Dictionary& d, const char* key) {
  return DownloadedRecords::text(d.get(key));
}

// start + offset seconds; 0 when it does not fit.
int64_t nightShifted(int64_t utc, int64_t offsetSeconds) {
  int64_t out = 0;
  const int64_t shift = millisecondsOfSeconds(offsetSeconds);
  if (shift == 0 && offsetSeconds != 0)
    return 0;
  return __builtin_add_overflow(utc, shift, &out) ? 0 : out;
}

std::vector<Sleep> nightCopies(platform::db::Results<Sleep> results) {
  return results.toVector();
}

}  // namespace

platform::db::SchemaPtr Sleep::schema() {
  using platform::db::FieldType;
  const Value zero(int64_t{0});
  const Value empty("");
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("Sleep")
          .field("startDate", FieldType::integer, zero)
          .field("endDate", FieldType::integer, zero)
          .field("userNumberInDevice", FieldType::integer, zero)
          .field("timeInBed", FieldType::integer, zero)
          .field("onSetTime", FieldType::integer, zero)
          .field("wakeTime", FieldType::integer, zero)
          .field("totalSleepTime", FieldType::integer, zero)
          .field("efficiency", FieldType::real, Value(0.0))
          .field("arousalDuringSleepTime", FieldType::integer, zero)
          .embedded("bodyMotionLevel", "ListInt", true)
          .field("wakeupMode", FieldType::integer, zero)
          .field("achievementRate", FieldType::real, Value(0.0))
          .field("targetSleepTime", FieldType::integer, zero)
          .field("timeZoneDevice", FieldType::integer, zero)
          .field("sequenceNumber", FieldType::integer, zero)
          .field("deviceLocalName", FieldType::string, empty)
          .field("deviceModel", FieldType::string, empty)
          .field("deviceSerialID", FieldType::string, empty)
          .field("transferDate", FieldType::integer, zero)
          .field("isHealthAppSynced", FieldType::boolean, Value(false))
          .field("updatedTimestamp", FieldType::integer, zero)
          .field("syncTimestamp", FieldType::integer, zero)
          .field("appleHealthSleepUpdatedTimestamp", FieldType::integer, zero)
          .field("appleHealthSleepSyncTimestamp", FieldType::integer, zero)
          .field("timeZone", FieldType::string, empty)
          .field("metaData", FieldType::string, empty)
          .field("measurementLocalDateFrom", FieldType::integer, zero)
          .field("measurementLocalDateTo", FieldType::integer, zero)
          .field("createdDate", FieldType::integer, zero)
          .primaryKey("startDate")
          .index("measurementLocalDateFrom"));
  return schema;
}

Sleep::Sleep() : Object(schema()) {
  const int64_t now = currentTimeMilliseconds();
  setUpdatedTimestamp(now);
  setAppleHealthSleepUpdatedTimestamp(now);
  setTimeZone(currentOffsetText());
}

Sleep::Sleep(const SleepVitalDataModel& vitalData,
             const std::optional<Dictionary>& deviceInformation)
    : Sleep() {
  setStartDate(millisecondsOfWholeSeconds(vitalData.startDateInterval()));
  setEndDate(millisecondsOfWholeSeconds(vitalData.endDateInterval()));
  setUserNumberInDevice(vitalData.userId.value_or(0));
  setTimeInBed(millisecondsOfSeconds(vitalData.timeInBedInterval()));
  setOnSetTime(millisecondsOfSeconds(vitalData.onsetTimeInterval()));
  setWakeTime(millisecondsOfSeconds(vitalData.wakeTimeInterval()));
  setTotalSleepTime(DataMeasurement::integerValue(vitalData.totalSleepTime));
  setArousalDuringSleepTime(DataMeasurement::integerValue(vitalData.arousalDuringSleepTime));
  setWakeupMode(DataMeasurement::integerValue(vitalData.wakeupMode));
  setTargetSleepTime(DataMeasurement::integerValue(vitalData.targetSleepTime));
  setTimeZoneDevice(DataMeasurement::integerValue(vitalData.timeDifference));
  setEfficiency(DataMeasurement::scaledValue(vitalData.efficiency));
  setAchievementRate(DataMeasurement::scaledValue(vitalData.targetSleepAchievementRate));
  if (auto rows = vitalData.bodyMotionDetailList())
    setBodyMotionSlots(*rows);
  setSequenceNumber(vitalData.sequenceNo.value_or(0));
  const int64_t now = currentTimeMilliseconds();
  setCreatedDate(now);
  setTransferDate(now);
  if (deviceInformation) {
    setDeviceLocalName(
        asciiLowercase(nightText(*deviceInformation, "VELMODeviceInformationLocalNameKey")));
    setDeviceSerialID(nightText(*deviceInformation, "VELMODeviceInformationSerialIdKey"));
    setDeviceModel(nightText(*deviceInformation, "VELMODeviceInformationDisplayNameKey"));
  }
  updateMeasurementLocalDates();
  if (auto offset = timeZoneOffset(measurementLocalDateFrom())) {
    setTimeZone(std::to_string(*offset));
    updateMeasurementLocalDates();
  }
}

Sleep::Sleep(const Dictionary& d) : Sleep() {
  setStartDate(nightInteger(d, "measurementDateFrom"));
  setEndDate(nightInteger(d, "measurementDateTo"));
  setTransferDate(nightInteger(d, "transferDate"));
  setTimeInBed(nightInteger(d, "sleepInTime"));
  setOnSetTime(nightInteger(d, "sleepOnsetTime"));
  setWakeTime(nightInteger(d, "wakeUpTime"));
  setArousalDuringSleepTime(nightInteger(d, "sleepDurInterrupted"));
  setDeviceLocalName(nightText(d, "deviceLocalName"));
  setDeviceSerialID(nightText(d, "deviceSerialID"));
  setDeviceModel(nightText(d, "deviceModel"));
  setTimeZone(nightText(d, "timeZone"));
  setTimeZoneDevice(nightWholeNumber(d.get("timeZoneDevice")));
  setTotalSleepTime(nightWholeNumber(d.get("sleepDuration")));
  setTargetSleepTime(nightWholeNumber(d.get("sleepGoal")));
  setAchievementRate(DownloadedRecords::decimalText(d.get("sleepGoalAchievement")).value_or(0));
  setUserNumberInDevice(nightWholeNumber(d.get("userNumberInDevice")));
  setWakeupMode(nightInteger(d, "sleepType"));
  setEfficiency(static_cast<double>(nightWholeNumber(d.get("sleepEfficiency"))));
  std::vector<std::vector<int64_t>> slots;
  if (const auto* rows = d.get("bodyMotion").asArray()) {
    for (const auto& row : *rows) {
      const auto* values = row.asArray();
      if (!values)
        continue;
      std::vector<int64_t> slot;
      for (const auto& value : *values)
        if (value.isInteger())
          slot.push_back(value.longLongValue());
      slots.push_back(std::move(slot));
    }
  }
  setBodyMotionSlots(slots);
  updateMeasurementLocalDates();
  setCreatedDate(nightInteger(d, "createdDate"));
  setSyncTimestamp(0);
}

Dictionary Sleep::toCloudRecord() const {
  Dictionary out;
  out.set("measurementDateFrom", Value(startDate()));
  out.set("measurementDateTo", Value(endDate()));
  out.set("measurementLocalDateFrom", Value(measurementLocalDateFrom()));
  out.set("measurementLocalDateTo", Value(measurementLocalDateTo()));
  out.set("sleepDuration", Value(std::to_string(totalSleepTime())));
  out.set("sleepEfficiency", Value(shortestDecimalText(efficiency())));
  out.set("sleepDurInterrupted", Value(arousalDuringSleepTime()));
  out.set("deviceLocalName", Value(deviceLocalName()));
  out.set("userNumberInDevice", Value(std::to_string(userNumberInDevice())));
  out.set("deviceSerialID", Value(deviceSerialID()));
  out.set("deviceModel", Value(deviceModel()));
  out.set("timeZone", Value(timeZone()));
  out.set("timeZoneDevice", Value(std::to_string(timeZoneDevice())));
  out.set("transferDate", Value(transferDate()));
  out.set("sleepInTime", Value(timeInBed()));
  out.set("sleepOnsetTime", Value(onSetTime()));
  out.set("sleepType", Value(wakeupMode()));
  out.set("sleepGoal", Value(std::to_string(targetSleepTime())));
  out.set("sleepGoalAchievement", Value(shortestDecimalText(achievementRate())));
  out.set("wakeUpTime", Value(wakeTime()));
  out.set("createdDate", Value(createdDate()));
  platform::Array motion;
  for (const auto& slot : bodyMotionSlots()) {
    platform::Array values;
    for (int64_t v : slot)
      values.push_back(Value(v));
    motion.push_back(Value(std::move(values)));
  }
  out.set("bodyMotion", Value(std::move(motion)));
  out.set("platform", Value("ios"));
  addPhoneFields(out);
  return out;
}

void Sleep::updateMeasurementLocalDates() {
  const int64_t offset = nightWholeNumber(timeZone());
  setMeasurementLocalDateFrom(nightShifted(startDate(), offset));
  setMeasurementLocalDateTo(nightShifted(endDate(), offset));
}

void Sleep::setHealthAppSynced(bool synced, Database& database) {
  setIsHealthAppSynced(synced);
  setUpdatedTimestamp(currentTimeMilliseconds());
  database.add(*this, platform::db::UpdatePolicy::all);
}

void Sleep::markUpdated(bool resetSync, Database& database) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  if (resetSync)
    setSyncTimestamp(0);
  database.add(*this, platform::db::UpdatePolicy::all);
}

std::shared_ptr<Database> Sleep::openDefaultDatabase(const char* purpose) {
  auto database = Database::open();
  if (!database || !*database) {
    recordLogger().error(std::string("The database did not open (") + purpose +
                         (database ? ")" : "): " + database.error().localizedDescription()));
    return nullptr;
  }
  return *database;
}

std::vector<Sleep> Sleep::fetchHealthAppUnsynced() {
  auto database = openDefaultDatabase("nights for the health store");
  if (!database)
    return {};
  return nightCopies(database->objects<Sleep>().filter(field("isHealthAppSynced") != Value(true) &&
                                                       field("measurementLocalDateFrom") <=
                                                           Value(startOfTomorrowMilliseconds())));
}

std::optional<std::vector<Sleep>> Sleep::fetchUpToToday(bool ascending, Database& database) {
  auto found = nightCopies(
      database.objects<Sleep>()
          .filter(field("measurementLocalDateFrom") <= Value(startOfTomorrowMilliseconds()))
          .sorted("measurementLocalDateFrom", ascending));
  if (found.empty())
    return std::nullopt;
  return found;
}

std::optional<std::vector<Sleep>> Sleep::fetch(int64_t from,
                                               int64_t to,
                                               bool ascending,
                                               Database& database) {
  if (!database.objects<Sleep>().first())
    return std::nullopt;
  const int64_t localFrom = Utilities::localTimestamp(from);
  const int64_t localTo = Utilities::localTimestamp(to);
  const int64_t tomorrow = startOfTomorrowMilliseconds();
  return nightCopies(
      database.objects<Sleep>()
          .filter(field("measurementLocalDateFrom") >= Value(saturatingAdd(localFrom, -86400000)) &&
                  field("measurementLocalDateTo") <= Value(localTo) &&
                  field("measurementLocalDateFrom") <= Value(tomorrow) &&
                  field("totalSleepTime") != Value(int64_t{0}) &&
                  field("measurementLocalDateTo") >= Value(localFrom))
          .sorted("measurementLocalDateFrom", ascending));
}

std::optional<Sleep> Sleep::fetchLatest(Database& database) {
  if (!database.objects<Sleep>().first())
    return std::nullopt;
  return database.objects<Sleep>()
      .filter(field("totalSleepTime") != Value(int64_t{0}) &&
              field("measurementLocalDateFrom") <= Value(startOfTomorrowMilliseconds()))
      .sorted("measurementLocalDateFrom", false)
      .first();
}

std::optional<Sleep> Sleep::fetch(int64_t start, Database& database) {
  return database.objects<Sleep>().filter(field("startDate") == Value(start)).first();
}

std::vector<int64_t> Sleep::motionLevels() const {
  std::vector<int64_t> levels;
  for (const auto& slot : bodyMotionSlots())
    if (slot.size() == 3)
      levels.push_back(slot[2]);
  return levels;
}

std::vector<std::vector<int64_t>> Sleep::bodyMotionSlots() const {
  std::vector<std::vector<int64_t>> slots;
  const auto* entries = value(kBodyMotionLevel).asArray();
  if (!entries)
    return slots;
  // A night not read from a database holds its slots as plain dictionaries.
  const bool plain = std::all_of(entries->begin(), entries->end(),
                                 [](const Value& e) { return e.asDictionary() != nullptr; });
  if (!plain) {
    for (const auto& object : bodyMotionLevel())
      slots.push_back(ListInt(object).values());
    return slots;
  }
  slots.reserve(entries->size());
  for (const auto& entry : *entries) {
    std::vector<int64_t> slot;
    if (const auto* values = entry.asDictionary()->get("value").asArray())
      for (const auto& v : *values)
        if (v.isInteger())
          slot.push_back(v.longLongValue());
    slots.push_back(std::move(slot));
  }
  return slots;
}

void Sleep::setBodyMotionSlots(const std::vector<std::vector<int64_t>>& slots) {
  std::vector<platform::db::Object> motion;
  motion.reserve(slots.size());
  for (const auto& slot : slots)
    motion.push_back(ListInt::make(slot));
  setBodyMotionLevel(motion);
}

}  // namespace vantaline
