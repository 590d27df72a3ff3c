// What both blood-pressure history screens do alike for a reading: ask to confirm its deletion.
#pragma once

#include <memory>

namespace vantaline {

class CustomAlertViewActionDelegate;

// The "delete_reading_alert_message" confirmation ("def_yes", "def_no"), rotating as the screen
// allows, answered to the delegate; the tag tells it apart from the delegate's other pop-ups.
void showDeleteReadingConfirmation(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                                   bool shouldAutorotate,
                                   int tag = 0);

}  // namespace vantaline
