// The dashboard's tutorial overlays: the help button and the automatic start hand the selected
// tile's steps to its content view, which shows them one after the other. The tutorial action is
// recorded once per tile between two tile selections.

#include <map>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"
#include "ecg/BloodPressureEKGDashboardTutorialManager.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "ui/ShellServices.h"
#include "ui/TopViewController.h"
#include "vitals/activity/ActivityDashboardExtendedView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/VitalBPDashboardView.h"
#include "vitals/bloodpressure/education/BloodPressureDashboardTutorialManager.h"
#include "vitals/temperature/TemperatureDashboardTutorialManager.h"
#include "vitals/temperature/TemperatureDashboardView.h"
#include "vitals/weight/DashboardWeightExtendedView.h"
#include "vitals/weight/WeightDashboardTutorialManager.h"

namespace vantaline {

namespace dashboardtutorial {

// Starts a tutorial for the selected dashboard tile, or quietly does nothing when another screen
// is on top, an overlay is already shown, the database cannot be opened or the tile's card is
// missing or hidden. The help action enters through showDashboardTutorial, which branches on
// currentTileIndex and passes blood pressure and temperature on to methods of their own. Shared
// manager objects hold the steps, so a card gets its steps first and trackStart reads the
// manager's list afterwards. The record of tracked tiles is one map for the whole process, not one
// per dashboard.
constexpr const char* kTutorialAction = "TUTORIAL_OVERLAY_ACTION";

// The tiles whose tutorial action was recorded since the last tile selection.
std::map<int, bool>& trackedTiles() {
  // The map is made on first use and never freed, so references to it stay valid until the process
  // ends. The reset clears it in place for the same reason.
  static auto* made = [] {
    auto* tiles = new std::map<int, bool>();
    platform::testing::registerReset("vantaline.DashboardTutorialTracked",
                                     [tiles] { tiles->clear(); });
    return tiles;
  }();
  return *made;
}

// A missing card counts as not visible. Only the view's own hidden flag is read, not its parents',
// which is why the temperature tutorial tests both the inner view and the card around it.
bool visible(const std::shared_ptr<platform::ui::View>& view) {
  return view && !view->isHidden();
}

// The tutorial action of the tile with its screen, once per selection, when the manager prepared
// at least one step. True when it was recorded now.
bool trackStart(int tile, const BaseTutorialOverlayManager& manager, const char* screen) {
  const auto& items = manager.tutorialOverlayDetailItems;
  // The index operator adds a false entry for a tile seen for the first time, so a key in the map
  // does not mean the tile was tracked. With no steps the flag stays unset, and a later start that
  // has steps can still be recorded.
  if (!items || items->empty() || trackedTiles()[tile])
    return false;
  WQAnalytics::shared().trackAction(kTutorialAction, screen, {});
  trackedTiles()[tile] = true;
  return true;
}

}  // namespace dashboardtutorial

namespace dt = dashboardtutorial;

bool DashboardViewController::isTutorialTracked(int tile) {
  auto& tiles = dt::trackedTiles();
  // Looking up with find keeps this query from adding entries.
  auto found = tiles.find(tile);
  return found != tiles.end() && found->second;
}

void DashboardViewController::clearTutorialTrackedFlags() {
  dt::trackedTiles().clear();
}

// Asking with the help type makes onlyUnseen false in the tiles prepared here. Pressing the button
// again repeats the tutorial but not the tracked action, until the flags are cleared.
void DashboardViewController::tutorialHelpAction() {
  showDashboardTutorial(TutorialFetchType::help);
}

void DashboardViewController::showDashboardTutorial(TutorialFetchType fetchType) {
  auto top = topViewController(keyWindowRootViewController());
  if (std::dynamic_pointer_cast<BaseViewController>(top) && isTutorialOverlayShown())
    return;
  // Compared by class name, so this screen is refused whatever it derives from.
  if (top && top->className() == "DailyReportViewController")
    return;
  // With no top controller at all, none of these three checks returns and the tutorial goes on.
  if (top && !std::dynamic_pointer_cast<DashboardViewController>(top))
    return;
  // The managers read the stored readings: without the database no tutorial starts.
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "Dashboard",
        "tutorial: the database could not be opened: " + database.error().description());
    return;
  }
  // Only the data type asks for unseen steps: data gives true, help gives false.
  const bool onlyUnseen = fetchType == TutorialFetchType::data;
  switch (currentTileIndex) {
    case extendedOverviewTile: {
      auto snapshot =
          overView ? std::dynamic_pointer_cast<SnapshotView>(overView->overviewView) : nullptr;
      // The cast gives null when the overview holds another kind of view, and the method then
      // leaves before the shared manager is touched.
      if (!snapshot || !dt::visible(overView))
        return;
      auto& manager = DailyOverviewDashboardTutorialManager::shared();
      snapshot->tutorialFetchType = fetchType;
      // The fetch type and the steps must be in place before getNextTutorialOverlay asks for the
      // first one.
      snapshot->viewModel.snapshotTutorialOverlays = manager.prepareOverlays(onlyUnseen);
      snapshot->getNextTutorialOverlay(false);
      dt::trackStart(extendedOverviewTile, manager, "DASHBOARD_SNAPSHOT_SCREEN");
      return;
    }
    case bloodPressureTile:
      showBloodPressureTutorial(fetchType);
      return;
    case bloodPressureEKGTile: {
      if (!dt::visible(ekgBloodPressureView))
        return;
      ekgBloodPressureView->startTutorial(fetchType);
      dt::trackStart(bloodPressureEKGTile, BloodPressureEKGDashboardTutorialManager::shared(),
                     "DASHBOARD_BP_EKG_SCREEN");
      return;
    }
    // Only the extended card has this tutorial; with any other weight view the cast gives null and
    // nothing starts.
    case weightTile: {
      auto extended = dashboardWeightView ? std::dynamic_pointer_cast<DashboardWeightExtendedView>(
                                                dashboardWeightView->weightView)
                                          : nullptr;
      if (!extended || !dt::visible(dashboardWeightView))
        return;
      extended->loadTutorialOverlays(fetchType);
      dt::trackStart(weightTile, WeightDashboardTutorialManager::shared(), "DASHBOARD_WEIGHT");
      return;
    }
    case muscleFatTile: {
      if (!dt::visible(muscleFatView))
        return;
      muscleFatView->loadTutorialOverlays(fetchType);
      // Uses the fetch type the view holds after loading, not the parameter.
      muscleFatView->viewModel->showNextTutorialOverlay(muscleFatView->tutorialFetchType, false);
      // The muscle-and-fat card takes its steps elsewhere: the weight tutorial's steps decide.
      dt::trackStart(muscleFatTile, WeightDashboardTutorialManager::shared(),
                     DashboardMuscleFatView::analyticsScreen);
      return;
    }
    case temperatureTile:
      // The database is lent for this call only: the local result that holds it goes away when
      // this method returns.
      showTemperatureTutorial(fetchType, **database);
      return;
    case activityTile: {
      auto extended = activityDashboardView
                          ? std::dynamic_pointer_cast<ActivityDashboardExtendedView>(
                                activityDashboardView->activityView)
                          : nullptr;
      if (!extended || !dt::visible(activityDashboardView))
        return;
      auto& manager = ActivityDashboardTutorialManager::shared();
      extended->tutorialFetchType = fetchType;
      extended->dataModel.activitytTutorialOverlays = manager.prepareOverlays(onlyUnseen);
      extended->getNextTutorialOverlay(false);
      dt::trackStart(activityTile, manager, ActivityDashboardExtendedView::analyticsScreen);
      return;
    }
    default:
      // The standard overview, ECG, partner cardiogram, compact activity, sleep and blood oxygen
      // have no tutorial here.
      return;
  }
}

