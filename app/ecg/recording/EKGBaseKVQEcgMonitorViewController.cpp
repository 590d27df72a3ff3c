/*
 * Puts the app's behaviour around the kit's recording screen by acting as that screen's kit
 * delegate. With the Tessaro device selected, viewWillAppear locks landscape and pauses the
 * automatic transfers, and close() is what releases the lock and resumes them. A finished
 * recording travels from the kit's record to a dictionary, to a stored record and its trace image,
 * and then as a copy to the pushed result screen. Menu choices stop the monitor through
 * close(false) and leave the next navigation step to recordingDelegate.
 */
#include "ecg/recording/EKGBaseKVQEcgMonitorViewController.h"

#include "analytics/WQAnalytics.h"
#include "data/UserEKGSettings.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGDeviceModel.h"
#include "ecg/recording/EKGRecordingServices.h"
#include "ecg/recording/EKGResultScenes.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "ui/AppHost.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace ekgmonitor {

constexpr const char* kScreen = "EKG_MONITOR_SCREEN";

// Without current settings the type is an empty string, so the analytics events are still sent,
// with an empty device value.
std::string settingsDeviceType() {
  auto settings = UserEKGSettings::current();
  return settings ? settings->deviceType() : std::string();
}

// The lock lives in the app host, not in this screen, so it outlasts the screen until another call
// replaces it. With no current host the request is dropped.
void lockOrientation(platform::ui::InterfaceOrientationMask mask) {
  if (auto host = AppHost::current())
    host->setOrientationLock(mask);
}

bool isPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

}  // namespace ekgmonitor

std::shared_ptr<EKGBaseKVQEcgMonitorViewController>
EKGBaseKVQEcgMonitorViewController::initWithConfig(
    const std::shared_ptr<ritmova::KVQEcgRecordingConfig>& config) {
  if (!config)
    return nullptr;
  auto screen = std::make_shared<EKGBaseKVQEcgMonitorViewController>(config);
  // Set here and not in the constructor, because the shared pointer to the screen exists only once
  // make_shared has returned.
  screen->delegate = std::static_pointer_cast<ritmova::KVQEcgMonitorDelegate>(screen);
  return screen;
}

EKGBaseKVQEcgMonitorViewController::EKGBaseKVQEcgMonitorViewController(
    const std::shared_ptr<ritmova::KVQEcgRecordingConfig>& config)
    : ritmova::KVQEcgMonitorViewController(config) {}

void EKGBaseKVQEcgMonitorViewController::viewDidLoad() {
  ritmova::KVQEcgMonitorViewController::viewDidLoad();
  const std::string name =
      WQAnalytics::shared().screenName("EKGBaseKVQEcgMonitorViewController", "");
  if (!name.empty())
    WQAnalytics::shared().trackScreen(name);
}

void EKGBaseKVQEcgMonitorViewController::viewWillAppear(bool animated) {
  ritmova::KVQEcgMonitorViewController::viewWillAppear(animated);
  showAppTexts();
  // The texts above apply with every recorder; the landscape lock and the pause of the transfers
  // are for the Tessaro device alone.
  if (!EKGDeviceManager::shared().isTessaroDeviceSelected())
    return;
  ekgmonitor::lockOrientation(platform::ui::InterfaceOrientationMask::landscape);
  EKGRecordingServices::shared()->stopAllAutoDataTransfer();
}

void EKGBaseKVQEcgMonitorViewController::showAppTexts() {
  // The kit's texts come in English only; the title and the heart rate's unit are texts the app
  // has in the user's language.
  if (titleLabel && titleLabel->text() == ritmova::KVQLocalizedString::recordEKG())
    updateNavBarTitle(localized("record_ekg_message"));
  // Each link of the chain can be null, so the unit is set only when the kit has built the heart
  // rate view.
  if (monitorView && monitorView->headerView && monitorView->headerView->heartTimerView)
    monitorView->headerView->heartTimerView->setUnitText(localized("def_bpm_title"));
}

bool EKGBaseKVQEcgMonitorViewController::shouldAutorotate() {
  // Queued on the main queue, so the lock is set after this rotation query has returned and not in
  // the middle of it.
  if (EKGDeviceManager::shared().isTessaroDeviceSelected())
    platform::DispatchQueue::main()->async(
        [] { ekgmonitor::lockOrientation(platform::ui::InterfaceOrientationMask::landscape); });
  return true;
}

platform::ui::InterfaceOrientationMask
EKGBaseKVQEcgMonitorViewController::supportedInterfaceOrientations() {
  // The screen itself allows every orientation; holding it in landscape is left to the app host's
  // lock.
  return platform::ui::InterfaceOrientationMask::all;
}

