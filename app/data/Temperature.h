// Temperature: the stored record of one temperature reading, keyed by its start
// (startDate): a reading stored again with the same start replaces the stored one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class Temperature : public platform::db::Object {
 public:
  enum Field : size_t {
    kStartDate = 0,
    kMeasurementLocalDate = 1,
    kIsHistoricData = 2,
    kUpdatedTimestamp = 3,
    kSyncTimestamp = 4,
    kTemperature = 5,
    kTemperatureUnit = 6,
    kTemperatureInCelsius = 7,
    kUserId = 8,
    kTimeZone = 9,
  };

  static platform::db::SchemaPtr schema();
  Temperature() : Object(schema()) {}
  explicit Temperature(platform::db::Object object) : Object(std::move(object)) {}

  // Time of the reading, milliseconds since 1970.
  int64_t startDate() const { return integer(kStartDate); }
  void setStartDate(int64_t v) { set(kStartDate, platform::Value(v)); }
  // Local wall-clock time of the reading, in milliseconds.
  int64_t measurementLocalDate() const { return integer(kMeasurementLocalDate); }
  void setMeasurementLocalDate(int64_t v) { set(kMeasurementLocalDate, platform::Value(v)); }
  // Read from the device's memory by a read-all transfer.
  bool isHistoricData() const { return boolean(kIsHistoricData); }
  void setIsHistoricData(bool v) { set(kIsHistoricData, platform::Value(v)); }
  // Last change, milliseconds since 1970.
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
  // Last synchronisation, milliseconds since 1970.
  int64_t syncTimestamp() const { return integer(kSyncTimestamp); }
  void setSyncTimestamp(int64_t v) { set(kSyncTimestamp, platform::Value(v)); }
  // The temperature as the thermometer showed it, in its unit (0 Celsius, 1 Fahrenheit), and the
  // body temperature it measured in degrees Celsius.
  double temperature() const { return real(kTemperature); }
  void setTemperature(double v) { set(kTemperature, platform::Value(v)); }
  int64_t temperatureUnit() const { return integer(kTemperatureUnit); }
  void setTemperatureUnit(int64_t v) { set(kTemperatureUnit, platform::Value(v)); }
  double temperatureInCelsius() const { return real(kTemperatureInCelsius); }
  void setTemperatureInCelsius(double v) { set(kTemperatureInCelsius, platform::Value(v)); }
  // The device user the reading belongs to.
  int64_t userId() const { return integer(kUserId); }
  void setUserId(int64_t v) { set(kUserId, platform::Value(v)); }
  // Offset from GMT in seconds at the time of the reading, as decimal text.
  std::string timeZone() const { return string(kTimeZone); }
  void setTimeZone(const std::string& v) { set(kTimeZone, platform::Value(v)); }
};

}  // namespace vantaline
