// The dashboard's tile reloading and notification routing: every content view reloads together
// (on appearing, in the foreground, after a sync or a transfer), the single reload notifications,
// the tile a notification type opens, the insight strip and the first-readings check with the
// pulse-wave alert.
#include "analytics/WQNotifications.h"
#include "dashboard/DashboardDatabase.h"
#include "dashboard/DashboardViewController.h"
#include "data/UserAppSettings.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "insights/InsightManager.h"
#include "insights/InsightView.h"
#include "medication/ReminderViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "rewards/ShopViewController.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace vantaline {

namespace dashboardreload {

// Nothing here keeps the result between calls, so a method works with the configuration that is
// selected at the moment it runs.
std::shared_ptr<const RegionAppDisplaySettingsConfiguration> display() {
  return RegionAppDisplaySettingsConfiguration::selected();
}

// Compares the class name of the front-most controller, so it is false while another screen covers
// the dashboard and also when there is no top controller at all.
bool isDashboardOnTop() {
  auto top = topViewController(keyWindowRootViewController());
  return top && top->className() == "DashboardViewController";
}

}  // namespace dashboardreload

// Needs the content views to exist already: the blood-pressure, ECG and temperature views are used
// without a test, while the overview and the muscle-fat view may be absent. Oxygen and cardiogram
// views are touched only when their feature is STANDARD.
void DashboardViewController::reloadAllTiles() {
  auto display = dashboardreload::display();
  const auto& features = display->dashboardFeatures;
  // The overview is reloaded only if the tile model says it is enabled; without a tile bar or its
  // model it is skipped. reloadOverviewContent asks for neither.
  if (overView && dashBoardTilesView && dashBoardTilesView->viewModel &&
      dashBoardTilesView->viewModel->isOverviewEnabled()) {
    if (features.overview == FeatureType::STANDARD) {
      overView->reloadView(true);
    } else if (features.overview == FeatureType::EXTENDED) {
      // The extended overview is refreshed through the callable its snapshot view holds, not by
      // reloadView. Both the cast and the callable are tested, because the held view may be of
      // another type and the callable may be unset.
      if (auto snapshot = std::dynamic_pointer_cast<SnapshotView>(overView->overviewView);
          snapshot && snapshot->refreshOverviewDebouncer)
        snapshot->refreshOverviewDebouncer();
    }
  }
  // Runs ahead of the blood-pressure reload, so that showPPWAlertForNewReading is already set on
  // the latest-reading view when reloadView is called.
  checkReminderAndPPWAlert(false);
  bloodPressureDashboardView->reloadView(true);
  reloadSleepContent();
  reloadActivityContent();
  reloadWeightViews(false);
  if (muscleFatView)
    muscleFatView->reloadView();
  ekgBloodPressureView->refresh();
  if (features.oxygen == FeatureType::STANDARD)
    dashboardOxygenView->reload();
  if (features.cardiogram == FeatureType::STANDARD)
    if (auto card = dashboardCardiogramView->dashboardView())
      card->refresh();
  temperatureDashboardView->reloadData();
  updateInsightStrip();
}

// A narrower reload than reloadAllTiles: the overview and, where the symptom feature is available,
// the blood-pressure page. It does not check the pulse-wave alert or touch the insight strip.
void DashboardViewController::reloadOverviewContent() {
  auto display = dashboardreload::display();
  if (overView) {
    if (display->dashboardFeatures.overview == FeatureType::STANDARD) {
      overView->reloadView(true);
    } else if (display->dashboardFeatures.overview == FeatureType::EXTENDED) {
      if (auto snapshot = std::dynamic_pointer_cast<SnapshotView>(overView->overviewView);
          snapshot && snapshot->refreshOverviewDebouncer)
        snapshot->refreshOverviewDebouncer();
    }
  }
  // The cast picks out the symptoms variant of the blood-pressure tile; with any other variant in
  // bpView nothing is reloaded here.
  if (display->symptomFeatureAvailable)
    if (auto vital =
            std::dynamic_pointer_cast<VitalBPDashboardView>(bloodPressureDashboardView->bpView))
      vital->reloadView(true);
}

