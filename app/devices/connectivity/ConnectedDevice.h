// ConnectedDevice: the stored record of a paired device.
// Only the fields other parts of the app read and write so far are declared here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/SequenceNumber.h"
#include "platform/db/Object.h"

namespace vantaline {

class ConnectedDevice : public platform::db::Object {
 public:
  enum Field : size_t {
    kUuid = 0,
    kDeviceSeries = 1,
    kSequenceNumbers = 2,
  };

  static platform::db::SchemaPtr schema();
  // The key-less record kind "SequenceNumber" the list sequenceNumbers is stored as.
  static platform::db::SchemaPtr sequenceNumberSchema();
  ConnectedDevice() : Object(schema()) {}
  explicit ConnectedDevice(platform::db::Object object) : Object(std::move(object)) {}

  // The peripheral identifier as text.
  std::string uuid() const { return string(kUuid); }
  void setUuid(const std::string& v) { set(kUuid, platform::Value(v)); }
  // The device series.
  std::string deviceSeries() const { return string(kDeviceSeries); }
  void setDeviceSeries(const std::string& v) { set(kDeviceSeries, platform::Value(v)); }
  // The sequence number per user number of the device.
  std::vector<SequenceNumber> sequenceNumbers() const;
  void setSequenceNumbers(const std::vector<SequenceNumber>& numbers);
};

}  // namespace vantaline
