// ActivityBase: one measure of an activity day (steps, a kind of steps, distance or calories)
// with its hourly series, keyed by the day's start. Each kind of measure is its own record kind
// with these fields, so the measures of one kind for one day share one row: storing the day again
// replaces them. A measure the device did not send is kept as an object at start 0, which every
// such day shares.
//
// The device's and the cloud's dictionaries are read leniently: a missing or wrongly typed value
// keeps the field's default. Records belong to the thread of the handle that read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"
#include "vitals/activity/ActivityDividedData.h"

namespace vantaline {

class ActivityBase : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kEndDate,
    kSequenceNumber,
    kMeasurement,
    kDividedData,
    kIsSynced,
    kUpdatedTimestamp,
    kDeviceLocalName,
    kMetaData,
  };

  static platform::db::SchemaPtr schema();
  // The fields of every measure kind, under the kind's own name.
  static platform::db::RecordSchema measureSchema(std::string kind);

  ActivityBase() : ActivityBase(schema()) {}
  // A new measure of the kind: defaults, updatedTimestamp now.
  explicit ActivityBase(platform::db::SchemaPtr kind);
  explicit ActivityBase(platform::db::Object object) : Object(std::move(object)) {}

  // A measure of the kind T from one day dictionary of a device transfer ("startDate" whole
  // seconds, "endDate", "sequenceNo", "measurement", "dividedData"), with the device's local name
  // (lower-cased) when the transfer's device information is given.
  template <class T>
  static T make(const platform::Dictionary& deviceDictionary,
                const std::optional<platform::Dictionary>& deviceInfo) {
    T measure;
    measure.fillFromDevice(deviceDictionary, deviceInfo);
    return measure;
  }
  // A measure of the kind T from one downloaded measure ("startTime" ms, "sequenceNumber" text,
  // "total", "hourly", "deviceLocalName").
  template <class T>
  static T makeFromCloud(const platform::Dictionary& cloudDictionary) {
    T measure;
    measure.fillFromCloud(cloudDictionary);
    return measure;
  }
  // "startTime", "hourly", "sequenceNumber" (decimal text), "total", "deviceLocalName".
  platform::Dictionary uploadDictionary() const;

  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  int64_t endDate() const { return integer(kEndDate); }
  void setEndDate(int64_t v) { set(kEndDate, platform::Value(v)); }
  int64_t sequenceNumber() const { return integer(kSequenceNumber); }
  void setSequenceNumber(int64_t v) { set(kSequenceNumber, platform::Value(v)); }
  double measurement() const { return real(kMeasurement); }
  void setMeasurement(double v) { set(kMeasurement, platform::Value(v)); }
  std::vector<ActivityDividedData> dividedData() const;
  void setDividedData(const std::vector<ActivityDividedData>& slots);
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  std::string deviceLocalName() const { return string(kDeviceLocalName); }
  void setDeviceLocalName(const std::string& v) { set(kDeviceLocalName, platform::Value(v)); }
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }

 protected:
  void fillFromDevice(const platform::Dictionary& d,
                      const std::optional<platform::Dictionary>& deviceInfo);
  void fillFromCloud(const platform::Dictionary& d);
};

// The measures of a device day.
#define VANTALINE_ACTIVITY_MEASURE(Name, Base)                              \
  class Name : public Base {                                                \
   public:                                                                  \
    static platform::db::SchemaPtr schema();                                \
    Name() : Base(schema()) {}                                              \
    explicit Name(platform::db::Object object) : Base(std::move(object)) {} \
    explicit Name(platform::db::SchemaPtr kind) : Base(std::move(kind)) {}  \
  };

VANTALINE_ACTIVITY_MEASURE(ActivitySteps, ActivityBase)
VANTALINE_ACTIVITY_MEASURE(ActivityAerobicSteps, ActivityBase)
VANTALINE_ACTIVITY_MEASURE(ActivityDistance, ActivityBase)
VANTALINE_ACTIVITY_MEASURE(ActivityCalories, ActivityBase)
VANTALINE_ACTIVITY_MEASURE(ActivityNormalSteps, ActivityBase)
VANTALINE_ACTIVITY_MEASURE(ActivityJoggingSteps, ActivityBase)
VANTALINE_ACTIVITY_MEASURE(ActivityFastSteps, ActivityBase)

// The base of the measures of a day read from the health store.
class AppleHealthActivityBase : public ActivityBase {
 public:
  static platform::db::SchemaPtr schema();
  AppleHealthActivityBase() : ActivityBase(schema()) {}
  explicit AppleHealthActivityBase(platform::db::Object object) : ActivityBase(std::move(object)) {}
  explicit AppleHealthActivityBase(platform::db::SchemaPtr kind) : ActivityBase(std::move(kind)) {}

  // A measure of the kind T from "startDate" and "endDate" (integers, ms) and "measurement".
  template <class T>
  static T make(const platform::Dictionary& dictionary) {
    T measure;
    measure.fillFromDictionary(dictionary);
    return measure;
  }
  // "startDate", "endDate" (integers) and "measurement" (number).
  platform::Dictionary dictionary() const;

 protected:
  void fillFromDictionary(const platform::Dictionary& d);
};

VANTALINE_ACTIVITY_MEASURE(AppleHealthActivitySteps, AppleHealthActivityBase)
VANTALINE_ACTIVITY_MEASURE(AppleHealthActivityDistance, AppleHealthActivityBase)
VANTALINE_ACTIVITY_MEASURE(AppleHealthActivityCaloriesBurned, AppleHealthActivityBase)

#undef VANTALINE_ACTIVITY_MEASURE

}  // namespace vantaline