// The tile bar is reloaded before the content, as reloadAllTiles consults the bar's view model to
// decide on the overview.
void DashboardViewController::refreshAfterPartnerDownload() {
  reloadTilesView();
  reloadAllTiles();
}

void DashboardViewController::reloadViewMedication() {
  if (dashboardreload::display()->dashboardFeatures.overview != FeatureType::EXTENDED || !overView)
    return;
  overView->reloadViewMedication();
}

void DashboardViewController::reloadBPView() {
  bloodPressureDashboardView->reloadView(true);
}

// Only on the partner cardiogram tile: the recording state follows the notification's Bool
// (anything else counts as not recording), then the standard card refreshes.
void DashboardViewController::reloadCardiogramView(const platform::Notification& notification) {
  // On any other tile the notification is dropped whole, so the shared recording state keeps its
  // former value too.
  if (currentTileIndex != cardioTile)
    return;
  // Set before the feature test and the refresh: the state is recorded even where no standard card
  // is shown, and a card that refreshes finds the new value.
  SivaroManager::shared().cardioRecordingIsInProgress =
      notification.object.isBool() && notification.object.boolValue();
  if (dashboardreload::display()->dashboardFeatures.cardiogram != FeatureType::STANDARD)
    return;
  if (auto card = dashboardCardiogramView->dashboardView())
    card->refresh();
}

void DashboardViewController::handleAppEnterInForeground() {
  reloadAllTiles();
  showNextPopup();
  ReminderViewModel::handlePendingReminderSkip();
  // A second check after the one inside reloadAllTiles. If that one consumed the reminder flag it
  // returned before the pulse-wave part, which this call can then reach.
  checkReminderAndPPWAlert(false);
  SynchronizationManager::shared().startHealthAppSync();
}

void DashboardViewController::handleAppAboutToTerminate() {
  auto defaults = platform::UserDefaults::standard();
  // The banner mark is reset only when the unmatched-pairing notification was sent; otherwise it
  // stays as stored.
  if (defaults->boolForKey("pairingUnmatchedNotificationSent"))
    defaults->setBool(false, "pairingUnmatchedBannerShown");
}

void DashboardViewController::handleAFibDetectExploration() {
  // The shop of AFib devices, pushed on the screen on top.
  BaseViewController::openShopScreen();
}

// Acts once per request: the stored value must be a Bool and true, so a missing or differently
// typed value does nothing.
void DashboardViewController::navigateToSivaroTile() {
  auto defaults = platform::UserDefaults::standard();
  const platform::Value stored = defaults->objectForKey("showCardioTile");
  if (!stored.isBool() || !stored.boolValue())
    return;
  // Cleared before the delay, so a second call within the 0.6 seconds finds false and does not
  // open the tile twice.
  defaults->setBool(false, "showCardioTile");
  platform::DispatchQueue::main()->asyncAfter(0.6, [] {
    // The top screen is looked up when the delay has passed, not when it was scheduled, so the tab
    // opens from whatever screen is in front by then. A top screen that is no BaseViewController
    // is passed over.
    auto top = topViewController(keyWindowRootViewController());
    if (auto base = std::dynamic_pointer_cast<BaseViewController>(top))
      base->openDashboardTab(ReminderType::cardio, std::nullopt);
  });
}

void DashboardViewController::openDashboardTab(
    ReminderType type,
    const std::optional<ReportNotificationInfo>& reportInfo) {
  // The tab is opened first and the report handled after it. handleReportReady does its own
  // checks, so a notice it does not accept still opens the tab.
  BaseViewController::openDashboardTab(type, reportInfo);
  if (reportInfo)
    handleReportReady(*reportInfo);
}

