// The dashboard's tile requests (the insight strip, the temperature tile, the blood-pressure
// readings panel, the manual entries and the switch to the blood pressure with ECG tile) and the
// progress bar of the older app's data migration. The hand-over to the partner heart-rhythm app
// (openSivaroApp) lives with the partner-app pop-up in DashboardViewControllerBloodPressure.cpp.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardScenes.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/thermometer/EnablingYourThermometerDeviceViewController.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "insights/InsightsNavigation.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/VideoPlayListViewController.h"
#include "sync/SynchronizationOperation.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace vantaline {

namespace dashboardrequests {

// The sonic thermometer's local name.
constexpr const char* kSonicThermometerName = "MODEL_TQ_415D_K";
constexpr double kFirstReadingsCheckDelay = 0.2;

struct InsightAnalytics {
  int type;
  const char* action;
  const char* screen;
  const char* screenView;
};

constexpr InsightAnalytics kInsightAnalytics[] = {
    {3, "DASHBOARD_ACTIVITY_INSIGHT_ACTION", "DASHBOARD_ACTIVITY", "TodayInsightsActivityScreen"},
    {4, "DASHBOARD_SLEEP_INSIGHT_ACTION", "DASHBOARD_SLEEP", "TodayInsightsSleepScreen"},
    {5, "DASHBOARD_WEIGHT_INSIGHT_ACTION", "DASHBOARD_WEIGHT", "TodayInsightsWeightScreen"},
};

using dashboardscenes::scene;

// The step on the main queue, in order with the other work queued there, while the screen exists.
void onMainQueue(platform::ui::ViewController& screen,
                 std::function<void(DashboardViewController&)> step) {
  std::weak_ptr<platform::ui::ViewController> weak = screen.weak_from_this();
  platform::DispatchQueue::main()->async([weak, step = std::move(step)] {
    if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
      step(*self);
  });
}

}  // namespace dashboardrequests

// --- The insight strip ---

void DashboardViewController::openInsights(int forTile) {
  // The extended overview's strip gives -1: no page lies before the first one.
  if (forTile <= 0)
    return;
  auto screen =
      dashboardrequests::scene<InsightsViewController>("Insights", "InsightsViewController");
  if (!screen)
    return;
  screen->viewModel->viewType = InsightsViewType::normal;
  screen->viewModel->selectedIndex = forTile < 5 ? forTile - 1 : forTile - 2;
  for (const auto& row : dashboardrequests::kInsightAnalytics) {
    if (row.type != forTile)
      continue;
    auto& analytics = WQAnalytics::shared();
    analytics.trackAction(row.action, row.screen, {});
    analytics.trackDashboardScreen(row.screenView);
  }
  presentScreen(screen, Presentation::pushed);
}

// --- The temperature tile ---

void DashboardViewController::takeNewTemperatureReading() {
  bool registered = false;
  if (auto database = platform::db::Database::open(); database && *database)
    registered =
        ConnectedDevice::activeDevice(dashboardrequests::kSonicThermometerName, false, **database)
            .has_value();
  else
    LogManager::addLog(
        "DashboardViewController: ",
        "the thermometer's registration cannot be read: " + database.error().description());
  if (registered) {
    showTemperatureReadingInstructions();
    return;
  }
  auto screen = dashboardrequests::scene<EnablingYourThermometerDeviceViewController>(
      "ThermometerEnableDevice", "EnablingYourThermometerDeviceViewController");
  if (!screen)
    return;
  screen->viewType = PairingViewType::dashboard;
  screen->selectedDeviceModel = ConnectedDeviceManager::shared().thermometerDeviceModel();
  // The navigation controller styles its bar white with "#0A1F44" Lato-Regular 15 titles.
  auto navigation = BaseNavigationController::make(screen);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  if (auto* own = navigationController())
    own->present(navigation, true);
}

void DashboardViewController::toggleTemperatureUnit() {
  // The switch stands for the unit the tile does not show, also when a download changed the
  // stored one since the tile was drawn.
  auto& temperatures = TemperatureDataManager::shared();
  const bool saved =
      temperatureDashboardView && temperatureDashboardView->temperatureView
          ? temperatures.setTemperatureUnit(
                temperatureDashboardView->temperatureView->viewModel.temperatureUnit == 0 ? 1 : 0)
          : temperatures.toggleTemperatureUnit();
  if (!saved)
    return;
  if (!UserProfileManager::isFullOfflineUser()) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    // A failed upload leaves the profile unsynced for the next synchronisation.
    ProfileOperation::uploadProfile(
        nullptr, ProfileOperation::consentFlag(), [weak](const platform::Dictionary&) {
          auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock());
          if (self && self->temperatureDashboardView)
            self->temperatureDashboardView->reloadData();
        });
  }
  if (temperatureDashboardView)
    temperatureDashboardView->reloadData();
}

std::shared_ptr<platform::ui::ViewController> DashboardViewController::viewControllerForSegue() {
  return shared_from_this();
}

void DashboardViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                              platform::Object*) {
  if (segue.identifier != "AddManualTemperatureViewController")
    return;
  auto navigation =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(segue.destination);
  auto entry = std::dynamic_pointer_cast<AddManualTemperatureViewController>(
      navigation ? navigation->topViewController() : segue.destination);
  if (!entry)
    return;
  segue.destination->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  entry->delegate =
      std::dynamic_pointer_cast<AddManualTemperatureViewControllerDelegate>(shared_from_this());
}

