// CapwellPairingIntroViewController: the first screen of smart cap pairing (or reconnecting): the
// cap's introduction from the catalogue, and the next button, which checks the network and
// Bluetooth (off or unknown: "bluetooth_off_message" with "def_try_again"; not authorised: tag 51
// leading to Settings) before it pushes the pairing screen. Cancel (a back button for purchaseCap)
// leaves through the delegate. Made from the storyboard "CapwellPairing"; views built in code.
// Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "medication/capwell/CapwellLinkServices.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CapwellPairingIntroViewControllerDelegate {
 public:
  virtual ~CapwellPairingIntroViewControllerDelegate() = default;
  // The user left the intro without pairing.
  virtual void capwellPairingIntroDidSkip() = 0;
};

class CapwellPairingIntroViewController : public BaseViewController,
                                          public CustomAlertViewActionDelegate {
 public:
  static constexpr int kBluetoothUnauthorizedTag = 51;
  static constexpr const char* kScreen = "CAPWELL_PAIRING_INTRO_SCREEN";

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::ImageView> pairingIntroImageView;

  PairingViewType viewType = PairingViewType::add;
  std::optional<CapwellDeviceModel> selectedDeviceModel;
  std::weak_ptr<CapwellPairingIntroViewControllerDelegate> delegate;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::default_;
  }

  void startPairingButtonPressed();
  void skipButtonAction();
  void positiveButtonActionInView(CustomAlertView& view) override;

  void configureContent();
  void startPairing();
  void skip();
};

}  // namespace vantaline