// Turns a notification type into a tile and announces it by dashboardTileSelected; it does not
// switch tiles itself. While a tutorial overlay is shown it returns early and leaves
// tabToLoadAfterNotification stored, so a later loadTabAfterNotification can still open the tab.
void DashboardViewController::openTab(ReminderType forNotificationType) {
  if (isTutorialOverlayShown())
    return;
  auto model = dashBoardTilesView ? dashBoardTilesView->viewModel : nullptr;
  int tile = 0;
  switch (forNotificationType) {
    case ReminderType::weight:
      tile = weightTile;
      break;
    case ReminderType::temperature:
      // Falls back to the blood-pressure tile when the temperature tile is off or the model is not
      // there yet; oxygen below does the same.
      tile = model && model->isTemperatureEnabled() ? temperatureTile : bloodPressureTile;
      break;
    case ReminderType::oxygen:
      tile = model && model->isOxygenEnabled() ? oxygenTile : bloodPressureTile;
      break;
    case ReminderType::cardio:
      tile = cardioTile;
      break;
    case ReminderType::normal:
    case ReminderType::measure:
    case ReminderType::restingHeartRate:
      tile = bloodPressureTile;
      break;
    case ReminderType::medication:
    case ReminderType::medicalAppointment:
      // These types have no tile: nothing is posted, and the stored tab name is not removed.
      return;
  }
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                     platform::Value(int64_t{tile}));
  auto defaults = platform::UserDefaults::standard();
  // The request is used up once the tile is announced; left in place, the next
  // loadTabAfterNotification would open the same tab again.
  defaults->removeObjectForKey("tabToLoadAfterNotification");
  defaults->synchronize();
}

void DashboardViewController::loadTabAfterNotification() {
  auto stored = platform::UserDefaults::standard()->stringForKey("tabToLoadAfterNotification");
  if (!stored || stored->empty())
    return;
  // A name that matches no reminder type is ignored and stays stored.
  if (auto type = reminderTypeFromName(*stored))
    openTab(*type);
}

// Chooses by the region's insight feature: EXTENDED works with banners and the delayed combined
// pop-up, STANDARD fills the strip for its selected tile, and COMPRESSED leaves everything as it
// is.
void DashboardViewController::updateInsightStrip() {
  auto display = dashboardreload::display();
  switch (display->insightFeature) {
    case FeatureType::EXTENDED:
      // The banner is scheduled only on the blood-pressure tile, whereas the pop-up below depends
      // on its own flag and not on the current tile.
      if (currentTileIndex == bloodPressureTile)
        scheduleInsightNotificationBanner();
      if (checkInsightAndMedicationNotification)
        performAfter(0.5, [](DashboardViewController& self) { self.showInsightsAndMedication(); });
      break;
    case FeatureType::STANDARD:
      showInsight(insightsView->selectedTile);
      break;
    case FeatureType::COMPRESSED:
      break;
  }
}

// Fills the strip for one tile. Zero or a negative tile means the overview, which has no insight:
// the section above it is painted white and the strip's text is not touched.
void DashboardViewController::showInsight(int forTile) {
  insightsView->setBackgroundColor(colorFromHexString("#0168B5", 1));
  if (forTile <= 0) {
    if (overViewRepositionMeasurementView &&
        overViewRepositionMeasurementView->overViewTopSectionView)
      overViewRepositionMeasurementView->overViewTopSectionView->setBackgroundColor(
          colorFromHexString("#ffffff", 1));
    return;
  }
  // Tile numbers start at 1 and insight indexes at 0, so tile 3 asks for index 2. Tile 6 is sent
  // to 4, the same index tile 5 gets from 5 - 1.
  auto insight = InsightManager::shared().insight(forTile == 6 ? 4 : forTile - 1);
  // Remembered in a member because layoutInsightView takes only the tile, and must collapse the
  // strip for a tile without an insight whenever it is called.
  insightMissingForTile_ = !insight;
  if (!insight)
    return;
  layoutInsightView(forTile);
  // A shipped tip names its text by its key; a downloaded one is its own text.
  const std::string message = localized(insight->message());
  insightsView->insightTextLabel->setText(message);
  insightsView->configure(message);
}

