#include "devices/mydevices/DeviceRepairViewModel.h"

#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace vantaline {

void DeviceRepairViewModel::showSyncFailure(
    const std::shared_ptr<PairDeviceModel>&,
    CustomAlertView& alert,
    const platform::graphics::AttributedString& attributedMessage,
    const std::string&,
    const std::string& title) {
  alert.configure(attributedMessage, localized("def_try_again"), localized("def_cancel"),
                  CustomAlertButtons::positiveAndDestructive, title, std::nullopt);
  alert.setTag(retryAlertTag);
}

}  // namespace vantaline
