// The dashboard's pop-ups, in the order they are offered.
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/testing/Reset.h"
#include "reports/DailyReportPopup.h"
#include "rewards/UpsellPopup.h"
#include "screen/PopupManager.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

namespace vantaline {

namespace popups {

std::vector<std::shared_ptr<PopupShowable>> offeredPopups() {
  auto hasRegisteredDevice = [] {
    auto devices = ConnectedDeviceManager::shared().devicesForTransfer(-1);
    return devices && !devices->empty();
  };
  return {std::make_shared<DailyReportPopup>(), std::make_shared<UpsellPopup>(hasRegisteredDevice),
          std::make_shared<IntroHeartEduPopup>()};
}

}  // namespace popups

PopupManager& PopupManager::shared() {
  static PopupManager* instance = [] {
    auto* made = new PopupManager(popups::offeredPopups());
    // A shown introduction empties the list for the rest of the run; a reset offers it again.
    platform::testing::registerReset("vantaline.PopupManager",
                                     [made] { made->showablePopups = popups::offeredPopups(); });
    return made;
  }();
  return *instance;
}

}  // namespace vantaline
