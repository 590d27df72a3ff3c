// The two screens that may come before the test of a device taken over from the older apps.
// KVMigrationInstructionsViewController (storyboard "Pairing"): for a watch of the older watch
// companion app: asks the user to uninstall that app (a tap on the hint image opens the
// explanation), then goes on to the data-transfer instructions, or to the telehealth instruction
// for a device with a telehealth model. TelehealthMigrationInstructionViewController (storyboard
// "TeleHealthPairing"): asks the user to take a reading on the telehealth device, then goes on to
// its pairing steps. Both carry Skip, which leaves the device out of the migration until the app
// ends and returns to the migrated devices list, or to a new dashboard when no device is left.
// Both need their selectedDeviceViewModel (its absence is the opener's error). Views built in
// code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class TeleHealthPairDeviceModel;

class TelehealthMigrationInstructionViewController : public BaseViewController {
 public:
  static constexpr const char* kScreenName =
      "TELEHEALTH_DEVICE_MIGRATION_INSTRUCTION_TAKE_READING_SCREEN";

  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<DayGreenNightBlueButton> nextPairingButton;
  std::shared_ptr<platform::ui::ImageView> instructionImageView;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedDeviceModel;
  PairingViewType viewType = PairingViewType::add;
  TestingViewType testingFlowType = TestingViewType::pairing;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void nextButtonClicked();
  void skipButtonAction();
};

class KVMigrationInstructionsViewController : public BaseViewController,
                                              public platform::ui::CollectionViewDataSource,
                                              public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* kScreenName = "DATA_TRANSFER_INSTRUCTION_SCREEN";

  std::shared_ptr<platform::ui::CollectionView> intructionsCollectionView;
  std::optional<platform::Array> instructions;
  // The side margins: their constants, in points.
  std::vector<double> spaceConstraints{25, 25};
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<DayGreenNightBlueButton> confirmButton;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void skipButtonAction();
  // A tap on the title label: on the hint image it opens the uninstall explanation; beyond the
  // text the gesture fails.
  void helpButtonTapped(platform::ui::GestureRecognizer& tap);
  void confirmButtonClicked();
  void configureContent();
  void showUninstallPopup();

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  platform::ui::IndexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;

 private:
  const SelectedTDMigratedDeviceViewModel& model() const;
};

}  // namespace vantaline