std::shared_ptr<platform::ui::BarButtonItem>
EKGBaseKVQEcgMonitorViewController::leftItemViewForEcgMonitorViewController(
    ritmova::KVQEcgMonitorViewController&) {
  auto item = std::make_shared<platform::ui::BarButtonItem>();
  item->image = platform::ui::imageNamed("CustomPopupClose");
  item->style = platform::ui::BarButtonItemStyle::plain;
  // The action holds the screen weakly, since a strong capture could keep the screen alive through
  // its own button. The cast is needed because the weak pointer is typed as the base view
  // controller.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  item->action = [weak](platform::ui::BarButtonItem&) {
    if (auto self = std::dynamic_pointer_cast<EKGBaseKVQEcgMonitorViewController>(weak.lock()))
      self->crossButtonAction();
  };
  return item;
}

void EKGBaseKVQEcgMonitorViewController::crossButtonAction() {
  WQAnalytics::shared().trackAction("DISMISS_MONITOR_EKG_ACTION", ekgmonitor::kScreen, {});
  close(true);
}

// A cancel from the kit leaves by the same path as the close button, without the dismiss action
// being tracked; the error is not shown.
void EKGBaseKVQEcgMonitorViewController::ecgMonitorViewControllerDidCancelWithError(
    ritmova::KVQEcgMonitorViewController&,
    const std::optional<platform::Error>&) {
  close(true);
}

void EKGBaseKVQEcgMonitorViewController::ecgMonitorViewControllerDidPressSettingWithConfig(
    ritmova::KVQEcgMonitorViewController&,
    const std::shared_ptr<ritmova::KVQEcgRecordingConfig>&) {
  WQAnalytics::shared().trackAction("MONITOR_EKG_EKG_SETTINGS_ACTION", ekgmonitor::kScreen, {});
  showSettingsSheet();
}

void EKGBaseKVQEcgMonitorViewController::ecgMonitorViewControllerDidCompleteRecording(
    ritmova::KVQEcgMonitorViewController&,
    const std::shared_ptr<const ritmova::KVQEcgRecord>& finished) {
  finishRecording(finished);
}

// An error is only reported to analytics. The screen stays open and the monitor is not stopped
// here, unlike after a cancel.
void EKGBaseKVQEcgMonitorViewController::ecgMonitorViewControllerDidEncounterError(
    ritmova::KVQEcgMonitorViewController&,
    const std::optional<platform::Error>&) {
  WQAnalytics::shared().trackEvent(
      "EKG_MONITORING_FAILURE",
      {platform::Dictionary{
          {"DeviceLocalName", platform::Value(ekgmonitor::settingsDeviceType())}}});
}

void EKGBaseKVQEcgMonitorViewController::ecgMonitorViewControllerDidChangeLeadsConfig(
    ritmova::KVQEcgMonitorViewController&,
    int64_t leadsConfig) {
  // Only the value 2 is saved as true; 1, for instance, is saved as false.
  UserProfileManager::updateEKGLeadsConfig(leadsConfig == 2);
}

