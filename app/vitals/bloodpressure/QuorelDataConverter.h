// QuorelDataConverter: turns incoming blood-pressure data (monitor readings, or reading objects
// of the cloud or the health store) into the readings to store, newest first, with the single
// measurements of each Quorel series folded into one averaged reading.
#pragma once

#include <optional>
#include <vector>

#include "data/BloodPressureVitalDataModel.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class QuorelDataConverter {
 public:
  virtual ~QuorelDataConverter() = default;
  virtual std::vector<BloodPressure> makeReadings(
      const std::vector<BloodPressureVitalDataModel>& vitalData,
      const platform::Array& records,
      const std::optional<platform::Dictionary>& deviceInfo,
      bool fromRecords) = 0;
};

}  // namespace vantaline
