// BloodOxygenDBRepository: the blood-oxygen readings that wait for upload: changed after the last
// synchronisation, not uploaded since (or never), measured no later than tomorrowTime.
#pragma once

#include "data/BloodOxygen.h"
#include "data/MeasuredRecordsRepository.h"

namespace vantaline {

using BloodOxygenDBRepository = MeasuredRecordsRepository<BloodOxygen>;

}  // namespace vantaline
