/*
 * Builds the ECG history screen's services with one callback, which shows the device pop-up for a
 * blood pressure reading.
 */
#include "devices/registry/DeviceModelAlertView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "shell/AppHistoryEKGServices.h"

namespace vantaline {

HistoryEKGScreenServices historyEKGScreenServices() {
  HistoryEKGScreenServices services;
  services.showDeviceModel = [](const BloodPressure& reading, std::function<void()> dismissed) {
    auto alert = DeviceModelAlertView::create();
    alert->configure(reading.deviceLocalName(), reading.userNumberInDevice(),
                     DeviceReadingKind::none, platform::ui::imageNamed("BpDeviceModel"), "bp");
    // Set before the pop-up is shown, so the caller's action is in place for the first tap on the
    // dismiss button.
    alert->dismissButtonAction = std::move(dismissed);
    platform::ui::MessagePresenter::shared().show(alert, alert->config);
  };
  return services;
}

}  // namespace vantaline
