// DataTransferInstructionViewController: the instructions of the device test in the migration
// from the older app: how to send readings from a device taken over from it (its front and back,
// the icon of the button to press, the instructions text), a begin-test button and Skip. Beginning
// checks Bluetooth (off: a try-again alert; not authorised: tag 51), a running transfer, the
// network and whether the same model is already paired in this app (tag 100, whose positive
// button skips), then pushes the data-transfer test. Skipping moves on to the next device to
// migrate or, with none left, to a new dashboard ("isPairFlowToDashboard" true). Made from the
// storyboard "Pairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "devices/mydevices/TDMigratedDevicesDataTransferViewController.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class PairDeviceModel;

class DataTransferInstructionViewController : public BaseViewController,
                                              public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* kScreenName = "DATA_TRANSFER_INSTRUCTION_SCREEN";
  static constexpr int kBluetoothOffTag = 0;
  static constexpr int kBluetoothUnauthorizedTag = 51;
  static constexpr int kDeviceAlreadyExistsTag = 100;

  std::shared_ptr<DayGreenNightBlueButton> nextButton;
  std::shared_ptr<platform::ui::Label> dataTransferInstructionLabel;
  std::shared_ptr<platform::ui::Label> pairTipLabel;
  std::shared_ptr<platform::ui::ImageView> transferDescriptionIcon;
  // The side margins: their constants, in points.
  std::vector<double> spaceConstraints{0, 0};
  std::shared_ptr<platform::ui::ImageView> secondTransferDescriptionIcon;
  std::shared_ptr<platform::ui::ImageView> deviceFrontFaceImageView;
  std::shared_ptr<platform::ui::ImageView> deviceBackFaceImageVIew;
  std::shared_ptr<platform::ui::View> kvTestingInstructionView;
  std::shared_ptr<platform::ui::Label> instructionLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::View> testingInstructionView;
  std::shared_ptr<DayGreenNightBlueButton> beginTestButton;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void beginPairButtonPressed();
  void skipButtonAction();
  void positiveButtonActionInView(CustomAlertView& view) override;

 private:
  void configureView();
  void updateSideMargins();
  void checkBluetoothAndContinue(int64_t state);
  void startDataTransferTest(bool isSyncing);
  void showDeviceAlreadyExistsAlert();
  void track(const std::string& action);
};

}  // namespace vantaline