void EKGBaseKVQEcgMonitorViewController::showMessage(const std::string& message) {
  auto alert = CustomAlertView::create();
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Works in stages, each needing the one before: the kit's record, its dictionary, the stored
// record, the image, the result screen. A failure up to the storing shows a message and leaves
// this screen open.
void EKGBaseKVQEcgMonitorViewController::finishRecording(
    const std::shared_ptr<const ritmova::KVQEcgRecord>& finished) {
  WQAnalytics::shared().trackAction(
      "EKG_MONITORING_SUCCESS", ekgmonitor::kScreen,
      {platform::Dictionary{{"DeviceType", platform::Value(ekgmonitor::settingsDeviceType())}}});
  if (!finished) {
    showMessage("No record received from the library.");
    return;
  }
  auto dictionary = EKGConnectivityManager::shared().recordDictionary(*finished);
  // A failed conversion gives an empty `stored` just as a failed save does, so one check and one
  // message cover both.
  auto stored = dictionary ? EKGRecordingServices::shared()->makeRecord(*dictionary) : std::nullopt;
  if (!stored) {
    showMessage("Error saving the record.");
    return;
  }
  // Made only after the record is stored, from the stored record itself, and before the copy for
  // the result screen is taken.
  EKGDataManager::shared().makeTraceImage(*stored);
  // Both identifiers must name scenes of the "EKGRecording" storyboard that are
  // EKGRecordingResultScene types, because the code below handles either one through that type.
  const char* identifier = EKGDeviceManager::shared().isTessaroDeviceSelected()
                               ? "VelmoDuetraResultViewController"
                               : "EKGResultsViewController";
  auto result = platform::ui::Storyboard::named("EKGRecording")
                    ->instantiate<EKGRecordingResultScene>(identifier);
  // If the scene or the navigation controller is missing, nothing is pushed, but the recording is
  // already stored and is not lost.
  auto* navigation = navigationController();
  if (!result || !navigation)
    return;
  auto model = std::make_shared<EKGRecordingViewModel>();
  // The result screens work on a detached copy, never on the stored object.
  model->ekgRecord = EKGRecord::fromDictionary(stored->uploadDictionary(), false);
  // The model goes in before the push, so that the result screen has its record when its view
  // loads.
  result->viewModel = model;
  navigation->pushViewController(result, true);
}

// The steps up to the check of leavingScreen run for the menu's choices too; only the removal of
// the screen depends on the argument.
void EKGBaseKVQEcgMonitorViewController::close(bool leavingScreen) {
  stopMonitor();
  ekgmonitor::lockOrientation(ekgmonitor::isPad()
                                  ? platform::ui::InterfaceOrientationMask::all
                                  : platform::ui::InterfaceOrientationMask::portrait);
  // The block captures nothing of the screen, so the notification is posted even when the screen
  // is gone by then.
  platform::DispatchQueue::main()->asyncAfter(
      0.5, [] { platform::NotificationCenter::defaultCenter().post("dashboardResetOrientation"); });
  // The counterpart of stopAllAutoDataTransfer() in viewWillAppear, under the same device
  // condition.
  if (EKGDeviceManager::shared().isTessaroDeviceSelected())
    EKGRecordingServices::shared()->scanDevicesToAddAutoSyncDataTransfer();
  if (!leavingScreen)
    return;
  // The flag has to match how the opener showed the screen: dismiss() ends a presentation, while
  // popping needs the navigation controller that pushed it.
  if (viewFromDashboard) {
    dismiss(true);
    return;
  }
  if (auto* navigation = navigationController())
    navigation->popViewController(false);
}

// The order matters: the opener takes back its orientation handling, the monitor stops and the
// lock is released, and only then is the opener asked to show the device list or the settings.
void EKGBaseKVQEcgMonitorViewController::menuChoice(const std::string& action, bool deviceList) {
  WQAnalytics::shared().trackAction(action, ekgmonitor::kScreen, {});
  if (recordingDelegate)
    recordingDelegate->manageOrientationWithIsOrientationRequired(true);
  close(false);
  if (!recordingDelegate)
    return;
  if (deviceList)
    recordingDelegate->ekgDeviceListAction();
  else
    recordingDelegate->ekgSettingsOptionsAction();
}

void EKGBaseKVQEcgMonitorViewController::showSettingsSheet() {
  using platform::ui::AlertAction;
  using platform::ui::AlertActionStyle;
  auto sheet = platform::ui::AlertController::create(
      "", "", platform::ui::AlertControllerStyle::actionSheet);
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // Each action locks the weak pointer when it is tapped, so a choice made after the screen is
  // gone does nothing.
  auto self = [weak] {
    return std::dynamic_pointer_cast<EKGBaseKVQEcgMonitorViewController>(weak.lock());
  };
  // The sheet goes down on its own when an action is chosen.
  if (EKGDeviceManager::shared().availableEKGDevices().size() > 1)
    sheet->addAction(AlertAction::create(
        localized("ekg_change_device_title"), AlertActionStyle::default_, [self](AlertAction&) {
          if (auto screen = self())
            screen->menuChoice("MONITOR_EKG_CHANGE_DEVICE_ACTION", true);
        }));
  sheet->addAction(AlertAction::create(
      localized("ekg_settings_title"), AlertActionStyle::default_, [self](AlertAction&) {
        if (auto screen = self())
          screen->menuChoice("MONITOR_EKG_EKG_SETTINGS_ACTION", false);
      }));
  sheet->addAction(
      AlertAction::create(localized("def_cancel"), AlertActionStyle::cancel, [self](AlertAction&) {
        // Cancel does not go through close(), so the monitor keeps running and the lock stays;
        // only the opener's orientation handling is given back.
        auto screen = self();
        if (!screen)
          return;
        WQAnalytics::shared().trackAction("MONITOR_EKG_CANCEL_SETTINGS_POPUP_ACTION",
                                          ekgmonitor::kScreen, {});
        if (screen->recordingDelegate)
          screen->recordingDelegate->manageOrientationWithIsOrientationRequired(true);
      }));
  // On a pad an action sheet appears as a popover and needs a place to point at, here the view of
  // the first right bar button.
  if (ekgmonitor::isPad()) {
    const auto& items = navigationItem().rightBarButtonItems;
    if (!items.empty() && items.front()->customView) {
      platform::ui::AlertController::PopoverAnchor anchor;
      anchor.sourceView = items.front()->customView;
      // The rectangle is read in the source view's own coordinates, hence its bounds and not its
      // frame.
      anchor.sourceRect = items.front()->customView->bounds();
      anchor.permittedArrowDirections = platform::ui::PopoverArrowDirection::up;
      sheet->popoverAnchor = anchor;
    }
  }
  // Sent before the sheet appears; menuChoice() and the cancel action send the matching true.
  if (recordingDelegate)
    recordingDelegate->manageOrientationWithIsOrientationRequired(false);
  if (auto* navigation = navigationController())
    navigation->present(sheet, true);
}

}  // namespace vantaline
