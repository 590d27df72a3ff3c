// BloodPressureAHDBRepository: the blood-pressure readings imported from the health store as
// historic data that changed since their last upload and are eligible for it, up to the tomorrow
// bound.
#pragma once

#include "vitals/bloodpressure/BloodPressureUploadRepositories.h"

namespace vantaline {

using BloodPressureAHDBRepository =
    BoundedSelectionRepository<BloodPressure, bpupload::HealthAppHistoricSelection>;

}  // namespace vantaline
