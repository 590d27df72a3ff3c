// TemperatureRecordingViewController: listens for the sound thermometer. While ConnectivityManager
// records through the sound receiver, five signal bars follow the level; the first reading is
// stored by the manager, then the view model uploads it, the screen closes the flow and
// "temperatureRecordingSuccess" is posted. A failure shows its message (OK goes back to the
// instructions); a refused microphone offers the Settings page. Without a thermometer in the
// device catalogue the screen stays idle with grey bars. Storyboard "TemperatureRecording",
// identifier its class name; built in code. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectivityDelegates.h"
#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class TemperatureRecordingViewModelDelegate {
 public:
  virtual ~TemperatureRecordingViewModelDelegate() = default;
  virtual void temperatureTransferFinished(bool hasReading) = 0;
  virtual void temperatureTransferFailed(int64_t errorCode) = 0;
  virtual void updateSignalBars(int64_t count) = 0;
};

// ConnectivityManager's thermometer delegate: analytics, the upload of a stored reading and the
// messages of the failure codes.
class TemperatureRecordingViewModel : public TemperatureTransferDelegate {
 public:
  static const std::vector<int>& barTags();

  std::weak_ptr<TemperatureRecordingViewModelDelegate> delegate;

  // A reading the manager has stored (after the commit).
  void temperatureDataReceived(const platform::Dictionary& data) override;
  void signalStrengthChanged(int64_t bars) override;
  // The manager has already recorded the failure's analytics.
  void temperatureTransferFailed(int64_t code) override;

  // The low 32 bits of the code as upper-case hexadecimal, at least two digits.
  static std::string codeText(int64_t code);
  // The message of a failure other than a refused microphone: the receive time-out, an
  // interrupted capture, a reading that could not be stored, or any other audio failure.
  static std::string transferErrorMessage(int64_t code);
};

class TemperatureRecordingViewController : public BaseViewController,
                                           public TemperatureRecordingViewModelDelegate,
                                           public CustomAlertViewActionDelegate {
 public:
  static constexpr int errorAlertTag = 1005;
  static constexpr int permissionAlertTag = 1006;
  static constexpr const char* inactiveBarColor = "#EDEDED";
  static constexpr const char* activeBarColor = "#005EB9";

  TemperatureRecordingViewController();

  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> unableToTransferLabel;
  std::shared_ptr<platform::ui::StackView> signalBarStackView;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  std::shared_ptr<TemperatureRecordingViewModel> viewModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void temperatureTransferFinished(bool hasReading) override;
  void temperatureTransferFailed(int64_t errorCode) override;
  void updateSignalBars(int64_t count) override;

  void backAction() override;
  void cancelAction();
  void unableToTransferAction();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

 private:
  void showErrorAlert(const std::string& message);
  static void stopRecording();
};

}  // namespace vantaline
