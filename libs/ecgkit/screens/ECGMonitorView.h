// ECGMonitorView: the whole content of the recording screen: the header (timer, heart rate,
// signal or battery), the live trace with its two scale labels, the per-device instructions, the
// six-lead device's mode switch, and the cards that tell the user what to do (initialising,
// connecting, electrode contact, Bluetooth, device not found, battery, interference, too short,
// confirmation), the microphone permission view and the processing overlay. A configuration that
// hides the trace (any device but the six-lead one) gets the over-read instructions and recording
// views in place of the trace, its labels and the instructions. The screen decides
// when each card shows and supplies its handlers; the view builds them with their fixed texts,
// images and links, keeps at most one error card at a time, and reports taps to its delegate.
// Main thread only; card handlers hold the view weakly.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecordingConfig.h"
#include "../interface/KVQWebLinks.h"
#include "../ui/KVQPresentation.h"
#include "../ui/ZQSegmentedPillControl.h"
#include "ECGMonitorInstructionsView.h"
#include "ECGView.h"
#include "VXQUnlockOverreadRecordingView.h"
#include "ZQEcgMonitorHUDView.h"
#include "ZQEcgMonitorHeaderView.h"
#include "ZQMicrophonePermissionView.h"
#include "ZQRecordingState.h"
#include "ZQUnlockOverreadInstructionsView.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Label.h"

