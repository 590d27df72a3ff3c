#include "data/Record.h"

#include <cmath>

#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "base/TimeZoneOffset.h"
#include "data/RecordVitalDataModel.h"
#include "data/SaveObject.h"
#include "data/UploadFields.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/TimeZone.h"
#include "ui/HistoryDates.h"
#include "ui/Utilities.h"

namespace vantaline {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::field;

std::string textOrEmpty(const Dictionary& dictionary, std::string_view key) {
  const std::string* text = dictionary.get(key).asString();
  return text ? *text : std::string();
}

// Whole seconds toward zero, then milliseconds; a value without a 64-bit form gives 0.
int64_t wholeSecondsInMilliseconds(double seconds) {
  double whole = std::trunc(seconds);
  if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e15)
    return 0;
  return static_cast<int64_t>(whole) * 1000;
}

// startDate plus 1000 times the offset in timeZone, saturating at the ends of the 64-bit range.
int64_t localMilliseconds(int64_t startDate, const std::string& timeZone) {
  return saturatingAdd(startDate, saturatingMultiply(Record::integerFromText(timeZone), 1000));
}

}  // namespace

platform::db::SchemaPtr Record::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Record")
                                   .field("startDate", FieldType::integer)
                                   .field("timeZoneDevice", FieldType::integer)
                                   .field("sequenceNumber", FieldType::integer)
                                   .field("userNumberInDevice", FieldType::integer)
                                   .field("deleteFlag", FieldType::integer)
                                   .field("deviceLocalName", FieldType::string)
                                   .field("deviceModel", FieldType::string)
                                   .field("deviceSerialId", FieldType::string)
                                   .field("transferDate", FieldType::integer)
                                   .field("notes", FieldType::string)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .field("timeZone", FieldType::string)
                                   .field("metaData", FieldType::string)
                                   .field("measurementLocalDate", FieldType::integer)
                                   .field("createdDate", FieldType::integer)
                                   .primaryKey("startDate"));
  return schema;
}

Record::Record() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  setTimeZone(std::to_string(platform::TimeZone::current().secondsFromGMT()));
}

int64_t Record::integerFromText(const std::string& text) {
  return integerValue(text);
}

Record Record::make(const std::optional<RecordVitalDataModel>& vitalData,
                    const std::optional<Dictionary>& deviceInformation) {
  Record record;
  double seconds = vitalData ? Utilities::timeInterval(vitalData->startDate) : 0;
  record.setStartDate(wholeSecondsInMilliseconds(seconds));
  if (vitalData && vitalData->eventTimeDifference && vitalData->eventTimeDifference->measurement)
    record.setTimeZoneDevice(*vitalData->eventTimeDifference->measurement);
  record.setSequenceNumber(vitalData ? vitalData->sequenceNo.value_or(0) : 0);
  record.setUserNumberInDevice(vitalData ? vitalData->userId.value_or(1) : 1);
  record.setTransferDate(currentTimeMilliseconds());
  record.setCreatedDate(currentTimeMilliseconds());
  if (deviceInformation) {
    record.setDeviceLocalName(
        asciiLowercase(textOrEmpty(*deviceInformation, "VELMODeviceInformationLocalNameKey")));
    record.setDeviceSerialId(textOrEmpty(*deviceInformation, "VELMODeviceInformationSerialIdKey"));
    record.setDeviceModel(textOrEmpty(*deviceInformation, "VELMODeviceInformationDisplayNameKey"));
  }
  // The event keeps the offset in force at its own moment (daylight saving may have changed since
  // the device recorded it); an event without a usable time keeps the present one.
  if (record.startDate() != 0)
    if (auto offset = timeZoneOffset(record.startDate()))
      record.setTimeZone(std::to_string(*offset));
  record.setMeasurementLocalDate(localMilliseconds(record.startDate(), record.timeZone()));
  return record;
}

