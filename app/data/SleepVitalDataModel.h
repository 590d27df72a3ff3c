// SleepVitalDataModel: one sleep record of a watch-type monitor as a device transfer delivers it:
// the record's frame ("userId", "startDate", "endDate", "sequenceNo") and the sleep items under
// their data-type codes "0401" to "040b". The in-bed, onset and wake times are items whose
// measurement holds the digits of a local "yyyyMMddHHmmss" date; the body-motion level carries
// its per-period detail rows as divided data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataMeasurement.h"
#include "data/VitalSelectedUserId.h"

namespace vantaline {

struct SleepVitalDataModel {
  std::optional<int64_t> userId;
  std::optional<std::string> startDate;
  std::optional<std::string> endDate;
  std::optional<int64_t> sequenceNo;
  std::optional<DataMeasurement> timeInBed;
  std::optional<DataMeasurement> onsetTime;
  std::optional<DataMeasurement> wakeTime;
  std::optional<DataMeasurement> totalSleepTime;
  std::optional<DataMeasurement> efficiency;
  std::optional<DataMeasurement> arousalDuringSleepTime;
  std::optional<DataMeasurement> bodyMotionLevel;
  std::optional<DataMeasurement> wakeupMode;
  std::optional<DataMeasurement> targetSleepAchievementRate;
  std::optional<DataMeasurement> targetSleepTime;
  std::optional<DataMeasurement> timeDifference;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("userId", self.userId);
    visit("startDate", self.startDate);
    visit("endDate", self.endDate);
    visit("sequenceNo", self.sequenceNo);
    visit("0401", self.timeInBed);
    visit("0402", self.onsetTime);
    visit("0403", self.wakeTime);
    visit("0404", self.totalSleepTime);
    visit("0405", self.efficiency);
    visit("0406", self.arousalDuringSleepTime);
    visit("0407", self.bodyMotionLevel);
    visit("0408", self.wakeupMode);
    visit("0409", self.targetSleepAchievementRate);
    visit("040a", self.targetSleepTime);
    visit("040b", self.timeDifference);
  }

  static platform::Result<SleepVitalDataModel> decode(const platform::Value& value) {
    return keyed::decode<SleepVitalDataModel>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }
  static const std::vector<std::string>& codingKeys();
  static bool isCodingKey(std::string_view text);

  // Seconds since 1970 of startDate / endDate read as local "yyyyMMddHHmmss"; 0 when absent or
  // unreadable.
  double startDateInterval() const;
  double endDateInterval() const;
  // Date readings of the in-bed, onset and wake items (the exponent is not used); 0 for none.
  int64_t timeInBedInterval() const { return DataMeasurement::dateValue(timeInBed); }
  int64_t onsetTimeInterval() const { return DataMeasurement::dateValue(onsetTime); }
  int64_t wakeTimeInterval() const { return DataMeasurement::dateValue(wakeTime); }
  // The detail rows of the first divided-data entry of the body-motion level, without the rows
  // after the record's end and with the run that starts at offset 0 moved to the front; absent
  // when the item, its divided data or any entry is missing.
  std::optional<std::vector<std::vector<int64_t>>> bodyMotionDetailList() const;

  friend bool operator==(const SleepVitalDataModel&, const SleepVitalDataModel&) = default;
};

static_assert(VitalSelectedUserId<SleepVitalDataModel>);

// Detail rows of a divided-data entry, when its "detailList" is a list of integer lists.
std::optional<std::vector<std::vector<int64_t>>> detailRows(const platform::Value& detailList);

}  // namespace vantaline
