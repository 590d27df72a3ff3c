// PPWDBRepository: the stored pulse-wave series up to the tomorrow bound ("date <= T"), uploaded
// before or not (a series is deleted once its upload succeeded).
#pragma once

#include "vitals/bloodpressure/BloodPressureUploadRepositories.h"

namespace vantaline {

using PPWDBRepository = BoundedSelectionRepository<PPWData, bpupload::SeriesSelection>;

}  // namespace vantaline
