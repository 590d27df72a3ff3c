// TeleHealthPairingIntroViewController: the get-ready-to-pair screen of a telehealth device
// (storyboard "TeleHealthPairing"): the model's introduction text and picture and a start button.
// Start checks Bluetooth, refuses while a transfer runs or while offline, then opens the pairing
// screen, or in the older app's migration test the migrated device's transfer. Its skip (or
// cancel) leaves the flow as the instruction steps do. The model must be set before it loads.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/TestingViewType.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class SelectedTDMigratedDeviceViewModel;
class TeleHealthPairDeviceModel;

class TeleHealthPairingIntroViewController : public BaseViewController,
                                             public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* kScreen = "TELEHEALTH_GET_READY_TO_PAIR_SCREEN";

  TeleHealthPairingIntroViewController();

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::ImageView> pairingIntroImageView;
  std::vector<double> spaceConstraints{0, 0};
  // Kept when the opener hands none over.
  PairingViewType viewType = PairingViewType::edit;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedDeviceModel;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;
  TestingViewType testingFlowType = TestingViewType::pairing;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void startPairingButtonPressed();
  void skipButtonAction();
  void positiveButtonActionInView(CustomAlertView& view) override;

  void continueToPairing(bool transferRunning);

 private:
  const TeleHealthPairDeviceModel& model() const;
  bool isMigrationTest() const;
  void configureContent();
  void startPairingAfterBluetoothCheck();
};

}  // namespace vantaline
