// PPWData: the stored record of one pulse-wave series of a blood-pressure reading.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class PPWData : public platform::db::Object {
 public:
  enum Field : size_t {
    kDate = 0,
    kTimeZone = 1,
    kLocalTime = 2,
    kUserNo = 3,
    kPpw = 4,
    kMeasurementInternalError = 5,
    kDeviceInternalError = 6,
    kNumberOfMeasurements = 7,
  };

  static platform::db::SchemaPtr schema();
  PPWData() : Object(schema()) {}
  explicit PPWData(platform::db::Object object) : Object(std::move(object)) {}

  // Time of the series, milliseconds since 1970.
  int64_t date() const { return integer(kDate); }
  void setDate(int64_t v) { set(kDate, platform::Value(v)); }
  // Offset from GMT in seconds.
  int64_t timeZone() const { return integer(kTimeZone); }
  void setTimeZone(int64_t v) { set(kTimeZone, platform::Value(v)); }
  // Local wall-clock time, in milliseconds.
  int64_t localTime() const { return integer(kLocalTime); }
  void setLocalTime(int64_t v) { set(kLocalTime, platform::Value(v)); }
  // User number within the device.
  int64_t userNo() const { return integer(kUserNo); }
  void setUserNo(int64_t v) { set(kUserNo, platform::Value(v)); }
  // The pulse-wave samples.
  platform::Array ppw() const { return list(kPpw); }
  void setPpw(const platform::Array& v) { set(kPpw, platform::Value(v)); }
  // Measurement error reported with the series.
  int64_t measurementInternalError() const { return integer(kMeasurementInternalError); }
  void setMeasurementInternalError(int64_t v) {
    set(kMeasurementInternalError, platform::Value(v));
  }
  // Device error reported with the series.
  int64_t deviceInternalError() const { return integer(kDeviceInternalError); }
  void setDeviceInternalError(int64_t v) { set(kDeviceInternalError, platform::Value(v)); }
  // Readings the series was taken over.
  int64_t numberOfMeasurements() const { return integer(kNumberOfMeasurements); }
  void setNumberOfMeasurements(int64_t v) { set(kNumberOfMeasurements, platform::Value(v)); }
};

}  // namespace vantaline
