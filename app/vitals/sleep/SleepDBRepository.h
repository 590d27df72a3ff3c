// SleepDBRepository: the sleep records changed after the last sync and not synchronised since.
#pragma once

#include "data/DBRepository.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

using SleepDBRepository = PendingRecordsRepository<Sleep>;

}  // namespace vantaline
