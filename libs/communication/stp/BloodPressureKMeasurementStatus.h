// BloodPressureKMeasurementStatus: the measurement status of the first packet of a reading of the
// maker's blood-pressure service. The field has the layout of the standard measurement status, so
// the fields and their reading are BloodPressureMeasurementStatus's.
#pragma once

#include "stp/BloodPressureMeasurementStatus.h"

namespace velmo {

struct BloodPressureKMeasurementStatus : BloodPressureMeasurementStatus {
  using BloodPressureMeasurementStatus::BloodPressureMeasurementStatus;
};

}  // namespace velmo
