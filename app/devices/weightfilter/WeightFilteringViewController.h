// WeightFilteringViewController: the set-up of a scale's automatic weight filtering, one step per
// screen instance: the intro, the transfer of a reading from the scale (scan, connect, transfer on
// the connectivity manager), the measured or stored weight, and the range explanation that
// finishes the set-up. Every step of a flow is a new instance pushed with the flow's one view
// model; measuring again and trying again after an error redraw this instance. The editing flow
// (from the selection screen's help) shows only the range being chosen and saves nothing.
//
// A transfer that cannot start (Bluetooth off or refused, a transfer already running) leaves the
// measuring step with the error display (try again, skip or cancel) behind its alert; the
// Bluetooth alert's "def_try_again" starts the transfer again. A transfer result posted by
// another device ("dataTransferSyncStatusNotifyAction" naming another local name) or outside the
// measuring step is ignored. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"
#include "vitals/weight/WeightFilterViewModel.h"

namespace platform {
struct Notification;
}
namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class WeightImageView;

class WeightFilteringViewController : public BaseViewController,
                                      public ZKMConnectivityManagerPairDelegate,
                                      public ConnectivityManagerTransferDelegate,
                                      public CustomAlertViewActionDelegate {
 public:
  static constexpr int bluetoothAlertTag = 100;
  // The step operations an instance runs when its view loads.
  enum class Step {
    setupInstructionViewForOnboard,
    setupRetryIntroView,
    setupDataTransferIntroView,
    setupWeightMeasuringView,
    showWeightMeasurementView,
    setupWeightFilteringRangeView
  };

  WeightFilteringViewController();
  ~WeightFilteringViewController() override;

  std::shared_ptr<platform::ui::Label> noteLabel, instructionLabel, messageLabel, measurementLabel;
  std::shared_ptr<WeightImageView> mainImageView;
  std::shared_ptr<platform::ui::ImageView> secondaryImageView;
  std::shared_ptr<platform::ui::View> imageTopSpaceView, imageBottomSpaceView;
  std::shared_ptr<platform::ui::Button> nextStepButton, alternativeButton;
  std::shared_ptr<platform::ui::View> topStackView, bottomStackView;

  std::shared_ptr<WeightFilterViewModel> viewModel;
  FilteringFlow filteringFlow = FilteringFlow::onboardingFlow;
  WeightFilter editedSelectedFilter = WeightFilter::fiveKgFilter;
  PairingViewType viewType = PairingViewType::add;
  bool insideTransition = false;
  std::optional<Step> targetAction;
  // Whether the measuring step waits for this scale's transfer result.
  bool isMeasuring() const { return measuring_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // Steps.
  void run(Step step);
  void setupInstructionViewForOnboard();
  void setupRetryIntroView();
  void setupDataTransferIntroView();
  void setupWeightMeasuringView();
  void showWeightMeasurementView();
  void setupWeightFilteringRangeView();
  void showTransferStatus(const std::string& statusKey);
  void showTransferError(const std::string& errorKey);
  void showMeasuredWeight(const std::optional<Weight>& weight);
  void resetViews();
  void startTransfer();

  // Actions.
  void presentStep(Step step);
  void presentWeightMeasureView();
  void presentInstructionViewForOnboardRetry();
  void presentFilteringRangeView();
  void measureWeightAgain();
  void actionFinishSetup();
  void dismissView();
  void dismissWeightFiltering();
  void addRightBarButton(const std::string& title, std::function<void()> action);

  // Transfer results.
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t state) override;
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo>) override {}
  void onPairingSuccess(const platform::Dictionary&) override {}
  void onTransferSuccess() override;
  void onTransferFailureWithError(const platform::Error& error) override;
  // The library's own answer ends the measuring as a failure too: a scale the library did not know
  // is registered again and gets only this call, so the user can try again.
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override;
  void onTransferBeginsForDeviceDetails(const platform::Dictionary& details,
                                        std::function<void()> completion) override;
  void onSyncStatus(const platform::Notification& notification);
  // A running transfer ended: a measuring that waited for it starts its own transfer.
  void onRunningTransferEnded();

  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

 private:
  std::optional<ConnectedDevice> device() const;
  // Whether the notice's "data" or "error" names this scale's local name.
  bool namesThisScale(const platform::Value& userInfo) const;
  void show(std::initializer_list<platform::ui::View*> views);
  void setPrimary(const std::string& key, std::function<void()> action);
  void setSecondary(const std::string& key, std::function<void()> action);
  void setInstruction(const std::string& key);
  bool measuring_ = false;
  // The measuring waits for another transfer to end before it starts its own.
  bool waitingForRunningTransfer_ = false;
  bool observing_ = false;
};

}  // namespace vantaline
