/*
 * Turns the microphone's record permission into one of the caller's callbacks and builds the alert
 * that leads to Settings. checkMicrophone does not show that alert itself; doing so is left to the
 * callbacks' owner.
 */
#include "vitals/temperature/ThermometerMicrophone.h"

#include "platform/audio/AudioSession.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace vantaline {

void checkMicrophone(MicrophoneOutcomes outcomes) {
  using platform::audio::RecordPermission;
  auto& session = platform::audio::AudioSession::sharedInstance();
  switch (session.recordPermission()) {
    case RecordPermission::undetermined:
      // The callbacks are captured by copy because checkMicrophone returns before the user
      // answers. The hop to the main queue lets them touch the interface whichever thread delivers
      // the answer.
      session.requestRecordPermission([outcomes](bool granted) {
        platform::DispatchQueue::main()->async([outcomes, granted] {
          const auto& next = granted ? outcomes.authorised : outcomes.refusedAtRequest;
          // Callbacks are optional, and calling an empty std::function would throw.
          if (next)
            next();
        });
      });
      return;
    case RecordPermission::denied:
      if (outcomes.denied)
        outcomes.denied();
      return;
    case RecordPermission::granted:
      if (outcomes.authorised)
        outcomes.authorised();
      return;
    // No callback runs here, so a caller must not wait for one to end a busy state.
    case RecordPermission::restricted:
      return;
  }
}

std::string microphoneSettingsMessage() {
  return replacingAppNamePlaceholder(
      localized("thermometer_audio_permission_settings_navigation_alert_message"));
}

void showMicrophonePermissionAlert(std::shared_ptr<CustomAlertViewActionDelegate> delegate,
                                   const std::string& positiveTitle,
                                   bool shouldAutorotate,
                                   int tag) {
  auto alert = CustomAlertView::create();
  alert->configure(microphoneSettingsMessage(), positiveTitle, localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive, std::nullopt, std::nullopt,
                   localized("permission_needed_label"));
  // Tag, delegate and rotation are set before show, so the alert is complete when it is presented.
  alert->setTag(tag);
  alert->delegate = std::move(delegate);
  alert->popupConfig.shouldAutorotate = shouldAutorotate;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace vantaline
