// PairingUserSelectionViewController: the step in which the user picks the user number (or, on
// devices shared by several users, the numbers) a multi-user device keeps their readings under,
// while the presenter's pairing connection waits at the user-registration step. Registered
// numbers look unavailable; confirming resumes the connection with the first chosen number, and
// the final report is saved with every chosen number (the last one as the number in the device).
// Alerts by tag: 51 Bluetooth not authorised, 100 Bluetooth off (retry after 1.0 s),
// 101 registration error, 103 every chosen number already registered (retry after 1.0 s).
// Made from the storyboard "Pairing"; its views are built in code. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/pairing/PairingViewModel.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class ConnectivityManager;
class CustomUserSelection;
class LocalizedLabel;
class PairDeviceModel;
struct ScanData;

class PairingUserSelectionViewController : public BaseViewController,
                                           public ZKMConnectivityManagerPairDelegate,
                                           public CustomAlertViewActionDelegate {
 public:
  static constexpr int kBluetoothUnauthorizedTag = 51;
  static constexpr int kBluetoothOffTag = 100;
  static constexpr int kRegistrationErrorTag = 101;
  static constexpr int kAllUsersRegisteredTag = 103;
  static constexpr double userSelectionViewConstant = 50;

  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::shared_ptr<ScanData> scanData;
  std::vector<int32_t> registeredUsersForDevice;
  std::optional<ConnectedDevice> migratedTDDevice;
  std::weak_ptr<ConnectivityManager> connectivityManager;

  std::vector<int32_t> userSelected;
  bool isSameDeviceAvailable = false;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::ImageView> userSelectionImage;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<CustomUserSelection> userSelectionView;
  std::shared_ptr<platform::ui::Label> userRegisteredLabel;
  // The key of the registered style: a swatch of it before "Registered", under the numbers.
  std::shared_ptr<platform::ui::View> registeredSwatch;
  std::shared_ptr<LocalizedLabel> bothUserSelectableLabel;
  double widthConstraint = 0;
  // The side margins of the content.
  double spaceConstraint = 0;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void confirmAndResumePairing();
  void userNumberSelected();
  void updateUserButtonsAccessibility(const std::vector<int32_t>& selectedUsers);

  // ZKMConnectivityManagerPairDelegate.
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t) override {}
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override;
  void onPairingSuccess(const platform::Dictionary& info) override;

  // CustomAlertViewActionDelegate.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

 private:
  void configureView();
  void resumePairing(bool isTransferInProgress);
  void retryResumePairing();
  void showBluetoothErrorAlert();
  void showDeviceRegistrationError(const std::string& message);
  void showPairingComplete(bool isSuccessful, const std::optional<ConnectedDevice>& device);
  void secondaryButtonTapped(int tag);
  void showTaggedAlert(const std::string& message,
                       const std::string& positiveKey,
                       const std::string& negativeKey,
                       int tag);
  void popScreen();
};

}  // namespace vantaline
