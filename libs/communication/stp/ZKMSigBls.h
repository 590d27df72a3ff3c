// ZKMSigBls: the driver of the Blood Pressure service. A read fetches the Blood Pressure Feature,
// then subscribes to Blood Pressure Measurement indications and hands every reading to the
// listener together with the feature value. The driver never ends a read with success itself:
// readings keep coming while the link lasts. Any failure ends the read with onFinish(false).
#pragma once

#include <cstdint>
#include <memory>

#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureMeasurementAnalyzer.h"
#include "stp/ZKMSigBase.h"

namespace velmo {

class ZKMBlsMeasurementListener {
 public:
  virtual ~ZKMBlsMeasurementListener() = default;
  virtual void onGet(const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
                     const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement) = 0;
  virtual void onFinish(bool result) = 0;
};

class ZKMSigBls : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_READING_FEATURE = 1;
  static constexpr uint64_t STATE_RECEIVING_MEASUREMENTS = 2;

  // create() also switches the measurement indications off.
  static std::shared_ptr<ZKMSigBls> create(std::shared_ptr<ZKMBleGattInterface> gattInterface);

  // False when busy or when the feature read could not be sent.
  bool getMeasurement(std::shared_ptr<ZKMBlsMeasurementListener> listener);
  bool requestFeature();
  bool enableMeasurement(bool enable);

  void onFeature(const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature, bool isSuccess);
  void onMeasurement(const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement,
                     bool isSuccess);
  void callOnMeasurement(const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
                         const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement);
  void callOnFinish(bool result);

  uint64_t mProcessState();
  std::shared_ptr<BloodPressureFeatureAnalyzer> mFeature();
  std::shared_ptr<ZKMBlsMeasurementListener> mMeasurementListener();

  std::string description() const override { return "ZKMSigBls"; }

  explicit ZKMSigBls(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  std::shared_ptr<ZKMBlsMeasurementListener> mMeasurementListener_;
  std::shared_ptr<BloodPressureFeatureAnalyzer> mFeature_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo
