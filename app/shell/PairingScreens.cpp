// The base screen's pairing screens, the shell's PairingFlow: opening the remote patient monitoring
// programme's device list.
#include <algorithm>

#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/ScreenFlows.h"

namespace vantaline {
namespace pairingflow {

void showHalvernDevicesList(BaseViewController& screen,
                            PairingFromView viewType,
                            PairingViewType pairingType,
                            int deviceIndex) {
  auto list =
      platform::ui::Storyboard::named("Pairing")->instantiate<HalvernDevicesListViewController>(
          "HalvernDevicesListViewController");
  if (!list)
    return;
  list->viewType =
      pairingType == PairingViewType::halvernEdit ? PairingFromView::Profile : viewType;
  list->pairingType = pairingType;
  list->rpmDeviceIndexToPair = deviceIndex;
  auto* navigation = screen.navigationController();
  if (!navigation)
    return;
  const auto& stack = navigation->viewControllers();
  const bool listOnStack = std::any_of(stack.begin(), stack.end(), [](const auto& screen) {
    return std::dynamic_pointer_cast<HalvernDevicesListViewController>(screen) != nullptr;
  });
  if (!listOnStack && pairingType == PairingViewType::halvernEdit && deviceIndex == 0) {
    auto wrapper = BaseNavigationController::make(list);
    wrapper->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    navigation->present(wrapper, true);
    return;
  }
  navigation->pushViewController(list, true);
}

class PairingScreens final : public PairingFlow {
 public:
  void showHalvernDevicesList(BaseViewController& screen,
                              PairingFromView viewType,
                              PairingViewType pairingType,
                              int deviceIndex) override {
    pairingflow::showHalvernDevicesList(screen, viewType, pairingType, deviceIndex);
  }
};

const bool pairingInstalled = [] {
  screenFlows().pairing = std::make_shared<PairingScreens>();
  return true;
}();

}  // namespace pairingflow

}  // namespace vantaline
