// What the blood-pressure dashboard's screens ask of the layers above them: the entry screen's
// save tells the reminders that a reading was entered, whatever the write's outcome; a saved pair
// of morning and evening windows uploads the profile.
#include "base/ReminderNotificationModel.h"
#include "medication/ReminderViewModel.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/SynchronizationOperation.h"
#include "vitals/bloodpressure/dashboard/MorningEveningViewModel.h"
#include "vitals/bloodpressure/dashboard/TypedReadingSave.h"

namespace vantaline {

namespace bloodpressuredashboardsources {
const bool installed = [] {
  setTypedReadingSaveFinish(
      [] { ReminderViewModel::postReminderSyncActionCancel(ReminderType::measure, true); });
  MorningEveningViewModel::setProfileUpload(
      [](std::function<void(std::optional<std::string>)> answered) {
        ProfileOperation::uploadProfile(
            nullptr, ProfileOperation::consentFlag(),
            [answered = std::move(answered)](const platform::Dictionary& response) {
              const platform::Value success = response["success"];
              answered(success.isBool() && success.boolValue() ? std::nullopt
                                                               : localizedErrorMessage(response));
            });
      });
  return true;
}();
}  // namespace bloodpressuredashboardsources

}  // namespace vantaline
