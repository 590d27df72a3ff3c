// ActivityDividedData: one slot of a measure's hourly series (a key-less record stored inside its
// measure): when the slot starts, its value (scaled like the day's value), its length as the
// device or the cloud gives it, and the device's detail rows, each a list of integers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ActivityDividedData : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kMeasurement,
    kPeriod,
    kMeasurementDetails,
    kMetaData,
  };

  static platform::db::SchemaPtr schema();
  ActivityDividedData() : Object(schema()) {}
  explicit ActivityDividedData(platform::db::Object object) : Object(std::move(object)) {}

  // A slot of a device day: "startDate" (whole seconds), "measurement", "periodTime" and
  // "detailList" (a list of integer lists); a missing or wrongly typed value keeps its default.
  static ActivityDividedData make(const platform::Dictionary& deviceDictionary);
  // A slot of a downloaded day: "startTime" (ms), "value", "periodLength", "dividedData".
  static ActivityDividedData makeFromCloud(const platform::Dictionary& cloudDictionary);
  // "startTime", "periodLength", "value" and "dividedData" (the detail rows).
  platform::Dictionary uploadDictionary() const;

  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  double measurement() const { return real(kMeasurement); }
  void setMeasurement(double v) { set(kMeasurement, platform::Value(v)); }
  int64_t period() const { return integer(kPeriod); }
  void setPeriod(int64_t v) { set(kPeriod, platform::Value(v)); }
  std::vector<std::vector<int64_t>> measurementDetails() const;
  void setMeasurementDetails(const std::vector<std::vector<int64_t>>& rows);
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
};

}  // namespace vantaline
