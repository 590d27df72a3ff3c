// The microphone steps the thermometer screens share: the record permission checked (and asked
// for once, the answer handed to the main queue) and the pop-up that offers the Settings page.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vantaline {

class CustomAlertViewActionDelegate;

struct MicrophoneOutcomes {
  std::function<void()> authorised;
  // The user refused at the system's request.
  std::function<void()> refusedAtRequest;
  // Refused earlier: the Settings page is the only way.
  std::function<void()> denied;
};

// By the record permission: undetermined asks (answers on the main queue), denied and
// authorised answer at once, restricted does nothing.
void checkMicrophone(MicrophoneOutcomes outcomes);

// "thermometer_audio_permission_settings_navigation_alert_message" with the app name filled.
std::string microphoneSettingsMessage();

// The permission pop-up: title "permission_needed_label", the settings message, the positive
// button of that title and "def_cancel", tagged `tag`.
void showMicrophonePermissionAlert(std::shared_ptr<CustomAlertViewActionDelegate> delegate,
                                   const std::string& positiveTitle,
                                   bool shouldAutorotate,
                                   int tag = 0);

}  // namespace vantaline
