// ActivityVitalDataModel: one day's activity record of a watch-type monitor as a device transfer
// delivers it: the record's frame and the day's measures under their data-type codes. Keys are
// read and written in code order ("0201" ... "0254"), which is not the field order.
// measureData(item, sumDividedData) prepares one measure for its sample record as an
// ActivityVitalMeasureData: the day's value, its start and sequence number, and the measure's
// divided data scaled by the measure's exponent (ActivityVitalDividedData).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataMeasurement.h"
#include "data/VitalSelectedUserId.h"

namespace vantaline {

// One divided-data entry of an activity measure.
struct ActivityVitalDividedData {
  std::optional<double> measurement;  // the representative value scaled by the exponent
  std::optional<int64_t> startDate;   // whole seconds since 1970
  std::optional<int64_t> periodTime;  // whole minutes
  std::optional<std::vector<std::vector<int64_t>>> detailList;  // [offset, length, measurement]

  // "measurement", "startDate", "periodTime", "detailList", each only when present.
  platform::Dictionary dictionary() const;
  friend bool operator==(const ActivityVitalDividedData&,
                         const ActivityVitalDividedData&) = default;
};

// One activity measure prepared for its sample record.
struct ActivityVitalMeasureData {
  std::optional<std::vector<ActivityVitalDividedData>> dividedData;
  std::optional<int64_t> startDate;  // whole seconds since 1970
  std::optional<int64_t> sequenceNo;
  std::optional<double> measurement;

  // "startDate", "sequenceNo", "measurement", each only when present, then "dividedData" (the
  // entries' maps, an empty list for none) only when dividedData is present.
  platform::Dictionary dictionary() const;
  friend bool operator==(const ActivityVitalMeasureData&,
                         const ActivityVitalMeasureData&) = default;
};

struct ActivityVitalDataModel {
  std::optional<int64_t> userId;
  std::optional<int64_t> sequenceNo;
  std::optional<std::string> startDate;
  std::optional<std::string> endDate;
  std::optional<DataMeasurement> pedometerTimeDifference;
  std::optional<DataMeasurement> targetNumberSteps;
  std::optional<DataMeasurement> targetStepsAchievementRate;
  std::optional<DataMeasurement> normalStepsPerDay;
  std::optional<DataMeasurement> joggingStepsPerDay;
  std::optional<DataMeasurement> fastStepsPerDay;
  std::optional<DataMeasurement> stepsPerDay;
  std::optional<DataMeasurement> aerobicStepsPerDay;
  std::optional<DataMeasurement> distancePerDay;
  std::optional<DataMeasurement> walkingCaloriesPerDay;

  template <class Self, class Visit>
  static void codingFields(Self& self, Visit&& visit) {
    visit("userId", self.userId);
    visit("startDate", self.startDate);
    visit("endDate", self.endDate);
    visit("sequenceNo", self.sequenceNo);
    visit("0201", self.stepsPerDay);
    visit("0202", self.aerobicStepsPerDay);
    visit("0207", self.normalStepsPerDay);
    visit("0208", self.joggingStepsPerDay);
    visit("0209", self.fastStepsPerDay);
    visit("0221", self.walkingCaloriesPerDay);
    visit("0240", self.distancePerDay);
    visit("0250", self.targetStepsAchievementRate);
    visit("0253", self.targetNumberSteps);
    visit("0254", self.pedometerTimeDifference);
  }

  static platform::Result<ActivityVitalDataModel> decode(const platform::Value& value) {
    return keyed::decode<ActivityVitalDataModel>(value);
  }
  platform::Dictionary encode() const { return keyed::encode(*this); }
  static const std::vector<std::string>& codingKeys();
  static bool isCodingKey(std::string_view text);

  // Seconds since 1970 of startDate read as local "yyyyMMddHHmmss"; 0 when absent or unreadable.
  double startDateInterval() const;

  // The day's value of one measure (unscaled when its unit or exponent is 0) and its divided
  // entries scaled by the exponent; with sumDividedData the day's value is the sum of the kept
  // entries instead. Entries without a representative value are skipped, and so are entries
  // whose start or period lies beyond the 64-bit range.
  ActivityVitalMeasureData measureData(const std::optional<DataMeasurement>& item,
                                       bool sumDividedData) const;

  friend bool operator==(const ActivityVitalDataModel&, const ActivityVitalDataModel&) = default;
};

static_assert(VitalSelectedUserId<ActivityVitalDataModel>);

}  // namespace vantaline