namespace ritmova {

class ECGMonitorView;
class ZQQuillonLeadView;

class ECGMonitorViewDelegate {
 public:
  virtual ~ECGMonitorViewDelegate() = default;
  virtual void ecgMonitorViewChangedSingleLeadModeEnabled(ECGMonitorView& view, bool enabled) = 0;
  virtual void ecgMonitorViewSafariViewControllerDidPop(ECGMonitorView& view) = 0;
  virtual void settingsMenuEnabled(bool enabled) = 0;
  virtual void closeButtonEnabled(bool enabled) = 0;
  virtual void ecgMonitorViewDidPressBuyPulsorMobileButton(ECGMonitorView&) {}
  virtual void ecgMonitorViewDidPressNeedHelpButton(ECGMonitorView&) {}
};

class ECGMonitorView : public platform::ui::View,
                       public ECGMonitorInstructionViewDelegate,
                       public ZQSegmentedPillControlDelegate,
                       public platform::ui::BrowserViewControllerDelegate,
                       public ZQMicrophonePermissionViewDelegate,
                       public ZQUnlockOverreadInstructionsViewDelegate {
 public:
  using TapHandler = std::function<void()>;
  using PermissionsChangedHandler = std::function<void(uint64_t status)>;

  // initWithRecording:
  static std::shared_ptr<ECGMonitorView> create(
      const std::shared_ptr<KVQEcgRecordingConfig>& recording);
  ~ECGMonitorView() override;

  void setRecording(const std::shared_ptr<KVQEcgRecordingConfig>& recording);
  const std::shared_ptr<KVQEcgRecordingConfig>& recording() const { return recording_; }

  // Trace.
  void showRecordingView(bool shown, bool animated);
  void showTraceRecordingView(bool shown, bool animated);
  // The trace-free form: the over-read recording view in place of the instructions.
  void showLockedRecordingView(bool shown, bool animated);
  std::shared_ptr<ECGView> getEcgView() const;
  std::shared_ptr<ECGView> getEcgViewRight() const;
  void showNormalBeatWithSampleCountDelay(int64_t samples);

  // Header.
  void setBatteryLevelPercentage(int64_t percentage);
  void setSignalStrengthPercentage(int64_t percentage);
  void setHeartRate(int64_t heartRate, bool doAVisualBeat);
  void setRecordingElapsedDuration(int64_t seconds, int64_t maxDuration);
  void setStartMaxDuration(int64_t maxDuration);
  int64_t elapsedDuration() const { return headerView->recordingElapsedDuration(); }

  void setPillControlIndex(int64_t index);

  // Cards.
  void showBluetoothErrorHUDForError(const std::optional<platform::Error>& error, TapHandler retry);
  void showTooShortHUD(const std::string& title,
                       const std::string& message,
                       const std::optional<std::string>& helpURLString,
                       TapHandler recordAgain,
                       TapHandler save);
  void showElectricInterferenceHUD(TapHandler gotIt);
  void showQuillonNotFoundHUD(TapHandler searchAgain);
  void showReplaceBatteryHUD(TapHandler gotIt);
  void showDualLeadHUD(ZQLeadState lead1, ZQLeadState lead2);
  void showConfirmationHUD(const std::string& message,
                           TapHandler continueTapped,
                           TapHandler cancelRecording);
  void showInitializingHUD();
  void showConnectingToDeviceHUD();
  void showProcessingHUDInView(const std::shared_ptr<platform::ui::View>& view);
  void showNoAudioPermissionsView(PermissionsChangedHandler handler);

  void hideBluetoothErrorHUD();
  void hideTooShortHUD();
  void hideElectricInterferenceHUD();
  void hideQuillonNotFoundHUD();
  void hideReplaceBatteryHUD();
  void hideDualLeadHUD();
  void hideRecordingConfirmationHUD();
  void hideInitializingHUD();
  void hideConnectingToDeviceHUD();
  void hideProcessingHUDInView(const std::shared_ptr<platform::ui::View>& view);
  void hideNoAudioPermissionsView();
  void hideAllEcgMonitorHUDViews();

  bool bluetoothErrorHUDIsVisible() const { return bluetoothOffHud != nullptr; }
  bool tooShortHudIsVisible() const { return tooShortHud != nullptr; }
  bool electricInterferenceHUDIsVisible() const { return electricalInterferenceHud != nullptr; }
  bool quillonNotFoundHUDIsVisible() const { return quillonNotFoundHud != nullptr; }
  bool replaceBatteryHUDIsVisible() const { return replaceBatteryHud != nullptr; }
  bool dualLeadHUDIsVisible() const { return leadIndicatorHud && leadIndicatorHud->alpha() == 1; }
  bool recordingConfirmationHudIsVisible() const { return recordingConfirmationHud != nullptr; }
  bool audioPermissionsViewIsVisible() const { return noPermissionView != nullptr; }
  bool processingHUDIsVisible() const;
  bool nonDismissableHUDIsVisible() const;

  void updateLeadHUDTitle(const std::string& title);
  void updateLeadHUDMessage(const std::string& message);
  static std::string instructionTextForDevice(const std::string& deviceType, int64_t leadsConfig);
  static bool isLead2IndicatorEnabledForQuillonLeadsConfig(int64_t leadsConfig) {
    return leadsConfig == 2;
  }
  void showSafariViewControllerWithURLString(const std::string& url);

  void layoutSubviews() override;

  // Delegates of the parts.
  void ecgMonitorInstructionViewDidPressBuyPulsorMobileButton(ECGMonitorInstructionsView&) override;
  void ecgMonitorInstructionViewDidPressNeedHelpButton(ECGMonitorInstructionsView&) override;
  void ecgMonitorInstructionViewSafariDidPop(ECGMonitorInstructionsView&) override;
  void pillControlDidSelectIndex(ZQSegmentedPillControl& control, long index) override;
  void browserViewControllerDidFinish(platform::ui::BrowserViewController&) override;
  void microphonePermissionViewSafariDidPop(ZQMicrophonePermissionView&) override;
  void unlockOverreadInstructionsViewDidPressBuyPulsorMobileButton() override;
  void unlockOverreadInstructionsViewDidPressNeedHelpButton() override;

  std::weak_ptr<ECGMonitorViewDelegate> delegate;
  bool isBeingDismissed = false;
  std::shared_ptr<ZQEcgMonitorHeaderView> headerView;
  std::shared_ptr<ECGMonitorRecordingView> recordingView;
  std::shared_ptr<platform::ui::Label> sweepLabel, gainLabel;
  std::shared_ptr<ZQSegmentedPillControl> pillControl;
  std::shared_ptr<ECGMonitorInstructionsView> ecgInstructionsView;
  // Only while the configuration hides the trace (never for the six-lead device).
  std::shared_ptr<VXQUnlockOverreadRecordingView> unlockOverreadRecordingView;
  std::shared_ptr<ZQUnlockOverreadInstructionsView> unlockOverreadInstructionsView;
  std::string leadIndicatorTitle;
  std::shared_ptr<ZQEcgMonitorHUDView> leadIndicatorHud;
  std::shared_ptr<ZQQuillonLeadView> leadIndicatorView;
  std::shared_ptr<ZQEcgMonitorHUDView> tooShortHud, replaceBatteryHud, electricalInterferenceHud,
      bluetoothOffHud, quillonNotFoundHud, recordingConfirmationHud;
  std::shared_ptr<KVQProgressHUD> processingRecordingHud;
  std::shared_ptr<ZQMicrophonePermissionView> noPermissionView;
  std::shared_ptr<platform::Timer> hideConnectingToDeviceTimer;

 private:
  ECGMonitorView() = default;
  bool isQuillon() const;
  bool showsTrace() const;
  std::string instructionText() const;
  // Adds the card after hiding all others and turns the background elements off.
  void presentCard(std::shared_ptr<ZQEcgMonitorHUDView>& slot,
                   std::shared_ptr<ZQEcgMonitorHUDView> card);
  void removeCard(std::shared_ptr<ZQEcgMonitorHUDView>& slot);
  void setBackgroundElementsEnabled(bool enabled);
  // A handler that hides the card first (or runs first) and then runs the caller's.
  TapHandler hidesFirst(void (ECGMonitorView::*hide)(), TapHandler handler);
  TapHandler runsFirst(void (ECGMonitorView::*hide)(), TapHandler handler);
  TapHandler opensHelp(std::optional<std::string> KVQWebLinks::*page);
  std::shared_ptr<ZQEcgMonitorHUDView> cardWithImage(const std::string& title,
                                                     const std::string& message,
                                                     std::optional<platform::graphics::Image> image,
                                                     std::optional<std::string> topButton,
                                                     TapHandler topHandler,
                                                     std::optional<std::string> bottomButton,
                                                     TapHandler bottomHandler,
                                                     const std::string& linkTitle,
                                                     TapHandler linkHandler);
  void setWaitingTexts(const std::string& title, const std::string& message);

  std::shared_ptr<KVQEcgRecordingConfig> recording_;
  std::weak_ptr<platform::ui::View> processingHost_;
};

}  // namespace ritmova
