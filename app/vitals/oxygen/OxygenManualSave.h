// How a manual blood-oxygen reading is stored: the vital-data manager's manual save (the write,
// then the reminders told), installed by the synchronisation as the library loads. Without it the
// record layer's plain save answers.
#pragma once

#include <functional>

#include "data/BloodOxygen.h"

namespace vantaline {

using ManualOxygenSave = std::function<void(const BloodOxygen&, std::function<void(bool)>)>;

// Stores the reading; the completion gets on the main queue whether the write committed.
void saveManualOxygenReading(const BloodOxygen& reading, std::function<void(bool)> completion);
void setManualOxygenSave(ManualOxygenSave save);

}  // namespace vantaline
