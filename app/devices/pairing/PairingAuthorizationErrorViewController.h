// PairingAuthorizationErrorViewController: the recovery screen of a device that refused the
// pairing or whose link to the account has to be undone (scene
// "PairingAuthorizationErrorViewController" of the storyboard "OtherDevicesPairing"). It pages
// through the steps that unlink the device on the device itself and offers to restart the pairing
// (or test again), to share the app's log files with support, to watch the pairing video, and a
// right bar button that leaves the flow. In the flow that goes on to pair a tested migrated device
// the share button is the begin-pairing button, enabled once the last page was shown. A
// full-offline user is never offered to share logs. Views are built in code; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingScenes.h"
#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/HeaderViews.h"

namespace platform::ui {
class NavigationController;
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomAddOrEditButton;
class CustomPageControlView;
class DayGreenNightBlueButton;
class PairDeviceModel;
class SelectedTDMigratedDeviceViewModel;
class TeleHealthPairDeviceModel;

// One numbered instruction step: the number (the step's, counted from 0, shown from 1), the text
// and the picture. The third step (number 2) puts the device's Bluetooth name into its text in
// place of "'VELMO device'" and writes it onto its picture; the fifth (number 4) shows the app's
// own icon picture. A step without a loadable picture leaves the picture view empty.
class InstructionsCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* identifier = "InstructionsCollectionViewCell";
  static constexpr const char* devicePlaceholder = "'VELMO device'";
  static constexpr const char* appIconPicture = "TandryAppImageForInstruction";
  // The side of the disc that holds the step's number.
  static constexpr double kNumberSide = 32;
  InstructionsCollectionViewCell();

  std::shared_ptr<platform::ui::Label> instructionLabel;
  std::shared_ptr<platform::ui::ImageView> instructionImage;
  std::shared_ptr<platform::ui::Label> instructionNumberLabel;
  std::optional<InstructionsCollectionViewCellViewModel> viewModel;
  // The name the device shows in the phone's Bluetooth settings.
  std::optional<std::string> deviceModelName;

  void configure();
  void layoutSubviews() override;
};

class PairingAuthorizationErrorViewController : public BaseViewController,
                                                public platform::ui::CollectionViewDataSource,
                                                public platform::ui::CollectionViewDelegate {
 public:
  std::shared_ptr<platform::ui::CollectionView> intructionsCollectionView;
  std::shared_ptr<CustomPageControlView> pageControl;
  std::shared_ptr<platform::ui::Label> instructionDescriptionLabel, deviceRemovedMessageLabel,
      titleLabel;
  std::shared_ptr<platform::ui::Button> restartPairingButton;
  std::shared_ptr<DayGreenNightBlueButton> shareReportButton;
  std::shared_ptr<CustomAddOrEditButton> watchPairingvideoButton;
  double spaceConstraint = 25;

  std::optional<platform::Array> instructions;
  PairingViewType viewType = PairingViewType::add;
  TestingViewType testingFlowType = TestingViewType::pairing;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedTelehealthDeviceModel;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  std::optional<ConnectedDevice> migratedTDDevice;
  std::string analyticsScreenName;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void backAction() override;
  void skipButtonAction();
  void restartPairingSelected();
  void shareReportSelected();
  void watchPairingVideoButtonAction();
  // The indicator, the lead-in texts and the last step's button follow the step in the middle of
  // the collection view, however it got there (a flick, a drag, a scroll to bring a step into
  // sight).
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  platform::ui::IndexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;

 private:
  void configureView();
  void showCurrentPage();
  void followCentredStep(platform::ui::ScrollView& scrollView);
  bool isVideoAvailable() const;
  void returnToPairingStart();
  void beginPairing();
  WQAnalytics::PropertyList deviceProperties() const;
};

// Pushes the pairing of a migrated device: with a telehealth model its first telehealth step
// (storyboard "TeleHealthPairing"), else with a model the pairing intro (storyboard "Pairing"),
// both in the migrated-user flow; nothing with neither.
void showMigratedDevicePairing(platform::ui::NavigationController& navigation,
                               const std::shared_ptr<PairDeviceModel>& model,
                               const std::shared_ptr<TeleHealthPairDeviceModel>& teleHealthModel,
                               const std::shared_ptr<SelectedTDMigratedDeviceViewModel>& device,
                               TestingViewType flow,
                               const std::optional<ConnectedDevice>& migratedDevice);

}  // namespace vantaline
