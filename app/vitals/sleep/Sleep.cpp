#include "vitals/sleep/Sleep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Milliseconds.h"
#include "base/PeriodEnd.h"
#include "base/StartOfTomorrow.h"
#include "base/TimeZoneOffset.h"
#include "data/DataMeasurement.h"
#include "data/DefaultDatabase.h"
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

// How a field of a night stands in the cloud's record.
enum class CloudForm {
  integer,
  integerText,  // a whole number as decimal text
  text,
  decimalText,       // a real as its shortest decimal text
  wholeDecimalText,  // written as decimalText, read back as its leading whole number
};

struct CloudField {
  const char* key;
  Sleep::Field field;
  CloudForm form;
};

// In the order of the upload record.
constexpr CloudField kCloudFields[] = {
    {"measurementDateFrom", Sleep::kStartDate, CloudForm::integer},
    {"measurementDateTo", Sleep::kEndDate, CloudForm::integer},
    {"measurementLocalDateFrom", Sleep::kMeasurementLocalDateFrom, CloudForm::integer},
    {"measurementLocalDateTo", Sleep::kMeasurementLocalDateTo, CloudForm::integer},
    {"sleepDuration", Sleep::kTotalSleepTime, CloudForm::integerText},
    {"sleepEfficiency", Sleep::kEfficiency, CloudForm::wholeDecimalText},
    {"sleepDurInterrupted", Sleep::kArousalDuringSleepTime, CloudForm::integer},
    {"deviceLocalName", Sleep::kDeviceLocalName, CloudForm::text},
    {"userNumberInDevice", Sleep::kUserNumberInDevice, CloudForm::integerText},
    {"deviceSerialID", Sleep::kDeviceSerialID, CloudForm::text},
    {"deviceModel", Sleep::kDeviceModel, CloudForm::text},
    {"timeZone", Sleep::kTimeZone, CloudForm::text},
    {"timeZoneDevice", Sleep::kTimeZoneDevice, CloudForm::integerText},
    {"transferDate", Sleep::kTransferDate, CloudForm::integer},
    {"sleepInTime", Sleep::kTimeInBed, CloudForm::integer},
    {"sleepOnsetTime", Sleep::kOnSetTime, CloudForm::integer},
    {"sleepType", Sleep::kWakeupMode, CloudForm::integer},
    {"sleepGoal", Sleep::kTargetSleepTime, CloudForm::integerText},
    {"sleepGoalAchievement", Sleep::kAchievementRate, CloudForm::decimalText},
    {"wakeUpTime", Sleep::kWakeTime, CloudForm::integer},
    {"createdDate", Sleep::kCreatedDate, CloudForm::integer},
};

Value cloudValue(const Sleep& night, const CloudField& cloud) {
  switch (cloud.form) {
    case CloudForm::integer:
      return Value(night.integer(cloud.field));
    case CloudForm::integerText:
      return Value(std::to_string(night.integer(cloud.field)));
    case CloudForm::text:
      return Value(night.string(cloud.field));
    case CloudForm::decimalText:
    case CloudForm::wholeDecimalText:
      return Value(shortestDecimalText(night.real(cloud.field)));
  }
  return Value();
}

Value storedValue(const Dictionary& d, const CloudField& cloud) {
  switch (cloud.form) {
    case CloudForm::integer:
      return Value(nightInteger(d, cloud.key));
    case CloudForm::integerText:
      return Value(nightWholeNumber(d.get(cloud.key)));
    case CloudForm::text:
      return Value(nightText(d, cloud.key));
    case CloudForm::decimalText:
      return Value(DownloadedRecords::decimalText(d.get(cloud.key)).value_or(0));
    case CloudForm::wholeDecimalText:
      return Value(static_cast<double>(nightWholeNumber(d.get(cloud.key))));
  }
  return Value();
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
  // Daylight saving is looked up at the night's own start, an instant like the present it is
  // compared with: its wall-clock time read as an instant lies hours off around a change.
  if (auto offset = timeZoneOffset(startDate()))
    setTimeZone(std::to_string(*offset));
  updateMeasurementLocalDates();
}

Sleep::Sleep(const Dictionary& d) : Sleep() {
  // The local dates read with the others are computed again from the start, end and offset.
  for (const auto& cloud : kCloudFields)
    set(cloud.field, storedValue(d, cloud));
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
  setSyncTimestamp(0);
}

Dictionary Sleep::toCloudRecord() const {
  Dictionary out;
  for (const auto& cloud : kCloudFields)
    out.set(cloud.key, cloudValue(*this, cloud));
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

// The health-store mark is not a change the cloud carries: the change time stays, so that a
// download of a newer change made on another phone is not taken for an older one waiting here.
void Sleep::setHealthAppSynced(bool synced, Database& database) {
  setIsHealthAppSynced(synced);
  database.add(*this, platform::db::UpdatePolicy::all);
}

void Sleep::markUpdated(bool resetSync, Database& database) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  if (resetSync)
    setSyncTimestamp(0);
  database.add(*this, platform::db::UpdatePolicy::all);
}

std::shared_ptr<Database> Sleep::openDefaultDatabase(const char* purpose) {
  return openDefaultDatabaseLogging(recordLogger(), purpose);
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
          .filter(field("measurementLocalDateFrom") <= Value(startOfTomorrowLocalMilliseconds()))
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
  const int64_t localTo = Utilities::localTimestamp(periodEndThroughLastSecond(to));
  const int64_t tomorrow = startOfTomorrowLocalMilliseconds();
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
              field("measurementLocalDateFrom") <= Value(startOfTomorrowLocalMilliseconds()))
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
