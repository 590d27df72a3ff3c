// ActivityDBRepository: the activity days changed after the last sync and not synchronised since.
#pragma once

#include "data/DBRepository.h"
#include "vitals/activity/Activity.h"

namespace vantaline {

using ActivityDBRepository = PendingRecordsRepository<Activity>;

}  // namespace vantaline
