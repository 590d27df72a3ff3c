// How a reading typed on the manual-entry screen is stored. The write runs on the transfer
// writer's queue under the blood-pressure sync-time rule (a non-cloud user's new reading gets
// syncTimestamp -1). A typed reading never replaces one a monitor or another source stored at the
// same millisecond: it moves to the next millisecond that holds no reading. A typed reading of the
// same millisecond is replaced, as before. The completion runs on the main queue with whether the
// write committed, after the installed finishing step (the reminders told that a reading was
// entered), which runs whatever the outcome. Without an installed step nothing more happens.
#pragma once

#include <functional>

#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

void saveTypedReading(const BloodPressure& reading, std::function<void(bool stored)> completion);
// The step run after every typed save, before its completion; installed as the library loads.
void setTypedReadingSaveFinish(std::function<void()> finish);

}  // namespace vantaline
