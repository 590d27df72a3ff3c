// BloodPressureAHNCDBRepository: the blood-pressure readings not yet written to the health store,
// without an error code, not historic, measured no later than tomorrowTime.
#pragma once

#include "vitals/bloodpressure/BloodPressureUploadRepositories.h"

namespace vantaline {

using BloodPressureAHNCDBRepository =
    BoundedSelectionRepository<BloodPressure, bpupload::HealthAppPendingSelection>;

}  // namespace vantaline