void DashboardViewController::didAddManualTemperatureReading() {
  if (temperatureDashboardView)
    temperatureDashboardView->reloadData();
}

// --- The readings panel of the blood-pressure tile ---

void DashboardViewController::openTellUsAboutYourDay() {
  WQAnalytics::shared().trackAction("DASHBOARD_TELL_US_ABOUT_YOUR_DAY_ACTION", "DASHBOARD_BP", {});
  performSegue("TellUsAboutYourViewController", this);
}

void DashboardViewController::openUnderstandingYourReadings() {
  WQAnalytics::shared().trackAction("DASHBOARD_UNDERSTANDING_YOUR_READINGS_ACTION",
                                    "BP_DASHBOARD_LATEST_READING_SCREEN", {});
  showUnderstandReadings();
}

void DashboardViewController::openVideos() {
  WQAnalytics::shared().trackAction("DASHBOARD_VIEW_VIDEOS_ACTION",
                                    "BP_DASHBOARD_LATEST_READING_SCREEN", {});
  presentScreen(
      dashboardscenes::scene<VideoPlayListViewController>("Videos", "VideoPlayListViewController"),
      Presentation::pushed);
}

// --- Manual entries and the blood-pressure onboarding ---

void DashboardViewController::didAddManualReading() {
  if (ekgBloodPressureView)
    ekgBloodPressureView->refresh();
  performAfter(dashboardrequests::kFirstReadingsCheckDelay,
               [](DashboardViewController& self) { self.checkFirstReadings(); });
}

void DashboardViewController::didAddManualOxygenReading() {
  // The container reloads only the standard tile it holds.
  if (isOxygenDashboardEnabled() && dashboardOxygenView)
    dashboardOxygenView->reload();
}

void DashboardViewController::showBloodPressureWithECGTile() {
  currentTileIndex = bloodPressureEKGTile;
  if (dashBoardTilesView) {
    dashBoardTilesView->selectedIndex = bloodPressureEKGTile;
    dashBoardTilesView->setupTiles(true);
    dashBoardTilesView->reloadTiles(true);
  }
  auto placeholder = disabledView();
  if (ekgBloodPressureView) {
    ekgBloodPressureView->setHidden(!placeholder->isHidden());
    ekgBloodPressureView->viewType = EKGViewType::bpAndEKG;
    if (vitalsView)
      vitalsView->bringSubviewToFront(ekgBloodPressureView.get());
  }
  placeholder->configure(DisabledView::ViewType::ekg);
  if (overViewRepositionMeasurementView)
    overViewRepositionMeasurementView->setHidden(true);
  if (ekgBloodPressureView)
    ekgBloodPressureView->refresh();
  updateRightBarButtons(placeholder->isHidden());
}

void DashboardViewController::didChooseLaterForBloodPressure() {
  checkReminderAndPPWAlert(false);
  if (bloodPressureDashboardView)
    bloodPressureDashboardView->reloadView(true);
}

// --- The migration of the older app's readings ---

std::string DashboardViewController::migrationPercentageText(float fraction) {
  const double percentage = std::isfinite(fraction) ? static_cast<double>(fraction) * 100 : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.f%%", percentage);
  return text;
}

namespace dashboardrequests {

// The banner at `fraction` of the copy; on the main queue.
void showMigrationProgress(DashboardViewController& self, float fraction) {
  if (!self.tdGlobalMigrationProgressView)
    return;
  auto& bar = *self.tdGlobalMigrationProgressView;
  if (bar.progressBar)
    bar.progressBar->setProgress(std::isfinite(fraction) ? fraction : 0);
  if (bar.progressText)
    bar.progressText->setText(
        Utilities::formatted(localized("data_migration_progress"),
                             {DashboardViewController::migrationPercentageText(fraction)}));
  if (self.tdGlobalMigrationProgressViewHeight)
    self.tdGlobalMigrationProgressViewHeight->setConstant(bar.requiredHeight());
}

}  // namespace dashboardrequests

void DashboardViewController::updateMigrationProgress(float fraction) {
  dashboardrequests::onMainQueue(*this, [fraction](DashboardViewController& self) {
    dashboardrequests::showMigrationProgress(self, fraction);
  });
}

void DashboardViewController::tdGlobalDataMigrationStarted(const platform::Notification&) {
  // Delivered on the main queue, in the order the copy posted it: the banner's 0% is shown at
  // once, before the shares the copy reports after the start. Passing it on through the main
  // queue once more would let it land after a page stored meanwhile and hide that page's share.
  dashboardrequests::showMigrationProgress(*this, 0);
  updateRightBarButtons(disabledView()->isHidden());
}

void DashboardViewController::tdGlobalDataMigrationFailed(const platform::Notification&) {
  dashboardrequests::onMainQueue(*this, [](DashboardViewController& self) {
    if (self.tdGlobalMigrationProgressViewHeight)
      self.tdGlobalMigrationProgressViewHeight->setConstant(0);
    self.updateRightBarButtons(self.disabledView()->isHidden());
  });
}

void DashboardViewController::tdGlobalDataMigrationSuccess(const platform::Notification&) {
  dashboardrequests::onMainQueue(*this, [](DashboardViewController& self) {
    if (self.tdGlobalMigrationProgressViewHeight)
      self.tdGlobalMigrationProgressViewHeight->setConstant(0);
    self.updateRightBarButtons(self.disabledView()->isHidden());
    TDGlobalMigrationManager::shared().stopObservingMigrationNotifications(self);
  });
}

}  // namespace vantaline
