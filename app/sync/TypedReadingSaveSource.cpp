// The blood-pressure entry screen's save tells the reminders that a reading was entered, whatever
// the write's outcome.
#include "base/ReminderNotificationModel.h"
#include "medication/ReminderViewModel.h"
#include "vitals/bloodpressure/dashboard/TypedReadingSave.h"

namespace vantaline {

namespace typedreadingsavesource {
const bool installed = [] {
  setTypedReadingSaveFinish(
      [] { ReminderViewModel::postReminderSyncActionCancel(ReminderType::measure, true); });
  return true;
}();
}  // namespace typedreadingsavesource

}  // namespace vantaline
