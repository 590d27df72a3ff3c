// TDMigratedDevicesDataTransferViewController: the test of a device the older apps registered,
// its first transfer through this app (scene "TDMigratedDevicesDataTransferViewController" of the
// storyboard "Pairing", pushed with its device's view model by the data-transfer instructions).
// It shows what to do on the device while the app looks for it, checks Bluetooth (off: a
// try-again alert, tag 100; not authorised: the settings alert, tag 51), a running transfer and
// the network, then hands the transfer to ConnectivityManager as its delegate. Connected, it
// shows the testing state with the Bluetooth animation; the end opens the result screen, or for
// the device's refusals (6021, 6022, 6023, 6025) the authorisation-error screen. Once a transfer
// succeeded the device is saved as this app's too ("/user-device") before the result shows.
// Cancel asks first (tag 101). A device view model without catalogue or telehealth model shows
// the failed result at once. Every appearance starts a new attempt. Views are built in code;
// main thread only (the transfer's answers are moved there).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class AnimatedImageView;
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

// The text of an answer for an unknown value ("def_dont_know"), looked up once.
std::string dontKnowTitle();

class TDMigratedDevicesDataTransferViewController : public BaseViewController,
                                                    public ConnectivityManagerTransferDelegate,
                                                    public ZKMConnectivityManagerPairDelegate,
                                                    public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* kScreenName = "TD_MIGRATED_DEVICES_DATA_TRANSFER_SCREEN";
  static constexpr int kBluetoothUnauthorizedTag = 51;
  static constexpr int kBluetoothOffTag = 100;
  static constexpr int kCancelTag = 101;

  std::shared_ptr<platform::ui::Label> subTitleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  // The side margins: their constants, in points.
  std::vector<double> spaceConstraints{0, 0};
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::ImageView> deviceBackImageView;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::AnimatedImageView> bluetoothAnimationImage;
  bool isTestSuccessful = false;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewWillDisappear(bool animated) override;

  void cancelAction();
  void onSyncStatus(const platform::Notification& notification);

  void onTransferSuccess() override;
  void onTransferFailureWithError(const platform::Error& error) override;
  void onTransferFailureWith(int64_t transferDataType, const platform::Error& error) override;
  void onTransferBeginsForDeviceDetails(const platform::Dictionary& details,
                                        std::function<void()> completion) override;

  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t state) override { connectionStateChanged(state); }
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo>) override {}
  void onPairingSuccess(const platform::Dictionary&) override {}
  void connectionStateChanged(int64_t state);

  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

 private:
  void setUpScreen();
  void showSearchingState();
  void showDeviceImages();
  void showTestingState();
  void beginTransfer();
  void startTransferIfIdle(bool isSyncing);
  void showAuthorizationError();
  void showResult();
  void handleTransferSuccess();
  void handleTransferFailure(const std::optional<platform::Error>& error);
  void cancelTransfer();
  void releaseConnectivity();
  void track(const std::string& action) const;
  const SelectedTDMigratedDeviceViewModel& model() const;
  std::shared_ptr<TDMigratedDevicesDataTransferViewController> me();

  std::optional<platform::NotificationCenter::Token> syncStatusObserver_;
  // The attempt's end was handled (the transfer's own answer and the notice may both come).
  bool attemptEnded_ = true;
};

}  // namespace vantaline