// Starts from a visible strip at full height, then lets later conditions override earlier ones, so
// their order matters. Hidden state and height are set together, because hiding alone would not
// give the space back.
void DashboardViewController::layoutInsightView(int forTile) {
  auto display = dashboardreload::display();
  insightsView->setHidden(false);
  insightViewHeight->setConstant(insightStripHeight);
  // In EMEA countries only tile 2 keeps its strip; with the EXTENDED insight feature no tile does.
  if ((UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry()) &&
       forTile != 2) ||
      display->insightFeature == FeatureType::EXTENDED) {
    insightsView->setHidden(true);
    insightViewHeight->setConstant(0);
  }
  if (forTile == 0) {
    insightsView->setHidden(true);
    // This overrides the height chosen above: with the STANDARD overview the strip is hidden but
    // its height stays reserved, otherwise it collapses to 0.
    insightViewHeight->setConstant(
        display->dashboardFeatures.overview == FeatureType::STANDARD ? insightStripHeight : 0);
  } else if (insightMissingForTile_) {
    insightsView->setHidden(true);
    insightViewHeight->setConstant(0);
  }
}

// After the onboarding was visited, only the reminder and alert check is left to do. A missing or
// false mark also starts the fetch of readings.
void DashboardViewController::checkFirstReadings() {
  const platform::Value visited =
      platform::UserDefaults::standard()->objectForKey("visitedBPMesurmentOnboardingFlow");
  if (visited.isBool() && visited.boolValue()) {
    checkReminderAndPPWAlert(false);
    return;
  }
  // The handling asks only whether none, one or more valid readings are stored: the newest two
  // are read.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  // The callback holds the screen weakly, so a fetch that ends after the screen is gone does
  // nothing.
  BloodPressure::fetchValidReadingsAsync(
      {.ascending = false, .limit = 2}, [weak](std::vector<BloodPressure> readings) {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          self->handleFirstReadings(readings);
      });
  // Does not wait for the asynchronous fetch, so it must not rely on what handleFirstReadings
  // does.
  checkReminderAndPPWAlert(false);
}

// Handles at most one thing per call, the reminder before the pulse-wave alert. Each early return
// ahead of the last step leaves showPPWAlertForNewReading stored, so the alert is postponed to a
// later call, not lost. `force` bypasses only the onboarding condition, not the checks before it.
void DashboardViewController::checkReminderAndPPWAlert(bool force) {
  if (!dashboardreload::isDashboardOnTop())
    return;
  // The latest-reading view of either tile variant: the symptoms tile shows one as its first page.
  auto latest = bloodPressureDashboardView->latestReadingView();
  if (!latest)
    return;
  auto defaults = platform::UserDefaults::standard();
  if (defaults->boolForKey("showReminderOnDashboard")) {
    // The reminder flag is consumed here and the method ends, so a waiting alert needs another
    // call.
    ReminderViewModel::postReminderSyncActionCancel(ReminderType::measure, true);
    defaults->setBool(false, "showReminderOnDashboard");
    return;
  }
  // Without the user's database nothing is known of the new reading: the alert is not armed.
  auto database = openDashboardDatabase("pulse-wave alert");
  if (!database)
    return;
  auto settings =
      database->object<UserAppSettings>(platform::Value(UserProfileManager::currentUserEmail()));
  // Only stored settings with the notification switched off stop the alert; a user without a
  // settings record goes on.
  if (settings && !settings->afibDetectionNotification())
    return;
  if (!defaults->boolForKey("showPPWAlertForNewReading"))
    return;
  const platform::Value visited = defaults->objectForKey("visitedBPMesurmentOnboardingFlow");
  const bool present = visited.isBool();
  const bool fullOffline = UserProfileManager::isFullOfflineUser();
  // Without force, three cases arm the alert: onboarding visited; no mark stored for a full
  // offline user; mark stored as false for a user who is not full offline. So a false mark with an
  // offline user does not arm it, nor does a missing mark with an online one.
  const bool armed = force || (present && visited.boolValue()) || (!present && fullOffline) ||
                     (present && !visited.boolValue() && !fullOffline);
  if (!armed)
    return;
  // Passed to the view first, then cleared in the defaults, so that one new reading arms the alert
  // once.
  latest->showPPWAlertForNewReading = true;
  defaults->setBool(false, "showPPWAlertForNewReading");
}

}  // namespace vantaline
