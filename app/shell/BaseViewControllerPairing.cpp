// BaseViewController: opening the remote patient monitoring programme's device list.
#include <algorithm>

#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"

namespace vantaline {

void BaseViewController::showHalvernDevicesList(PairingFromView viewType,
                                                PairingViewType pairingType,
                                                int deviceIndex) {
  auto list =
      platform::ui::Storyboard::named("Pairing")->instantiate<HalvernDevicesListViewController>(
          "HalvernDevicesListViewController");
  if (!list)
    return;
  // An edit counts as coming from the profile whatever viewType the caller passed; for the other
  // pairing types the caller's value stands.
  list->viewType =
      pairingType == PairingViewType::halvernEdit ? PairingFromView::Profile : viewType;
  list->pairingType = pairingType;
  list->rpmDeviceIndexToPair = deviceIndex;
  auto* navigation = navigationController();
  if (!navigation)
    return;
  const auto& stack = navigation->viewControllers();
  const bool listOnStack = std::any_of(stack.begin(), stack.end(), [](const auto& screen) {
    return std::dynamic_pointer_cast<HalvernDevicesListViewController>(screen) != nullptr;
  });
  // The list is presented full screen in its own navigation controller only when three things
  // hold: no device list is on the stack yet, the type is halvernEdit and the index is 0.
  // Otherwise it is pushed. An edit with index 1 is therefore pushed, and so is index 0 when a
  // list is already on the stack.
  if (!listOnStack && pairingType == PairingViewType::halvernEdit && deviceIndex == 0) {
    auto wrapper = BaseNavigationController::make(list);
    wrapper->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    navigation->present(wrapper, true);
    return;
  }
  navigation->pushViewController(list, true);
}

}  // namespace vantaline
