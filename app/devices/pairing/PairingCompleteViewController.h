// PairingCompleteViewController: the result of one pairing attempt. Success shows the model's
// success texts and image and leads on by the flow (a new dashboard, a dismissal, the weight
// filtering, the night-measurement instructions, the next device to migrate or to monitor, the
// recording of a thermometer or an oximeter); a user who keeps data on the phone and paired a
// watch is first offered the cloud. Failure shows the model's error text, a restart (or, for a
// thermometer, a way back to connect again) and, by region and count, the pairing help video.
// "errorPairingDeviceCount" grows on every disappearance and is reset by the success set-up.
// Made from the storyboard "Pairing"; its views are built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/mydevices/DeviceRepairViewModel.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"
#include "vitals/sleep/DuskletUsageInstructionsViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class CustomAddOrEditButton;
class DayBlackNightWhiteTextColorButton;
class DayGreenNightBlueButton;
class PairDeviceModel;

// The object of "devicePaired": the paired catalogue model. Every screen that hears one pairing
// gets this same object; a screen offers the watch's video only after claiming the offer, so a
// pairing offers it once however many screens hear it.
struct PairedDeviceModelObject : platform::Object {
  explicit PairedDeviceModelObject(std::shared_ptr<PairDeviceModel> m) : model(std::move(m)) {}
  std::shared_ptr<PairDeviceModel> model;
  // True for the first caller only.
  bool claimVideoOffer() { return !std::exchange(videoOfferClaimed_, true); }

 private:
  bool videoOfferClaimed_ = false;
};

class PairingCompleteViewController : public BaseViewController,
                                      public CustomAlertViewActionDelegate,
                                      public DuskletUsageInstructionsViewControllerDelegate {
 public:
  // How long the flip to a new dashboard takes; the posts follow it.
  static constexpr double kDashboardFlipSeconds = 0.5;

  bool isSuccessfulPairing = false;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<CustomAddOrEditButton> bottomLinkButton;
  std::shared_ptr<platform::ui::StackView> nonCloudUserButtonStackView;
  std::shared_ptr<DayGreenNightBlueButton> agreeCloudOptInButton;
  std::shared_ptr<DayBlackNightWhiteTextColorButton> disagreeCloudOptInButton;
  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::optional<ConnectedDevice> migratedTDDevice;
  bool firstTimePair = false;
  std::optional<ConnectedDevice> connectedDevice;
  DeviceRepairViewModel deviceRepairViewModel;
  // The side margins of the content.
  double spaceConstraint = 0;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void skipButtonAction();
  void proceedActionButtonPressed(platform::ui::Button& sender);
  void bottomLinkButtonAction();
  void agreeCloudOptInButtonClicked();
  void disagreeCloudOptInButtonClicked();
  void continueAfterPairing(bool afterCloudOptIn);
  void handleCloudOptInResponse(const platform::Dictionary& response);

  // CustomAlertViewActionDelegate: the help-video pop-up.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  // DuskletUsageInstructionsViewControllerDelegate.
  void doneButtonClicked() override;

  // The model tests the screen decides by.
  bool isThermometer() const;
  bool isPulseOximeter() const;
  bool isPairingVideoAvailable() const;
  // The index of the remote-monitoring device after the model's, when it is still unpaired.
  std::optional<int> nextRemoteMonitoringDevice() const;

 private:
  void setupUI();
  void setupSuccess();
  void setupFailure();
  void addRightBarButton(const std::string& key);
  void startKorvaneWatchTransfers();
  void finishSkip();
  void continueHalvernPairing();
  void continueTDUserMigration();
  void showWatchVideoPopup();
  void restartPairing(bool isTransferRunning, platform::ui::Button& sender);
  void popToPairingStart();
  void switchToDashboard(bool notify);
  void postPairedNotifications();
  void showWeightFilteringSetup();
  // The combined blood-pressure and ECG monitor's recording intro; nothing without that model.
  void showCombinedMonitorRecording();
  // With a paired watch the phone's own reminder notifications are removed and the stored
  // reminders planned again.
  void replanRemindersForWatch();
  void showNextRecordingStep();
  void showCloudOptInOffer();
  void dismissThen(bool animated, std::function<void()> then);
};

}  // namespace vantaline