// The kind of content decides who runs the tutorial. The latest-reading card is driven step by
// step from here, with tracking; VitalBPDashboardView gets only the fetch type and nothing is
// tracked here; other content is ignored.
void DashboardViewController::showBloodPressureTutorial(TutorialFetchType fetchType) {
  if (!bloodPressureDashboardView || !dt::visible(bloodPressureDashboardView))
    return;
  auto content = bloodPressureDashboardView->bpView;
  if (auto latest = std::dynamic_pointer_cast<BPDashboardLatestReadingView>(content)) {
    auto& manager = BloodPressureDashboardTutorialManager::shared();
    // The manager is shared and keeps its reading between starts, so the card's current one is set
    // before the steps are prepared.
    manager.latestReading = latest->viewModel->latestReading;
    latest->tutorialFetchType = fetchType;
    latest->viewModel->bloodPressureTutorialOverlays =
        manager.prepareOverlays(fetchType == TutorialFetchType::data);
    latest->viewModel->getNextTutorialOverlay(latest->tutorialFetchType, false);
    // True means the optional holds at least one step, which the dereference and front() below
    // depend on. With two steps the stored default is left alone, even if the morning/evening step
    // is the first of them.
    if (dt::trackStart(bloodPressureTile, manager, "DASHBOARD_BP")) {
      const auto& items = *manager.tutorialOverlayDetailItems;
      // A lone morning/evening bubble counts as seen once it was offered.
      if (items.size() == 1 &&
          items.front().name == BloodPressureDashboardTutorialManager::morningEveningStep)
        platform::UserDefaults::standard()->setBool(
            true, BloodPressureDashboardTutorialManager::morningEveningStep);
    }
    observeTutorialOverlayEnd();
  }
  if (auto symptoms = std::dynamic_pointer_cast<VitalBPDashboardView>(content))
    symptoms->showTutorial(fetchType);
}

void DashboardViewController::observeTutorialOverlayEnd() {
  // Dropping the earlier observer first keeps a single one: after three starts, the end of an
  // overlay still calls tutorialOverlayEnded once.
  stopObserving(notificationname::overlayEnded());
  observe(notificationname::overlayEnded(),
          [](DashboardViewController& screen) { screen.tutorialOverlayEnded(); });
}

void DashboardViewController::showTemperatureTutorial(TutorialFetchType fetchType,
                                                      platform::db::Database& database) {
  auto tile = temperatureDashboardView ? temperatureDashboardView->temperatureView : nullptr;
  if (!tile || !dt::visible(tile) || !dt::visible(temperatureDashboardView))
    return;
  auto& manager = TemperatureDashboardTutorialManager::shared();
  // Readings are fetched anew at each start, and before prepareOverlays, so that the manager works
  // from current data.
  manager.latestReading = Temperature::fetchValidReadings(database);
  auto items = manager.prepareOverlays(fetchType == TutorialFetchType::data);
  // No steps at all becomes an empty list, so the tile is called in either case and has to accept
  // an empty one.
  tile->startTutorial(items.value_or(std::vector<TutorialOverlayDetailItem>{}),
                      static_cast<int>(fetchType));
  dt::trackStart(temperatureTile, manager, "DASHBOARD_TEMPERATURE_SCREEN");
}

}  // namespace vantaline
