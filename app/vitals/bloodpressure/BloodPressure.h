// BloodPressure: the stored record of one blood-pressure reading, keyed by its start
// (startDate): a reading stored again with the same start replaces the stored one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class BloodPressure : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kMeasurementLocalDate = 1,
    kDeviceSeries = 2,
    kEkgID = 3,
    kErrorCode = 4,
    kErrorCodeNightMode = 5,
    kIsHistoricData = 6,
    kIsHealthAppSynced = 7,
    kIsHealthAppHistoricData = 8,
    kUpdatedTimestamp = 9,
    kSyncTimestamp = 10,
    kSystolic = 11,
    kDiastolic = 12,
    kPulse = 13,
    kUserId = 14,
    kTimeZone = 15,
    kIsDeleted = 16,
  };

  static platform::db::SchemaPtr schema();
  BloodPressure() : Object(schema()) {}
  explicit BloodPressure(platform::db::Object object) : Object(std::move(object)) {}

  // Time of the reading, milliseconds since 1970.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  // Local wall-clock time of the reading, in milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // The series of the device that measured it.
  std::string deviceSeries() const { return string(kDeviceSeries); }
  void setDeviceSeries(const std::string& v) { set(kDeviceSeries, platform::Value(v)); }
  // The ECG recording taken with this reading, if any.
  std::optional<std::string> ekgID() const {
    const std::string* s = value(kEkgID).asString();
    return s ? std::optional<std::string>(*s) : std::nullopt;
  }
  void setEkgID(const std::optional<std::string>& v) {
    set(kEkgID, v ? platform::Value(*v) : platform::Value());
  }
  // The device's error code, 0 for none.
  int64_t errorCode() const { return integer(kErrorCode); }
  void setErrorCode(int64_t v) { set(kErrorCode, platform::Value(v)); }
  // The device's night-mode error code, 0 for none.
  int64_t errorCodeNightMode() const { return integer(kErrorCodeNightMode); }
  void setErrorCodeNightMode(int64_t v) { set(kErrorCodeNightMode, platform::Value(v)); }
  // Read from the device's memory by a read-all transfer.
  bool isHistoricData() const { return boolean(kIsHistoricData); }
  void setIsHistoricData(bool v) { set(kIsHistoricData, platform::Value(v)); }
  // Written to the health store.
  bool isHealthAppSynced() const { return boolean(kIsHealthAppSynced); }
  void setIsHealthAppSynced(bool v) { set(kIsHealthAppSynced, platform::Value(v)); }
  // Historic reading still to be exported to the health store.
  bool isHealthAppHistoricData() const { return boolean(kIsHealthAppHistoricData); }
  void setIsHealthAppHistoricData(bool v) { set(kIsHealthAppHistoricData, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // Systolic and diastolic pressure in mmHg, pulse in beats a minute.
  int64_t systolic() const { return integer(kSystolic); }
  void setSystolic(int64_t v) { set(kSystolic, platform::Value(v)); }
  int64_t diastolic() const { return integer(kDiastolic); }
  void setDiastolic(int64_t v) { set(kDiastolic, platform::Value(v)); }
  int64_t pulse() const { return integer(kPulse); }
  void setPulse(int64_t v) { set(kPulse, platform::Value(v)); }
  // The device user the reading belongs to.
  int64_t userId() const { return integer(kUserId); }
  void setUserId(int64_t v) { set(kUserId, platform::Value(v)); }
  // Offset from GMT in seconds at the time of the reading, as decimal text.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
  // Kept for the record but left out of the valid readings.
  bool isDeleted() const { return boolean(kIsDeleted); }
  void setIsDeleted(bool v) { set(kIsDeleted, platform::Value(v)); }
};

}  // namespace vantaline
