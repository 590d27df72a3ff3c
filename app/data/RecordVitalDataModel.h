// RecordVitalDataModel: one event record of a device: an event code ("f001") and the event's time
// difference ("f004"), with the record's start date, sequence number and device user number.
// Keys are read and written in the order "userId", "sequenceNo", "startDate", "f001", "f004".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/DataMeasurement.h"
#include "data/VitalSelectedUserId.h"

namespace vantaline {

struct RecordVitalDataModel {
  std::optional<int64_t> userId;
  std::optional<std::string> startDate;
  std::optional<int64_t> sequenceNo;
  std::optional<int64_t> event;
  std::optional<DataMeasurement> eventTimeDifference;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("userId", self.userId);
    visit("sequenceNo", self.sequenceNo);
    visit("startDate", self.startDate);
    visit("f001", self.event);
    visit("f004", self.eventTimeDifference);
  }

  static platform::Result<RecordVitalDataModel> decode(const platform::Value& value) {
    return keyed::decode<RecordVitalDataModel>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }

  friend bool operator==(const RecordVitalDataModel&, const RecordVitalDataModel&) = default;
};

static_assert(VitalSelectedUserId<RecordVitalDataModel>);

}  // namespace vantaline
