// VelmoDuetraResultViewController: the result screen of the combined blood-pressure and ECG
// monitor. Beside the ECG result (trace, analysis, learn-more link, option menu, guest-user
// question) it fetches the blood-pressure half of the measurement from the paired monitor as soon
// as it loads: a panel shows Loading, then the reading (values, category colour and text,
// guideline tip), "No new reading" with try again, or an error with try again. A transfer failing
// with 6019 is retried silently within 60 s of the first attempt of a load or try-again. After a
// transfer this screen started, the monitor's stored reading of the measurement that has no ECG
// link yet gets the recording's uuid. Done uploads blood-pressure and ECG records, has the
// dashboard select tile 102 half a second later, and closes the recording flow.
#pragma once

#include <optional>

#include "ecg/reading/EKGAlgorithmAnalysisView.h"
#include "ecg/reading/EKGMenuOptionView.h"
#include "ecg/results/DuetraTransferServices.h"
#include "ecg/results/EKGResultBaseViewController.h"
#include "ecg/results/EKGResultTraceView.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class BloodPressure;

class VelmoDuetraResultViewController : public EKGResultBaseViewController,
                                        public EKGResultTraceViewDelegate,
                                        public EKGMenuOptionViewDelegate,
                                        public EKGAlgorithmAnalysisViewDelegate,
                                        public DuetraTransferListener {
 public:
  static constexpr const char* kScreenName = "EKG_RESULT_VELMO_DUETRA_SCREEN";
  static constexpr int64_t kDashboardTileTag = 102;
  static constexpr int kBluetoothAlertTag = 51;
  static constexpr int64_t kRetryWindowMilliseconds = 60000;

  enum class PanelState { loading, noNewReading, error, reading };

  VelmoDuetraResultViewController();
  ~VelmoDuetraResultViewController() override;

  const double topTitleSpacing = 5.0;
  const int64_t graphYScale = 50;
  std::shared_ptr<EKGMenuOptionView> menuOptionView;
  std::shared_ptr<platform::ui::Label> ekgTitleLabel;
  std::shared_ptr<EKGAlgorithmAnalysisView> ekgAlgorithmAnalysisView;
  std::shared_ptr<EKGResultTraceView> ekgGraphView;
  std::shared_ptr<platform::ui::Label> bpTitleLabel;
  std::shared_ptr<platform::ui::View> bpReadingLoadingView;
  std::shared_ptr<platform::ui::ActivityIndicatorView> loadingIndication;
  std::shared_ptr<platform::ui::Label> transferBpReadingLabel;
  std::shared_ptr<platform::ui::Button> loadingViewTryAgainBtn;
  std::shared_ptr<platform::ui::View> bpReadingErrorView;
  std::shared_ptr<platform::ui::Label> errorTitleLabel;
  std::shared_ptr<platform::ui::Label> errorDescriptionLabel;
  std::shared_ptr<platform::ui::View> bpReadingView;
  std::shared_ptr<platform::ui::Label> bpStageLevelLabel;
  std::shared_ptr<platform::ui::Label> diaValueLabel;
  std::shared_ptr<platform::ui::Label> sysValueLabel;
  std::shared_ptr<platform::ui::Label> systolicUnitLabel;
  std::shared_ptr<platform::ui::Label> systolicTitleLabel;
  std::shared_ptr<platform::ui::Label> diastolicUnitLabel;
  std::shared_ptr<platform::ui::Label> diastolicTitleLabel;
  std::shared_ptr<platform::ui::Button> tryAgainButton;
  std::shared_ptr<platform::ui::LayoutConstraint> algorithmAnalysisViewHeightConstraint;
  std::shared_ptr<platform::ui::Label> bpCategoryTipLabel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  // Wider than tall (the combined monitor's result is held in landscape), the strip and its
  // analysis fill the left half under the title and the blood-pressure panel with the menu the
  // right half; taller than wide the scene's own stack stands.
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;

  void doneButtonAction();
  void loadingViewTryAgainBtnAction();
  void errorViewTryAgainBtnAction();
  void showGuidelinesView();
  // "dataTransferSyncStatusNotifyAction" while the screen is visible.
  void onSyncStatus(const platform::Notification& notification);

  // Starts the transfer; a retry keeps the time of the attempt that opened the retry window.
  void startBloodPressureTransfer(bool isRetry = false);
  void showLoadingState();
  void showNoNewReadingState();
  void showReading(const BloodPressure& reading);
  void showTransferError(bool isBluetoothError);
  PanelState panelState() const { return panelState_; }

  void onTransferSuccess() override;
  void onTransferFailureWithError(const std::optional<platform::Error>& error) override;
  void onDuetraPairingFailure() override;

  void didPressAlgorithmInfo() override;
  void didPressInvertEcg() override;
  void didSelectMenuOption(EKGRecordingAssociatesTypes option,
                           const std::string& recordUUID) override;
  void didTapLearnMore() override;
  void positiveButtonActionInView(CustomAlertView& alert) override;
  void destructiveButtonActionInView(CustomAlertView& alert) override;

 private:
  void track(const std::string& action) const;
  void configureStaticContent();
  void updateCategoryTip();
  bool isEMEA() const;
  // The linked reading of the recording; none when there is none or the database cannot be
  // opened (`opened` false, logged).
  std::optional<BloodPressure> linkedReading(bool& opened) const;
  // Links the monitor's reading of this measurement to the recording, when it has no link yet.
  void linkTransferredReading() const;
  void lockLandscapeForTessaro() const;

  PanelState panelState_ = PanelState::loading;
  bool transferStarted_ = false;
  std::optional<platform::NotificationCenter::Token> syncStatusObserver_;
  std::shared_ptr<platform::ui::TapGestureRecognizer> guidelinesTap_;
};

}  // namespace vantaline
