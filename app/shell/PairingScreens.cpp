// The base screen's pairing screens, the shell's PairingFlow: opening the remote patient monitoring
// programme's device list. Also the pairing screens' answers from the account layer: the
// personal details and the pulse-wave consent text and state.
#include <algorithm>

#include "account/PPWConsentViewModel.h"
#include "account/PersonalDetailsViewModel.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/telehealth/HalvernDevicesListViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/ScreenFlows.h"

namespace vantaline {
namespace pairingflow {

// Creates the device list, hands it the pairing parameters, and then either presents it full
// screen or pushes it. Nothing is shown when the storyboard yields no such screen or the calling
// screen has no navigation controller.
void showHalvernDevicesList(BaseViewController& screen,
                            PairingFromView viewType,
                            PairingViewType pairingType,
                            int deviceIndex) {
  auto list =
      platform::ui::Storyboard::named("Pairing")->instantiate<HalvernDevicesListViewController>(
          "HalvernDevicesListViewController");
  if (!list)
    return;
  // Editing counts as coming from the profile, whatever origin the caller passed.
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
  // Only editing at index 0 with no device list on the stack opens a separate full-screen flow.
  // Editing at index 1, or with a list already on the stack, is pushed like the other pairing
  // types.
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
    // The qualified name selects the free function; without it this method would call itself
    // without end.
    pairingflow::showHalvernDevicesList(screen, viewType, pairingType, deviceIndex);
  }
};

// The account layer's personal details, as the pairing screens ask for them.
class AccountPersonalDetails final : public PairingPersonalDetails {
 public:
  void populate(const std::optional<UserProfile>& profile) override { model_.populate(profile); }
  bool hasRequiredDetails(const PairDeviceModel& model) override {
    return model_.hasRequiredDetails(model);
  }

 private:
  // populate and hasRequiredDetails share this model, so the answer reflects the profile given
  // last. Each adapter from the factory has its own.
  PersonalDetailsViewModel model_;
};

// Hands the consent text to the pairing screen's callback; it lives until the text arrived.
class ConsentTextRelay final : public PPWConsentTextReceiver {
 public:
  ConsentTextRelay(std::function<void(std::optional<std::string>)> done,
                   std::shared_ptr<PPWConsentViewModel> model)
      : done_(std::move(done)), model_(std::move(model)) {}
  void showConsentText(const std::string& text) override {
    // The callback moves to a local first, because dropping self_ may destroy this relay. No
    // member may be used after the reset.
    auto done = std::move(done_);
    self_.reset();
    if (done)
      done(text);
  }
  // Makes the relay own itself, a deliberate cycle that showConsentText breaks. If no answer
  // comes, the relay and its model stay in memory.
  void keepUntilAnswered(std::shared_ptr<ConsentTextRelay> self) { self_ = std::move(self); }

 private:
  std::function<void(std::optional<std::string>)> done_;
  // Held only to keep the model alive for as long as the relay waits.
  std::shared_ptr<PPWConsentViewModel> model_;
  std::shared_ptr<ConsentTextRelay> self_;
};

// Initialising this constant installs the pairing hooks during static initialisation. The value
// itself carries no information, and the hooks exist only if this object file is linked into the
// program.
const bool pairingInstalled = [] {
  screenFlows().pairing = std::make_shared<PairingScreens>();
  PairingPersonalDetails::setFactory([] { return std::make_shared<AccountPersonalDetails>(); });
  ppwConsentText().isConsentAccepted = [] { return PPWConsentViewModel::isPPWConsentAccepted(); };
  ppwConsentText().fetchConsentText = [](std::function<void(std::optional<std::string>)> done) {
    auto model = std::make_shared<PPWConsentViewModel>();
    auto relay = std::make_shared<ConsentTextRelay>(std::move(done), model);
    // This has to precede the load. The local pointers end with this function, so the relay needs
    // its own reference to wait for a later answer. If the answer came during the call and the
    // reference were set afterwards, nothing would release it.
    relay->keepUntilAnswered(relay);
    model->loadConsentText(relay);
  };
  return true;
}();

}  // namespace pairingflow

}  // namespace vantaline
