// KVQEcgMonitorViewController: the kit's public recording screen. The app makes it with a
// recording configuration, presents it (or a subclass of it) and hears the outcome through
// KVQEcgMonitorDelegate. It picks the view model by device type (six-lead or single-lead), turns
// every change of the model's observables into something on the monitor view, reacts to every
// error with a card or an alert, and publishes one KVQEcgMonitorState whose changes bring the
// delegate's completion and error calls. Everything runs on the main thread; observer blocks, card
// and alert handlers hold the screen weakly; the delegate is held weakly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecord.h"
#include "../interface/KVQEcgRecordingConfig.h"
#include "../interface/KVQManager.h"
#include "../interface/ZQObservable.h"
#include "ECGMonitorView.h"
#include "KVQEcgMonitorState.h"
#include "ZQMonitorViewModelProtocol.h"
#include "platform/foundation/ByteCountFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

namespace ritmova {

class KVQEcgMonitorViewController;

// Every method is optional: the defaults say "not implemented" where the screen asks.
class KVQEcgMonitorDelegate {
 public:
  virtual ~KVQEcgMonitorDelegate() = default;
  virtual bool respondsToDidCancelWithError() const { return false; }
  virtual void ecgMonitorViewControllerDidCancelWithError(KVQEcgMonitorViewController&,
                                                          const std::optional<platform::Error>&) {}
  virtual bool respondsToDidPressSetting() const { return false; }
  virtual void ecgMonitorViewControllerDidPressSettingWithConfig(
      KVQEcgMonitorViewController&,
      const std::shared_ptr<KVQEcgRecordingConfig>&) {}
  virtual bool respondsToDidCompleteRecording() const { return false; }
  virtual void ecgMonitorViewControllerDidCompleteRecording(
      KVQEcgMonitorViewController&,
      const std::shared_ptr<const KVQEcgRecord>&) {}
  virtual bool respondsToDidEncounterError() const { return false; }
  virtual void ecgMonitorViewControllerDidEncounterError(KVQEcgMonitorViewController&,
                                                         const std::optional<platform::Error>&) {}
  // nullopt: not implemented.
  virtual std::optional<bool> showCancelButtonInEcgMonitorViewController(
      KVQEcgMonitorViewController&) {
    return std::nullopt;
  }
  virtual std::optional<bool> showSettingsButtonInEcgMonitorViewController(
      KVQEcgMonitorViewController&) {
    return std::nullopt;
  }
  virtual std::shared_ptr<platform::ui::BarButtonItem> rightItemViewForEcgMonitorViewController(
      KVQEcgMonitorViewController&) {
    return nullptr;
  }
  virtual std::shared_ptr<platform::ui::BarButtonItem> leftItemViewForEcgMonitorViewController(
      KVQEcgMonitorViewController&) {
    return nullptr;
  }
  virtual std::optional<std::string> confirmRecordingMessageForEcgMonitorViewController(
      KVQEcgMonitorViewController&) {
    return std::nullopt;
  }
  // YES when not implemented.
  virtual bool showDeviceInfoInConfirmRecordingForEcgMonitorViewController(
      KVQEcgMonitorViewController&) {
    return true;
  }
  virtual void ecgMonitorViewControllerDidChangeLeadsConfig(KVQEcgMonitorViewController&, int64_t) {
  }
  virtual bool respondsToDidEncounterAudioError() const { return false; }
  virtual void ecgMonitorViewControllerDidEncounterAudioError(
      KVQEcgMonitorViewController&,
      const std::optional<platform::Error>&) {}
};

class KVQEcgMonitorViewController : public platform::ui::ViewController,
                                    public ECGMonitorViewDelegate,
                                    public platform::ui::BrowserViewControllerDelegate {
 public:
  // initWithConfig:error: nullptr with code 3 for no configuration and code 2 for a device and
  // leads configuration that do not pair.
  static std::shared_ptr<KVQEcgMonitorViewController> initWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      std::optional<platform::Error>* error);
  // initWithConfig: (subclasses): nullptr for no configuration; the pairing is not checked.
  static std::shared_ptr<KVQEcgMonitorViewController> initWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config);
  explicit KVQEcgMonitorViewController(const std::shared_ptr<KVQEcgRecordingConfig>& config);
  ~KVQEcgMonitorViewController() override;

  void updateWithConfig(const std::shared_ptr<KVQEcgRecordingConfig>& config);
  void stopMonitor();

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  bool shouldAutorotate() override;

  std::weak_ptr<KVQEcgMonitorDelegate> delegate;
  std::shared_ptr<KVQEcgRecordingConfig> ecgRecordingConfig;
  std::shared_ptr<ECGMonitorView> monitorView;
  std::shared_ptr<ZQMonitorViewModelProtocol> viewModel;
  std::shared_ptr<ZQObservable> monitorState;
  std::shared_ptr<const KVQEcgRecord> record;
  std::optional<platform::Error> error;
  bool shouldDismissMonitorViewControllerAfterSafariDismissal = false;
  bool settingsMenuEnabledFlag = true;
  std::shared_ptr<KVQStub> stub;

  // The navigation bar's pieces, as last built.
  static std::string navBarTitleForConfig(const std::shared_ptr<KVQEcgRecordingConfig>& config);
  static std::string adjustForScreenWidthTitle(const std::string& title);
  void updateNavBarTitle(const std::string& title);
  std::shared_ptr<platform::ui::Label> titleLabel;

  // Resets and actions.
  void resetViewAnimated(bool animated);
  void resetSessionUI();
  void resetMonitorRecordingAndSessionUIWithAnimation(bool animated);
  void resetRecordingUIWithGridHiddenAnimated(bool animated);
  void didPressCancelButton();
  void didPressSettingButton();
  void backOrCloseButtonTapped();
  void presentSafariViewControllerForUrlString(const std::string& url, bool shouldDismiss);
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  void startEcgMonitorIfAllowed();

  // Error handling.
  void handleError(const std::optional<platform::Error>& error);
  void handleEvaluationError(const std::optional<platform::Error>& error);
  void displayAudioErrorScreenWithError(const std::optional<platform::Error>& error);

  // From the monitor view.
  void ecgMonitorViewChangedSingleLeadModeEnabled(ECGMonitorView& view, bool enabled) override;
  void ecgMonitorViewSafariViewControllerDidPop(ECGMonitorView& view) override;
  void settingsMenuEnabled(bool enabled) override { settingsMenuEnabledFlag = enabled; }
  void closeButtonEnabled(bool enabled) override;
  void ecgMonitorViewDidPressBuyPulsorMobileButton(ECGMonitorView&) override;
  void ecgMonitorViewDidPressNeedHelpButton(ECGMonitorView&) override;
  void browserViewControllerDidFinish(platform::ui::BrowserViewController&) override;

 private:
  std::weak_ptr<KVQEcgMonitorViewController> weakSelf();
  void registerObservers();
  void unregisterObservers();
  void buildNavigationBar();
  void publish(ZQRecordingState state,
               const std::shared_ptr<KVQEcgRecord>& record,
               const std::optional<platform::Error>& error);
  ZQRecordingState currentState() const;
  void showRecordingUI();
  void hideRecordingViewAnimated(bool animated);

  void respondToECGRecordingChange(const platform::Value& value);
  void respondToLeadValuesChange(const platform::Value& value);
  void respondToBluetoothChange(const platform::Value& value);
  void respondToBatteryLevelChange(const platform::Value& value);
  void respondToElapsedTimeChange(const platform::Value& value);
  void respondToLeadsChange(const platform::Value& value);
  void respondToHeartRateChange(const platform::Value& value);
  void respondToSignalStrengthChange(const platform::Value& value);
  void respondToMonitorStateChange(const platform::Value& value);

  std::unique_ptr<platform::ByteCountFormatter> byteCountFormatter_;
  platform::NotificationCenter::Token backgroundObserver_, foregroundObserver_;
};

}  // namespace ritmova
