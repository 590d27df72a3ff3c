// ActivityAHDBRepository: the activity days read from the health store that changed after the
// last sync and were not synchronised since.
#pragma once

#include "data/DBRepository.h"
#include "health/AppleHealthActivity.h"

namespace vantaline {

using ActivityAHDBRepository = PendingRecordsRepository<AppleHealthActivity>;

}  // namespace vantaline
