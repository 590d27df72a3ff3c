// PairingScanViewController: scans for blood-pressure monitors nearby, lists the supported ones
// found (only the legacy models in a legacy scan) and pairs the one the user taps; a pulse-wave
// model asks for the consent first. With only unsupported devices nearby, the unsupported alert
// (tag 104) follows 10.0 s after the first report; once shown it mutes later failure reports.
// Results are handled by PairingAttemptViewController. Every will-appear starts an attempt,
// except the return from the consent screen. Made from the storyboard "OtherDevicesPairing";
// views built in code. Main thread only.
//
// PairingScanViewModel: the scan list, the scan's ConnectivityManager, the older apps' devices
// and whether the consent screen was opened for a chosen device.
// PairingScanDeviceCollectionViewCell: one found device: its picture and name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/CompatibleDevicesTableViewCellViewModel.h"
#include "devices/pairing/PPWConsentViewController.h"
#include "devices/pairing/PairingAttemptViewController.h"
#include "platform/ui/CollectionView.h"

namespace platform {
class DispatchWorkItem;
}
namespace platform::ui {
class AnimatedImageView;
class Button;
class ImageView;
class Label;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class LocalizedLabel;

enum class PairMode { scan = 0, connect = 1, migrate = 2 };

class PairingScanViewModel {
 public:
  explicit PairingScanViewModel(std::shared_ptr<ConnectivityManager> manager);

  std::shared_ptr<ConnectivityManager> connectivityManager;
  std::vector<std::shared_ptr<ScanData>> scannedDeviceList;
  std::vector<ConnectedDevice> migratedDevices;
  bool ppwConsentScreenOpen = false;
};

class PairingScanDeviceCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  PairingScanDeviceCollectionViewCell();

  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Label> deviceNameLabel;
  std::shared_ptr<platform::ui::View> deviceSelectionView;
  std::optional<CompatibleDevicesTableViewCellViewModel> viewModel;

  void configure();
  void layoutSubviews() override;
};

class PairingScanViewController : public PairingAttemptViewController,
                                  public platform::ui::CollectionViewDataSource,
                                  public platform::ui::CollectionViewDelegate,
                                  public PPWConsentViewControllerDelegate {
 public:
  static constexpr const char* IDENTIFIER_PAIR_SCAN_DEVICE_COLLECTION_CELL =
      "PairingScanDeviceCollectionViewCell";
  static constexpr int kUnsupportedDeviceTag = 104;
  static constexpr double kUnsupportedAlertDelay = 10.0;

  PairingScanViewController();

  bool isLegacyScan = false;
  std::shared_ptr<platform::DispatchWorkItem> delayedUnsupportedAlertWorkItem;
  platform::ui::Size itemSizeiPhone{162, 180};
  platform::ui::Size itemSizeiPad{198, 255};
  int numberOfColumnsInPortrait = 2;
  int numberOfColumnsInLandscape = 4;
  double minimumSpacingBetweenItem = 10;
  platform::ui::EdgeInsets minimumInsetForSection{20, 20, 20, 20};
  PairMode connectionMode = PairMode::scan;
  PairingScanViewModel viewModel;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::CollectionView> scannedDevicesCollectionView;
  std::shared_ptr<platform::ui::Button> cancelPairButton;
  std::shared_ptr<LocalizedLabel> scanHeadingLabel;
  std::shared_ptr<LocalizedLabel> scanDescriptionLabel;
  std::shared_ptr<platform::ui::ImageView> pairingPlaceHolderImageView;
  std::shared_ptr<platform::ui::View> deviceListView;
  std::shared_ptr<platform::ui::View> deviceSearchView;
  std::shared_ptr<platform::ui::AnimatedImageView> bluetoothAnimationImage;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void startPairing() override;
  void cancelPairButtonPressed();

  // Collection view.
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath ip) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath ip) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& view,
                                   platform::ui::IndexPath ip) override;
  // The section's insets for that list width and height.
  platform::ui::EdgeInsets sectionInsets(double width, double height) const;

  // The pulse-wave consent screen.
  void didProceed(const std::any& object) override;
  void didGoBack(const std::any& object) override;

 protected:
  void devicesFound(const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) override;
  void connectionStateChanged(ZKMConnectionState state) override;
  bool ignoresFailures() const override { return delayedUnsupportedAlertWorkItem != nullptr; }
  // Over this screen the offer dims with black at 70 %.
  void showDeviceNotFoundAlert() override;
  void pairingFailureFallback() override;
  bool positiveActionForTag(int tag) override;
  bool closeActionForTag(int tag) override;

 private:
  void showListLook();
  void showPairingLook();
  void chooseDevice(const std::shared_ptr<ScanData>& scanData, int row);
  void pairChosenDevice(const std::shared_ptr<ScanData>& scanData);
  void scheduleUnsupportedAlert();
  void cancelUnsupportedAlert();
};

}  // namespace vantaline
