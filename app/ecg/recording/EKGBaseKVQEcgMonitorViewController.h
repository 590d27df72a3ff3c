// EKGBaseKVQEcgMonitorViewController: the app's recording screen over the kit's. It adds a close
// button and a settings menu, keeps the combined monitor's recording in landscape with the
// automatic transfers paused, and stores every finished recording as an EKGRecord with its trace
// image before it pushes the result scene (the combined monitor's when the user's settings name
// it), holding a detached copy. It posts nothing and uploads nothing. Main thread.
#pragma once

#include <memory>

#include "RitmovaKitLite.h"

namespace vantaline {

// The opener's side of the screen's menu; every operation is optional.
class EKGBaseKVQEcgMonitorViewControllerDelegate {
 public:
  virtual ~EKGBaseKVQEcgMonitorViewControllerDelegate() = default;
  virtual void ekgSettingsOptionsAction() {}
  virtual void ekgDeviceListAction() {}
  // False when the menu opens, true when it is left by any choice.
  virtual void manageOrientationWithIsOrientationRequired(bool /*isOrientationRequired*/) {}
};

class EKGBaseKVQEcgMonitorViewController : public ritmova::KVQEcgMonitorViewController,
                                           public ritmova::KVQEcgMonitorDelegate {
 public:
  // The screen for the configuration, its own kit delegate; none without a configuration.
  static std::shared_ptr<EKGBaseKVQEcgMonitorViewController> initWithConfig(
      const std::shared_ptr<ritmova::KVQEcgRecordingConfig>& config);
  explicit EKGBaseKVQEcgMonitorViewController(
      const std::shared_ptr<ritmova::KVQEcgRecordingConfig>& config);

  // Held strongly: the opener that gets the menu's choices.
  std::shared_ptr<EKGBaseKVQEcgMonitorViewControllerDelegate> recordingDelegate;
  // Presented from the dashboard (dismissed on close) rather than pushed (popped on close).
  bool viewFromDashboard = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotate() override;
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;

  // The close button.
  void crossButtonAction();
  // Stops the monitor, unlocks the orientation (all on a pad, portrait elsewhere), posts
  // "dashboardResetOrientation" 0.5 s later, resumes the automatic transfers after the combined
  // monitor, then, when leaving, dismisses or pops the screen.
  void close(bool leavingScreen);
  // The menu: "ekg_change_device_title" (more than one offered recorder), "ekg_settings_title",
  // "def_cancel".
  void showSettingsSheet();
  // Stores the kit's finished recording and pushes its result scene.
  void finishRecording(const std::shared_ptr<const ritmova::KVQEcgRecord>& record);

  // The kit's delegate.
  std::optional<bool> showSettingsButtonInEcgMonitorViewController(
      ritmova::KVQEcgMonitorViewController&) override {
    return true;
  }
  std::shared_ptr<platform::ui::BarButtonItem> leftItemViewForEcgMonitorViewController(
      ritmova::KVQEcgMonitorViewController&) override;
  bool respondsToDidCancelWithError() const override { return true; }
  void ecgMonitorViewControllerDidCancelWithError(ritmova::KVQEcgMonitorViewController&,
                                                  const std::optional<platform::Error>&) override;
  bool respondsToDidPressSetting() const override { return true; }
  void ecgMonitorViewControllerDidPressSettingWithConfig(
      ritmova::KVQEcgMonitorViewController&,
      const std::shared_ptr<ritmova::KVQEcgRecordingConfig>&) override;
  bool respondsToDidCompleteRecording() const override { return true; }
  void ecgMonitorViewControllerDidCompleteRecording(
      ritmova::KVQEcgMonitorViewController&,
      const std::shared_ptr<const ritmova::KVQEcgRecord>& record) override;
  bool respondsToDidEncounterError() const override { return true; }
  void ecgMonitorViewControllerDidEncounterError(ritmova::KVQEcgMonitorViewController&,
                                                 const std::optional<platform::Error>&) override;
  void ecgMonitorViewControllerDidChangeLeadsConfig(ritmova::KVQEcgMonitorViewController&,
                                                    int64_t leadsConfig) override;

 private:
  // The title "record_ekg_message" in place of the kit's "Record EKG" (the six-lead titles
  // stay), and the heart rate in "def_bpm_title".
  void showAppTexts();
  void menuChoice(const std::string& action, bool deviceList);
  void showMessage(const std::string& message);
};

}  // namespace vantaline
