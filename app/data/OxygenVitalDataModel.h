// OxygenVitalDataModel: one pulse-oximeter reading as a device transfer delivers it: oxygen
// saturation, pulse rate, pulse amplitude index, measurement status and device-and-sensor status
// (status items keep their bit patterns as the measurement), with the record's dates, sequence
// number and device user number. Nothing here interprets the values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/DataMeasurement.h"
#include "data/VitalSelectedUserId.h"

namespace vantaline {

struct OxygenVitalDataModel {
  std::optional<int64_t> userId;
  std::optional<DataMeasurement> spo2;
  std::optional<DataMeasurement> spo2PulseRate;
  std::optional<DataMeasurement> amplitude;
  std::optional<DataMeasurement> measurementSupportField;
  std::optional<DataMeasurement> sensorStatus;
  std::optional<std::string> endDate;
  std::optional<int64_t> sequenceNo;
  std::optional<std::string> startDate;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("userId", self.userId);
    visit("0601", self.spo2);
    visit("0602", self.spo2PulseRate);
    visit("0603", self.amplitude);
    visit("0604", self.measurementSupportField);
    visit("0605", self.sensorStatus);
    visit("endDate", self.endDate);
    visit("sequenceNo", self.sequenceNo);
    visit("startDate", self.startDate);
  }

  static platform::Result<OxygenVitalDataModel> decode(const platform::Value& value) {
    return keyed::decode<OxygenVitalDataModel>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }

  friend bool operator==(const OxygenVitalDataModel&, const OxygenVitalDataModel&) = default;
};

static_assert(VitalSelectedUserId<OxygenVitalDataModel>);

}  // namespace vantaline
