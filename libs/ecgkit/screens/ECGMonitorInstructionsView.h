// ECGMonitorInstructionsView: what the recording screen shows before a recording starts, by
// device. The single-lead sound recorder gets an overlay card: "Touch the electrodes to start
// recording", the finger picture and an "I need help" link that opens the help page (the app's
// link, else the kit's) in the in-app browser. The combined blood-pressure and ECG monitor gets
// its instruction text (the configuration's, else the three built-in steps), above the
// configuration's instruction video when it names one. Any other device gets no view.
//
// ECGMonitorRecordingView: the live trace area on the ECG paper. The six-lead device in its
// six-lead configuration has a second trace (leads 4 to 6) that shows beside the first only in
// landscape; lying the phone flat keeps the arrangement of the last upright orientation. Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecordingConfig.h"
#include "../ui/PRJMapping.h"
#include "ECGView.h"
#include "ZQEcgMonitorHUDView.h"
#include "platform/app/DeviceOrientation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BrowserViewController.h"

namespace ritmova {

class ECGMonitorInstructionsView;

class ECGMonitorInstructionViewDelegate {
 public:
  virtual ~ECGMonitorInstructionViewDelegate() = default;
  virtual void ecgMonitorInstructionViewDidPressBuyPulsorMobileButton(ECGMonitorInstructionsView&) {
  }
  virtual void ecgMonitorInstructionViewDidPressNeedHelpButton(ECGMonitorInstructionsView&) {}
  virtual void ecgMonitorInstructionViewSafariDidPop(ECGMonitorInstructionsView&) = 0;
};

class ECGMonitorInstructionsView : public PRJProjectableView,
                                   public platform::ui::BrowserViewControllerDelegate {
 public:
  // initWithConfig:delegate: nullptr for a device other than the single-lead recorder and the
  // combined monitor.
  static std::shared_ptr<ECGMonitorInstructionsView> create(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      std::weak_ptr<ECGMonitorInstructionViewDelegate> delegate);

  void didPressBuyPulsorMobileButton();
  void didPressNeedHelpButton();
  // safariViewControllerDidFinish:
  void browserViewControllerDidFinish(platform::ui::BrowserViewController&) override;
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override;

  std::weak_ptr<ECGMonitorInstructionViewDelegate> delegate;
  std::shared_ptr<ZQEcgMonitorHUDView> hudView;
  std::shared_ptr<platform::ui::View> instructionsView;
  bool forceLandscape = false;

 private:
  ECGMonitorInstructionsView() { laysOutInSafeArea_ = true; }
};

class ECGMonitorRecordingView : public platform::ui::View {
 public:
  // initWithRecording:
  static std::shared_ptr<ECGMonitorRecordingView> create(
      const std::shared_ptr<KVQEcgRecordingConfig>& config);
  ~ECGMonitorRecordingView() override;

  // The recording mode of the traces: 1 for the six-lead device outside its single-lead
  // configuration, else 0.
  static int32_t recordingModeForConfig(const std::shared_ptr<KVQEcgRecordingConfig>& config);
  // The six-lead device in its six-lead configuration.
  static bool isQuillonDualLeadWithDevice(const std::shared_ptr<KVQEcgRecordingConfig>& config);

  void setModeWithRecording(const std::shared_ptr<KVQEcgRecordingConfig>& config);
  void startRenderingEcg();
  void stopRenderingEcg();
  void showNormalBeatWithSampleCountDelay(int64_t samples);
  const std::shared_ptr<ECGView>& getEcgView() const { return ecgView; }
  const std::shared_ptr<ECGView>& getEcgViewRight() const { return ecgViewRight; }
  void orientationDidChange();
  void layoutSubviews() override;

  std::shared_ptr<ECGView> ecgView;
  std::shared_ptr<ECGView> ecgViewRight;
  platform::DeviceOrientation lastOrientation = platform::DeviceOrientation::unknown;

 private:
  ECGMonitorRecordingView() = default;
  void createEcgViewRightWithEcgViewAttributes(const ECGView& attributes);
  platform::NotificationCenter::Token orientationObserver_;
};

}  // namespace ritmova
