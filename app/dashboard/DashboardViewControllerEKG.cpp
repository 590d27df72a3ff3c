// ECG recording from the dashboard: the choice between the recording and the ECG device list,
// the transfer guard of the combined monitor, and the screens the recording switches to.

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "data/UserEKGSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "ecg/recording/EKGBaseKVQEcgMonitorViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "ui/AppHost.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace dashboardekg {

constexpr const char* kTessaro = "KVQDeviceTypeTessaroOne";

// The user's chosen recorder; none without a settings record.
std::optional<std::string> chosenDeviceType() {
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto settings =
      (*database)->object<UserEKGSettings>(platform::Value(UserProfileManager::currentUserEmail()));
  if (!settings)
    return std::nullopt;
  return UserEKGSettings(*settings).deviceType();
}

bool hasActiveCombinedMonitor() {
  auto database = platform::db::Database::open();
  if (!database)
    return false;
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  return ConnectedDevice::pairedDevices(emea ? "593" : "337", "0", 1, true, **database).has_value();
}

std::shared_ptr<platform::ui::ViewController> fromStoryboard(const std::string& identifier) {
  auto storyboard = platform::ui::Storyboard::named("EKGRecording");
  return storyboard ? storyboard->instantiateViewController(identifier) : nullptr;
}

// The recording screen holds its opener strongly: this forwarder reaches the dashboard without
// keeping it.
class RecordingRequests : public EKGBaseKVQEcgMonitorViewControllerDelegate {
 public:
  explicit RecordingRequests(std::weak_ptr<platform::ui::ViewController> dashboard)
      : dashboard_(std::move(dashboard)) {}
  void ekgSettingsOptionsAction() override {
    if (auto d = dashboard())
      d->ekgSettingsOptionsAction();
  }
  void ekgDeviceListAction() override {
    if (auto d = dashboard())
      d->ekgDeviceListAction();
  }
  void manageOrientationWithIsOrientationRequired(bool required) override {
    if (auto d = dashboard())
      d->manageOrientationWithIsOrientationRequired(required);
  }

 private:
  std::shared_ptr<DashboardViewController> dashboard() const {
    return std::dynamic_pointer_cast<DashboardViewController>(dashboard_.lock());
  }
  std::weak_ptr<platform::ui::ViewController> dashboard_;
};

}  // namespace dashboardekg

std::string DashboardViewController::ekgScreenName() const {
  return isBPAndEKGView ? "DASHBOARD_BP_EKG_SCREEN" : "DASHBOARD_EKG_SCREEN";
}

void DashboardViewController::presentEKGScreen(
    const std::shared_ptr<platform::ui::ViewController>& screen,
    platform::ui::ModalPresentationStyle style,
    std::function<void()> completion) {
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  auto wrapper = BaseNavigationController::make(screen);
  wrapper->modalPresentationStyle = style;
  navigation->present(wrapper, true, std::move(completion));
}

void DashboardViewController::takeEKGReading() {
  auto& center = platform::NotificationCenter::defaultCenter();
  if (ekgDeviceObserver_)
    center.removeObserver(ekgDeviceObserver_);
  if (ekgSettingsObserver_)
    center.removeObserver(ekgSettingsObserver_);
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  ekgDeviceObserver_ =
      center.addObserver("ekgDeviceChanged", [weak](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          self->showEKGDeviceListView();
      });
  ekgSettingsObserver_ =
      center.addObserver("ekgSettingsChanged", [weak](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          self->showEKGSettings();
      });

  const auto type = dashboardekg::chosenDeviceType();
  if (type == std::optional<std::string>("KVQDeviceTypeUnknown")) {
    showEKGDeviceListView();
    return;
  }
  if (type != std::optional<std::string>(dashboardekg::kTessaro)) {
    showEKGRecording();
    return;
  }
  if (!dashboardekg::hasActiveCombinedMonitor()) {
    showEKGDeviceListView();
    return;
  }
  if (ConnectivityManager::shared().isSyncingStatus()) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  showEKGRecording();
}

void DashboardViewController::showEKGRecording() {
  WQAnalytics::shared().trackAction("SHOW_EKG_RECORDING_ACTION", ekgScreenName(), {});
  // The recording screen of the user's chosen recorder, made with its configuration.
  auto recording = EKGBaseKVQEcgMonitorViewController::initWithConfig(
      EKGConnectivityManager::shared().recordingConfiguration(std::nullopt));
  if (!recording)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  recording->recordingDelegate = std::make_shared<dashboardekg::RecordingRequests>(weak);
  recording->viewFromDashboard = true;
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock());
    if (self && self->ekgBloodPressureView)
      self->ekgBloodPressureView->ekgWithBpTableView->setContentOffset(platform::ui::Point(0, 0),
                                                                       false);
  });
  presentEKGScreen(recording, platform::ui::ModalPresentationStyle::overFullScreen, [weak] {
    auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock());
    if (!self ||
        dashboardekg::chosenDeviceType() != std::optional<std::string>(dashboardekg::kTessaro))
      return;
    // The combined monitor's recorder records in landscape.
    self->forceChangeOrientation = true;
    if (auto host = AppHost::current())
      host->setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
    auto& screen = platform::ui::Screen::main();
    screen.setOrientation(screen.orientation() == platform::ui::InterfaceOrientation::landscapeRight
                              ? platform::ui::InterfaceOrientation::landscapeLeft
                              : platform::ui::InterfaceOrientation::landscapeRight);
  });
}

void DashboardViewController::showEKGDeviceListView() {
  WQAnalytics::shared().trackAction("SHOW_EKG_DEVICE_LIST_ACTION", ekgScreenName(), {});
  auto list = dashboardekg::fromStoryboard("EKGReadingViewController");
  forceChangeOrientation = true;
  presentEKGScreen(list, platform::ui::ModalPresentationStyle::fullScreen, [] {});
}

void DashboardViewController::ekgDeviceListAction() {
  dismiss(true);
  platform::DispatchQueue::main()->asyncAfter(
      0.3, [] { platform::NotificationCenter::defaultCenter().post("ekgDeviceChanged"); });
}

void DashboardViewController::ekgSettingsOptionsAction() {
  dismiss(true);
  platform::DispatchQueue::main()->asyncAfter(
      0.3, [] { platform::NotificationCenter::defaultCenter().post("ekgSettingsChanged"); });
}

}  // namespace vantaline
