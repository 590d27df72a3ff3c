// BloodPressureDBRepository: the blood-pressure readings of read-all transfers (historic data)
// that wait for upload; otherwise as BloodPressureNHDBRepository. The sync-time modifier also asks
// its database whether a reading is stored already.
#pragma once

#include "vitals/bloodpressure/BloodPressureUploadRepositories.h"

namespace vantaline {

using BloodPressureDBRepository =
    BoundedSelectionRepository<BloodPressure, bpupload::UploadSelection<true>>;

}  // namespace vantaline
