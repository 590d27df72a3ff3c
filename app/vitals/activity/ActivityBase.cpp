#include "vitals/activity/ActivityBase.h"

#include "base/Milliseconds.h"
#include "data/UploadFields.h"
#include "vitals/activity/ActivityValues.h"

namespace vantaline {

namespace av = activityvalues;
using platform::Dictionary;
using platform::Value;

platform::db::RecordSchema ActivityBase::measureSchema(std::string kind) {
  using platform::db::FieldType;
  const Value zero(int64_t{0});
  const Value empty("");
  return platform::db::RecordSchema(std::move(kind))
      .field("startDate", FieldType::integer, zero)
      .field("endDate", FieldType::integer, zero)
      .field("sequenceNumber", FieldType::integer, zero)
      .field("measurement", FieldType::real, Value(0.0))
      .embedded("dividedData", "ActivityDividedData", true)
      .field("isSynced", FieldType::boolean, Value(false))
      .field("updatedTimestamp", FieldType::integer, zero)
      .field("deviceLocalName", FieldType::string, empty)
      .field("metaData", FieldType::string, empty)
      .primaryKey("startDate");
}

#define VANTALINE_MEASURE_SCHEMA(Name)                                \
  platform::db::SchemaPtr Name::schema() {                            \
    static const platform::db::SchemaPtr schema =                     \
        platform::db::makeSchema(ActivityBase::measureSchema(#Name)); \
    return schema;                                                    \
  }

VANTALINE_MEASURE_SCHEMA(ActivityBase)
VANTALINE_MEASURE_SCHEMA(ActivitySteps)
VANTALINE_MEASURE_SCHEMA(ActivityAerobicSteps)
VANTALINE_MEASURE_SCHEMA(ActivityDistance)
VANTALINE_MEASURE_SCHEMA(ActivityCalories)
VANTALINE_MEASURE_SCHEMA(ActivityNormalSteps)
VANTALINE_MEASURE_SCHEMA(ActivityJoggingSteps)
VANTALINE_MEASURE_SCHEMA(ActivityFastSteps)
VANTALINE_MEASURE_SCHEMA(AppleHealthActivityBase)
VANTALINE_MEASURE_SCHEMA(AppleHealthActivitySteps)
VANTALINE_MEASURE_SCHEMA(AppleHealthActivityDistance)
VANTALINE_MEASURE_SCHEMA(AppleHealthActivityCaloriesBurned)

#undef VANTALINE_MEASURE_SCHEMA

ActivityBase::ActivityBase(platform::db::SchemaPtr kind) : Object(std::move(kind)) {
  setUpdatedTimestamp(currentTimeMilliseconds());
}

void ActivityBase::fillFromDevice(const Dictionary& d,
                                  const std::optional<Dictionary>& deviceInfo) {
  setStartDate(millisecondsOfSeconds(av::integer(d, "startDate")));
  setEndDate(millisecondsOfSeconds(av::truncatedNumber(d, "endDate")));
  setSequenceNumber(av::integer(d, "sequenceNo"));
  setMeasurement(av::number(d, "measurement"));
  if (const auto* slots = d.get("dividedData").asArray()) {
    std::vector<ActivityDividedData> out;
    for (const auto& slot : *slots)
      if (const auto* fields = slot.asDictionary())
        out.push_back(ActivityDividedData::make(*fields));
    setDividedData(out);
  }
  if (deviceInfo)
    setDeviceLocalName(
        asciiLowercase(av::text(*deviceInfo, "VELMODeviceInformationLocalNameKey").value_or("")));
}

void ActivityBase::fillFromCloud(const Dictionary& d) {
  setStartDate(av::integer(d, "startTime"));
  setSequenceNumber(av::textInteger(d, "sequenceNumber").value_or(0));
  setMeasurement(av::number(d, "total"));
  if (const auto* slots = d.get("hourly").asArray()) {
    std::vector<ActivityDividedData> out;
    for (const auto& slot : *slots)
      if (const auto* fields = slot.asDictionary())
        out.push_back(ActivityDividedData::makeFromCloud(*fields));
    setDividedData(out);
  }
  setDeviceLocalName(av::text(d, "deviceLocalName").value_or(""));
}

Dictionary ActivityBase::uploadDictionary() const {
  platform::Array hourly;
  for (const auto& slot : dividedData())
    hourly.emplace_back(slot.uploadDictionary());
  Dictionary out;
  out.set("startTime", Value(startDate()));
  out.set("hourly", Value(std::move(hourly)));
  out.set("sequenceNumber", Value(std::to_string(sequenceNumber())));
  out.set("total", Value(measurement()));
  out.set("deviceLocalName", Value(deviceLocalName()));
  return out;
}

std::vector<ActivityDividedData> ActivityBase::dividedData() const {
  // Read from the stored form, so that a record made here needs no registry of kinds.
  std::vector<ActivityDividedData> out;
  for (const auto& slot : list(kDividedData)) {
    const auto* fields = slot.asDictionary();
    out.emplace_back(platform::db::Object::fromDictionary(ActivityDividedData::schema(),
                                                          fields ? *fields : Dictionary()));
  }
  return out;
}

void ActivityBase::setDividedData(const std::vector<ActivityDividedData>& slots) {
  setEmbedded(kDividedData, std::vector<platform::db::Object>(slots.begin(), slots.end()));
}

void AppleHealthActivityBase::fillFromDictionary(const Dictionary& d) {
  setStartDate(av::integer(d, "startDate"));
  setEndDate(av::integer(d, "endDate"));
  setMeasurement(av::number(d, "measurement"));
}

Dictionary AppleHealthActivityBase::dictionary() const {
  Dictionary out;
  out.set("startDate", Value(startDate()));
  out.set("endDate", Value(endDate()));
  out.set("measurement", Value(measurement()));
  return out;
}

}  // namespace vantaline