Record Record::make(const Dictionary& cloudDictionary) {
  Record record;
  record.setStartDate(Utilities::integerValue(cloudDictionary, "measurementDateFrom").value_or(0));
  record.setTransferDate(Utilities::integerValue(cloudDictionary, "transferDate").value_or(0));
  record.setDeviceLocalName(textOrEmpty(cloudDictionary, "deviceLocalName"));
  record.setDeleteFlag(Utilities::integerValue(cloudDictionary, "deleteFlag").value_or(0));
  record.setNotes(textOrEmpty(cloudDictionary, "notes"));
  record.setDeviceModel(textOrEmpty(cloudDictionary, "deviceModel"));
  if (const std::string* text = cloudDictionary.get("timeZoneDevice").asString())
    record.setTimeZoneDevice(integerFromText(*text));
  Value user = cloudDictionary.get("userNumberInDevice");
  record.setUserNumberInDevice(user.isInteger() ? user.longLongValue() : 1);
  record.setTimeZone(textOrEmpty(cloudDictionary, "timeZone"));
  record.setCreatedDate(Utilities::integerValue(cloudDictionary, "createdDate").value_or(0));
  const int64_t now = currentTimeMilliseconds();
  record.setUpdatedTimestamp(now);
  record.setSyncTimestamp(now);
  record.setMeasurementLocalDate(localMilliseconds(record.startDate(), record.timeZone()));
  return record;
}

Dictionary Record::uploadDictionary() const {
  Dictionary out{
      {"measurementDateFrom", Value(startDate())},
      {"deviceLocalName", Value(deviceLocalName())},
      {"notes", Value(notes())},
      {"deleteFlag", Value(deleteFlag())},
      {"transferDate", Value(transferDate())},
      {"deviceType", Value("iOS")},
      {"deviceModel", Value(deviceModel())},
      {"timeZoneDevice", Value(std::to_string(timeZoneDevice()))},
      {"timeZone", Value(timeZone())},
      {"userNumberInDevice", Value(userNumberInDevice())},
      {"platform", Value("ios")},
      {"createdDate", Value(createdDate())},
  };
  addPhoneFields(out);
  return out;
}

void Record::saveAsChanged(platform::db::Database& database) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  setSyncTimestamp(0);
  database.add(*this, platform::db::UpdatePolicy::all);
}

void Record::save(bool touch, platform::db::Database& database) {
  saveObject(*this, touch, database);
}

void Record::updateNotes(const std::string& notes) {
  setSyncTimestamp(0);
  setUpdatedTimestamp(currentTimeMilliseconds());
  setNotes(notes);
}

void Record::markDeleted() {
  setSyncTimestamp(0);
  setDeleteFlag(1);
  setUpdatedTimestamp(currentTimeMilliseconds());
}

std::optional<Record> Record::find(int64_t startDate, platform::db::Database& database) {
  auto all = database.objects<Record>();
  if (all.isEmpty())
    return std::nullopt;
  return all.filter(field("startDate") == Value(startDate)).first();
}

std::optional<Record> Record::first(int64_t startDate, platform::db::Database& database) {
  return database.objects<Record>().filter(field("startDate") == Value(startDate)).first();
}

std::optional<std::vector<Record>> Record::visibleRecords(bool ascending,
                                                          platform::db::Database& database) {
  // measurementLocalDate is on the local wall clock: its bound is tomorrow's midnight on that
  // clock, so an event a device dated tomorrow stays off the list east of GMT late in the day.
  const int64_t tomorrow = startOfTomorrowLocalMilliseconds();
  auto records = database.objects<Record>()
                     .filter(field("deleteFlag") != Value(int64_t{1}) &&
                             field("measurementLocalDate") <= Value(tomorrow))
                     .sorted("measurementLocalDate", ascending)
                     .toVector();
  if (records.empty())
    return std::nullopt;
  return records;
}

std::optional<Record> Record::saveDownloaded(const Dictionary& cloudDictionary, bool touch) {
  Record record = make(cloudDictionary);
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto written = (*database)->write([&] { record.save(touch, **database); });
  if (!written)
    return std::nullopt;
  return record;
}

}  // namespace vantaline
