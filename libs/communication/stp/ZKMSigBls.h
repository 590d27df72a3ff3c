// ZKMSigBls: the driver of the Blood Pressure service. A read fetches the Blood Pressure Feature,
// then subscribes to Blood Pressure Measurement indications and hands every reading to the
// listener together with the feature value. The driver never ends a read with success itself:
// readings keep coming while the link lasts. Any failure ends the read with onFinish(false).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureMeasurementAnalyzer.h"
#include "stp/ZKMSigBlsBase.h"

namespace velmo {

// onGet(feature, measurement).
class ZKMBlsMeasurementListener
    : public ZKMBlsListener<BloodPressureFeatureAnalyzer, BloodPressureMeasurementAnalyzer> {};

class ZKMSigBls
    : public ZKMSigBlsBase<ZKMSigBls, BloodPressureFeatureAnalyzer, ZKMBlsMeasurementListener> {
 public:
  static constexpr uint64_t STATE_RECEIVING_MEASUREMENTS = STATE_AFTER_FEATURE;

  void onMeasurement(const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement,
                     bool isSuccess);
  void callOnMeasurement(const std::shared_ptr<BloodPressureFeatureAnalyzer>& feature,
                         const std::shared_ptr<BloodPressureMeasurementAnalyzer>& measurement);

  explicit ZKMSigBls(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  friend ZKMSigBlsBase;
  void onMeasurementValue(const std::optional<platform::Data>& value, bool isSuccess);
};

}  // namespace velmo
