// OxygenRecordingViewController: takes the readings stored in the paired pulse oximeter into the
// app. Its view model finds the oximeter and asks ConnectivityManager for a manual transfer; the
// screen shows its connecting look, then its connected look, closes on success (the readings are
// stored by the transfer's save path), requests an upload and lets the blood-oxygen card announce
// the transfer ("oxygenTransferSuccess"); a failure shows an alert whose buttons close the screen.
// Reports about other devices' transfers are ignored. Storyboard "OxygenRecording", identifier
// its class name; built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace velmo {
class ErrorInfo;
}

namespace platform::ui {
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class OxygenRecordingViewModelDelegate {
 public:
  virtual ~OxygenRecordingViewModelDelegate() = default;
  virtual void showConnectedState() = 0;
  virtual void showErrorAlert(const std::string& message) = 0;
  // The screen that is closed on success or failure (the delegate is always the screen).
  virtual BaseViewController& recordingScreen() = 0;
};

class OxygenRecordingViewModel : public ConnectivityManagerTransferDelegate,
                                 public ZKMConnectivityManagerPairDelegate,
                                 public std::enable_shared_from_this<OxygenRecordingViewModel> {
 public:
  static std::shared_ptr<OxygenRecordingViewModel> create();
  ~OxygenRecordingViewModel() override;

  std::weak_ptr<OxygenRecordingViewModelDelegate> delegate;
  // The oximeter of the transfer, once found.
  std::optional<ConnectedDevice> device;

  void startTransfer();
  void onSyncStatus(const platform::Notification& notification);
  static std::string errorMessage(const std::string& errorText);

  void onTransferSuccess() override;
  void onTransferFailureWithError(const platform::Error&) override {}
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override;
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t state) override;
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override;
  void onPairingSuccess(const platform::Dictionary&) override {}

 private:
  OxygenRecordingViewModel() = default;
  void showFailure(const std::string& errorText);
  // Whether a transfer report's dictionary names only other devices than the oximeter.
  bool namesOnlyOtherDevices(const platform::Value& report) const;
  platform::NotificationCenter::Token syncObserver_;
};

class OxygenRecordingViewController : public BaseViewController,
                                      public OxygenRecordingViewModelDelegate,
                                      public CustomAlertViewActionDelegate {
 public:
  OxygenRecordingViewController();

  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::ImageView> deviceRecordingInstructionImageView;
  std::shared_ptr<platform::ui::Label> deviceStatusLabel;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  std::shared_ptr<OxygenRecordingViewModel> viewModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void showConnectingState();
  void showConnectedState() override;
  void addCancelButton();
  void setUpTitleView();
  void showErrorAlert(const std::string& message) override;
  void cancelAction();
  BaseViewController& recordingScreen() override { return *this; }
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

 private:
  void closeAfterAlert();
};

}  // namespace vantaline
