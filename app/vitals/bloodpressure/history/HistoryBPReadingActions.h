// What both blood-pressure history screens do alike for a reading: read the reading a
// notification carries under "selectedItem", and ask to confirm its deletion.
#pragma once

#include <memory>
#include <optional>

#include "vitals/bloodpressure/BloodPressure.h"

namespace platform {
class Notification;
}

namespace vantaline {

class CustomAlertViewActionDelegate;

// The reading under "selectedItem" (a BloodPressureItem); none otherwise.
std::optional<BloodPressure> selectedBloodPressure(const platform::Notification& notification);
// The "delete_reading_alert_message" confirmation ("def_yes", "def_no"), rotating as the screen
// allows, answered to the delegate.
void showDeleteReadingConfirmation(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                                   bool shouldAutorotate);

}  // namespace vantaline
