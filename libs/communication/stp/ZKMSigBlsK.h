// ZKMSigBlsK: the driver of the maker's blood-pressure service, whose readings come as three
// consecutive values of one characteristic. A read fetches the feature value, subscribes to the
// measurement characteristic and hands one reading (feature plus the three parsed parts) to the
// listener; the order of arrival alone decides which part a value is. Further values after the
// third part are dropped. Any failure ends the read with onFinish(false).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "stp/BloodPressureKFeatureAnalyzer.h"
#include "stp/BloodPressureKMeasurement1Analyzer.h"
#include "stp/BloodPressureKMeasurement2Analyzer.h"
#include "stp/BloodPressureKMeasurement3Analyzer.h"
#include "stp/ZKMSigBlsBase.h"

namespace velmo {

// onGet(feature, measurement1, measurement2, measurement3); a part that did not parse is nullptr.
class ZKMBlsKMeasurementListener : public ZKMBlsListener<BloodPressureKFeatureAnalyzer,
                                                         BloodPressureKMeasurement1Analyzer,
                                                         BloodPressureKMeasurement2Analyzer,
                                                         BloodPressureKMeasurement3Analyzer> {};

class ZKMSigBlsK
    : public ZKMSigBlsBase<ZKMSigBlsK, BloodPressureKFeatureAnalyzer, ZKMBlsKMeasurementListener> {
 public:
  static constexpr uint64_t STATE_WAITING_PART1 = STATE_AFTER_FEATURE;
  static constexpr uint64_t STATE_WAITING_PART2 = 3;
  static constexpr uint64_t STATE_WAITING_PART3 = 4;

  // True while a feature read is outstanding or a reading is half received.
  bool isGettingMeasurement();

  // Takes the raw value: which parser applies depends on the state.
  void onMeasurement(const std::optional<platform::Data>& value, bool isSuccess);
  void callOnMeasurement(const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
                         const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& measurement1,
                         const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& measurement2,
                         const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& measurement3);

  explicit ZKMSigBlsK(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  friend ZKMSigBlsBase;
  void onMeasurementValue(const std::optional<platform::Data>& value, bool isSuccess) {
    onMeasurement(value, isSuccess);
  }

  std::shared_ptr<BloodPressureKMeasurement1Analyzer> mMeasurement1_;
  std::shared_ptr<BloodPressureKMeasurement2Analyzer> mMeasurement2_;
};

}  // namespace velmo
