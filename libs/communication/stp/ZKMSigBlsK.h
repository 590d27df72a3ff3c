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
#include "stp/ZKMSigBase.h"

namespace velmo {

class ZKMBlsKMeasurementListener {
 public:
  virtual ~ZKMBlsKMeasurementListener() = default;
  // A part that did not parse is nullptr.
  virtual void onGet(const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
                     const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& measurement1,
                     const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& measurement2,
                     const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& measurement3) = 0;
  virtual void onFinish(bool result) = 0;
};

class ZKMSigBlsK : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_READING_FEATURE = 1;
  static constexpr uint64_t STATE_WAITING_PART1 = 2;
  static constexpr uint64_t STATE_WAITING_PART2 = 3;
  static constexpr uint64_t STATE_WAITING_PART3 = 4;

  // create() also switches the measurement subscription off.
  static std::shared_ptr<ZKMSigBlsK> create(std::shared_ptr<ZKMBleGattInterface> gattInterface);

  bool getMeasurement(std::shared_ptr<ZKMBlsKMeasurementListener> listener);
  bool requestFeature();
  bool enableMeasurement(bool enable);
  // True while a feature read is outstanding or a reading is half received.
  bool isGettingMeasurement();

  void onFeature(const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature, bool isSuccess);
  // Takes the raw value: which parser applies depends on the state.
  void onMeasurement(const std::optional<platform::Data>& value, bool isSuccess);
  void callOnMeasurement(const std::shared_ptr<BloodPressureKFeatureAnalyzer>& feature,
                         const std::shared_ptr<BloodPressureKMeasurement1Analyzer>& measurement1,
                         const std::shared_ptr<BloodPressureKMeasurement2Analyzer>& measurement2,
                         const std::shared_ptr<BloodPressureKMeasurement3Analyzer>& measurement3);
  void callOnFinish(bool result);

  uint64_t mProcessState();
  std::shared_ptr<BloodPressureKFeatureAnalyzer> mFeature();
  std::shared_ptr<ZKMBlsKMeasurementListener> mMeasurementListener();

  std::string description() const override { return "ZKMSigBlsK"; }

  explicit ZKMSigBlsK(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  std::shared_ptr<ZKMBlsKMeasurementListener> mMeasurementListener_;
  std::shared_ptr<BloodPressureKFeatureAnalyzer> mFeature_;
  std::shared_ptr<BloodPressureKMeasurement1Analyzer> mMeasurement1_;
  std::shared_ptr<BloodPressureKMeasurement2Analyzer> mMeasurement2_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo
