// The ECG settings opened from the dashboard when a recording screen asks for them
// ("ekgSettingsChanged"): presented full screen, with Cancel in place of the back button.

#include "dashboard/DashboardViewController.h"
#include "ecg/settings/EKGSettingViewController.h"
#include "platform/ui/Storyboard.h"

namespace vantaline {

void DashboardViewController::showEKGSettings() {
  auto storyboard = platform::ui::Storyboard::named("EKGRecording");
  auto settings = storyboard
                      ? std::dynamic_pointer_cast<EKGSettingViewController>(
                            storyboard->instantiateViewController("EKGSettingViewController"))
                      : nullptr;
  if (!settings)
    return;
  settings->isViewPresented = true;
  presentEKGScreen(settings, platform::ui::ModalPresentationStyle::fullScreen, nullptr);
}

}  // namespace vantaline
