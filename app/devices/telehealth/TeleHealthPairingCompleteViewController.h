// TeleHealthPairingCompleteViewController: the last screen of every telehealth pairing. It shows
// whether the model was paired (its success or error picture and message, and whether readings
// came along) and decides where the flow goes by its viewType: the dashboard, the flow closed,
// the older app's devices still to move, the remote-monitoring programme's next device, or back
// to the pairing intro to try again. A success, and a skip after a failure, start the transfer
// from the user's watch. Made from the storyboard "TeleHealthPairing"; views built in code. Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PairingPersonalDetails;
class SelectedTDMigratedDeviceViewModel;
class TeleHealthPairDeviceModel;

class TeleHealthPairingCompleteViewController : public BaseViewController {
 public:
  // The screen's own goToDashboard() below sits beside the base's goToDashboard(isPairFlow).
  using BaseViewController::goToDashboard;
  static constexpr const char* kScreen = "TELEHEALTH_PAIRING_COMPLETE_SCREEN";

  TeleHealthPairingCompleteViewController();

  bool isSuccessfulPairing = false;
  bool isDataTransferred = false;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Button> nextButton;
  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedDeviceModel;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  void proceedActionButtonPressed();
  void skipButtonAction();

  // The index in the programme's device list of the device after this model's, when that one is
  // still unpaired; only the identifier right after the current one counts.
  std::optional<size_t> nextRemoteMonitoringDevice() const;

 private:
  void configureView();
  std::string successTitle();
  void goToDashboard();
  void continueRemoteMonitoring();
  void continueMigration();
};

}  // namespace vantaline
