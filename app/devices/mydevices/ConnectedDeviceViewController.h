// ConnectedDeviceViewController: the my-devices screen. One card per paired device of this app
// (ConnectedDeviceCollectionViewCell), ordered by the digits of the device's name (its model name
// in an EMEA country), stable over newest first; the pair button while none is listed, the add
// button and the telehealth buttons (by region) otherwise. From here the user pairs another
// device, adds a telehealth device, transfers all readings of one device again (tag 1003, then
// 0.2 s later a manual read-all transfer; the card spins until "stopTransferAnimation"), retries
// a failed transfer (tag 102), unpairs a device (the confirmation has its own tag; 0.2 s after
// "def_yes" the cloud is told) or re-pairs a device whose pairing was lost, opens a device's
// settings, and watches the watch video after a watch was paired.
//
// The device of a sync-all or unpair request is the one of the card at the moment of the tap:
// its local name and serial are kept, so a reload in between cannot move the action to another
// device, and the spin follows that device's card. The screen gets the repair decision for its
// transfer errors (DeviceRepairViewModelImplDelegate): the re-pair alert (tag 54) only closes
// here. Made from the storyboard "Profile"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/mydevices/ConnectedDevicesViewModel.h"
#include "devices/mydevices/DeviceRepairViewModel.h"
#include "devices/mydevices/MyDevicesScenes.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "screen/DataTransferDelegate.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class ConnectedDeviceCollectionViewCell;
class DayBlackNightWhiteTextColorButton;
class DayGreenNightBlueButton;

class ConnectedDeviceViewController : public BaseViewController,
                                      public platform::ui::CollectionViewDataSource,
                                      public platform::ui::CollectionViewDelegate,
                                      public CustomAlertViewActionDelegate,
                                      public EnableDeviceCodeViewDelegate,
                                      public DataTransferDelegate,
                                      public ConnectivityManagerTransferDelegate,
                                      public ConnectedDevicesViewModelDelegate,
                                      public ProductIntroVideoViewControllerProtocol,
                                      public DeviceRepairViewModelImplDelegate {
 public:
  static constexpr const char* kScreenName = ConnectedDevicesViewModel::kScreenName;
  static constexpr int kBluetoothUnauthorizedTag = 51;
  static constexpr int kRepairAlertTag = DeviceRepairViewModel::repairAlertTag;
  static constexpr int kRetryAlertTag = DeviceRepairViewModel::retryAlertTag;
  static constexpr int kWatchVideoAlertTag = 1001;
  static constexpr int kSyncAllAlertTag = 1003;
  static constexpr int kUnpairConfirmationTag = 1004;
  static constexpr const char* kTransferAnimationKey = "DataTransferAnimation";

  ConnectedDeviceViewController();

  double minimumSpacingBetweenItem = 1.0;
  double spacingBetweenItem = 15.0;
  std::shared_ptr<ConnectedDevicesViewModel> viewModel;
  std::optional<std::vector<ConnectedDevice>> deviceList;
  // The card of the last sync-all request, at its device's current position.
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  std::shared_ptr<platform::ui::CollectionView> devicesCollectionView;
  std::shared_ptr<platform::ui::Button> pairButton;
  std::shared_ptr<DayGreenNightBlueButton> addNewDeviceButton;
  std::shared_ptr<DayBlackNightWhiteTextColorButton> telehealthButton;
  std::shared_ptr<DayBlackNightWhiteTextColorButton> teleHealthButtonWhenNoDeviceAvailable;
  std::shared_ptr<platform::ui::StackView> connectedDevicesStackView;
  DeviceRepairViewModel repairViewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void traitCollectionDidChange();

  void pairButtonClicked();
  void addNewDeviceClicked();
  void addTeleheathButtonClicked();
  void unPairButtonClicked();
  void closeKeyboard();

  // The list, its order and the buttons.
  void reloadDeviceList();
  void startPairing();
  void addTelehealthDevice();
  void showSyncAllConfirmation();
  void syncAllData();
  void initiateResync(const std::string& localName);
  void deleteDevice();
  void showUnpairConfirmation(const std::shared_ptr<ConnectedDevicesViewModel>& unpairing);
  void repairDevice(const ConnectedDevice& device);
  void openDeviceSettings(const ConnectedDevice& device);
  void loadFirstTimeVideo(const platform::Notification& notification);
  void startTransferAnimation();
  void stopTransferAnimation();
  void stopDataTransferNotificationListener(const platform::Notification& notification) override;

  // Layout.
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  platform::ui::EdgeInsets insetForSection() const;

  // CollectionViewDataSource.
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath ip) override;

  // CustomAlertViewActionDelegate.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

  // EnableDeviceCodeViewDelegate.
  void constructiveButtonAction() override;
  void errorMessageShown() override;
  void positiveButtonAction() override;

  // DataTransferDelegate.
  void stopSyncDataTransferWithTransferOperationDetails(
      const std::optional<platform::Dictionary>& details) override;
  void updateSyncDataTransfer() override;

  // ConnectivityManagerTransferDelegate.
  void onTransferSuccess() override;
  void onTransferFailureWith(int64_t transferDataType, const platform::Error& error) override;
  void onTransferFailureWithError(const platform::Error& error) override;
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override;

  // ConnectedDevicesViewModelDelegate.
  void didReceiveUnpairResponse(const platform::Dictionary& response) override;
  void syncAllDataRequested(platform::ui::IndexPath at) override;

  // ProductIntroVideoViewControllerProtocol.
  void videoDidFinish() override;

  // DeviceRepairViewModelImplDelegate.
  DeviceRepairViewModel& deviceRepairViewModel() override { return repairViewModel; }

 private:
  bool isTransferRunning() const;
  bool isOlderAppMigrating() const;
  void continuePairing(bool isSyncing);
  void openDeviceSelection();
  void openPairingIntro();
  void showTelehealthCodePrompt();
  void openTelehealthDeviceSelection();
  void askToPlayProductVideo();
  void playProductVideo();
  void openWeightFilterSettings(const ConnectedDevice& device);
  void openWatchSettings();
  void configureButtonTitles();
  void updateTelehealthButtons();
  void updateButtonsForList();
  std::string unpairMessage(const ConnectedDevicesViewModel& unpairing) const;
  // The card of the device of the last sync-all request, where it is now listed.
  std::optional<platform::ui::IndexPath> selectedCard() const;
  std::shared_ptr<ConnectedDeviceCollectionViewCell> visibleCard(platform::ui::IndexPath ip);
  // The selected card's transfer button: disabled with its image turning, or back at rest.
  void animateSelectedCard(bool spinning);

  // The device of the last sync-all request, as it was when its card was tapped.
  std::optional<ConnectedDevice> selectedDevice_;
  bool observing_ = false;
  // The region offers telehealth devices.
  bool telehealthAvailable_ = false;
};

}  // namespace vantaline
