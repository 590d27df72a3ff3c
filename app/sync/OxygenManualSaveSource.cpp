// The blood-oxygen entry screen stores through the vital-data manager; a write that fails tells
// the reminders that nothing new was saved.
#include "medication/ReminderViewModel.h"
#include "sync/VitalDataManager.h"
#include "vitals/oxygen/OxygenManualSave.h"

namespace vantaline {

namespace oxygenmanualsavesource {
const bool installed = [] {
  setManualOxygenSave([](const BloodOxygen& reading, std::function<void(bool)> completion) {
    VitalDataManager::shared().saveManualReading(
        reading, [completion = std::move(completion)](bool stored) {
          if (!stored)
            ReminderViewModel::postReminderSyncActionCancel(ReminderType::oxygen, false);
          if (completion)
            completion(stored);
        });
  });
  return true;
}();
}  // namespace oxygenmanualsavesource

}  // namespace vantaline
