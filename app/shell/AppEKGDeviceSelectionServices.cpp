/*
 * Installs the callback that turns a device model's identifier into a ready pairing introduction
 * screen. The callback looks the model up in the registry's configuration list at the time of the
 * call, so it follows the list as it then is.
 */
#include "shell/AppEKGDeviceSelectionServices.h"

#include "devices/pairing/PairingIntroViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "ecg/dashboard/EKGDeviceSelectionServices.h"
#include "platform/ui/Storyboard.h"

namespace vantaline {

void installEKGDeviceSelectionServices() {
  EKGDeviceSelectionServices services;
  services.pairingIntroduction =
      [](const std::string& identifier) -> std::shared_ptr<platform::ui::ViewController> {
    std::shared_ptr<PairDeviceModel> found;
    for (const auto& model : ConnectedDeviceManager::shared().deviceConfigList())
      if (model && model->identifier == identifier) {
        found = model;
        break;
      }
    // An unknown identifier gives a null screen, as does a storyboard that cannot supply the
    // controller, so callers must check the result.
    if (!found)
      return nullptr;
    auto intro =
        platform::ui::Storyboard::named("Pairing")->instantiate<PairingIntroViewController>(
            "PairingIntroViewController");
    if (!intro)
      return nullptr;
    intro->selectedDeviceModel = found;
    intro->viewType = PairingViewType::ekgAdd;
    return intro;
  };
  EKGDeviceSelectionServices::install(std::move(services));
}

}  // namespace vantaline
