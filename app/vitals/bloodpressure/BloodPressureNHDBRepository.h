// BloodPressureNHDBRepository: the blood-pressure readings that wait for upload and are not
// historic data: changed since their last upload, not kept out of uploads (syncTimestamp -1), not
// dated after the tomorrow bound, not marked historic by the health-store paths.
#pragma once

#include "vitals/bloodpressure/BloodPressureUploadRepositories.h"

namespace vantaline {

using BloodPressureNHDBRepository =
    BoundedSelectionRepository<BloodPressure, bpupload::UploadSelection<false>>;

}  // namespace vantaline
