// The dashboard's tile bar: made when the screen is set up, reloaded each time it is shown (then
// watching the user's settings), and followed by the screen's selected tile.

#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "insights/InsightView.h"
#include "region/VitalsFeatureManager.h"
#include "screen/ThemeUtility.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/oxygen/DashboardOxygenView.h"
#include "vitals/temperature/TemperatureDashboardView.h"

namespace vantaline {

namespace dashboardtiles {

constexpr double kBarHeight = 76;

}  // namespace dashboardtiles

void DashboardViewController::setUpTilesView() {
  VitalsFeatureManager::shared().reloadItemLists();
  const double width = view()->bounds().size.width;
  dashBoardTilesView = std::make_shared<DashboardTilesView>(
      platform::ui::Rect(0, 0, width, dashboardtiles::kBarHeight));
  dashBoardTilesView->setAutoresizingMask(platform::ui::flexibleWidth);
  dashBoardTilesView->setInspectableValue("configPlist", platform::Value("DashboardTileItems"));
  dashBoardTilesView->setInspectableValue("tileWidth", platform::Value(100.0));
  dashBoardTilesView->setInspectableValue("tileHeight",
                                          platform::Value(dashboardtiles::kBarHeight));
  dashBoardTilesView->setInspectableValue("tileBorderWidth", platform::Value(1.0));
  dashBoardTilesView->setInspectableValue("spacing", platform::Value(8.0));
  dashBoardTilesView->setInspectableValue("margin", platform::Value(0.0));
  dashBoardTilesView->selectDelegate =
      std::dynamic_pointer_cast<DashboardTilesViewDelegate>(shared_from_this());
  topView->addSubview(dashBoardTilesView);
  ThemeUtility::addThemeObserver(dashBoardTilesView);
  dashBoardTilesView->selectedIndex = 0;
  dashBoardTilesView->setupTiles(false);
}

void DashboardViewController::reloadTilesView() {
  if (!dashBoardTilesView)
    return;
  dashBoardTilesView->reloadTiles(false);
  if (dashBoardTilesView->viewModel)
    dashBoardTilesView->viewModel->observeAppSettings(DashboardTilesViewModel::currentTileState());
}

std::shared_ptr<platform::ui::View> DashboardViewController::contentView(int tileID) const {
  switch (tileID) {
    case extendedOverviewTile:
    case overviewTile:
      return overView;
    case bloodPressureTile:
      return bloodPressureDashboardView;
    case bloodPressureEKGTile:
    case ekgTile:
      return ekgBloodPressureView;
    case cardioTile:
      return dashboardCardiogramView;
    case activityTile:
      return activityDashboardView;
    case sleepTile:
      return sleepDetailsDashboardView;
    case weightTile:
      return dashboardWeightView;
    case muscleFatTile:
      return muscleFatView;
    case temperatureTile:
      return temperatureDashboardView;
    case oxygenTile:
      return dashboardOxygenView;
    default:
      return nullptr;
  }
}

// The selected tile's content comes to the front; the others are hidden. A switched-off vital
// shows the placeholder instead.
void DashboardViewController::didSelectTile(CustomTileButton& tile, int tileID, bool) {
  currentTileIndex = tileID;
  // A new selection records each tile's tutorial action again.
  clearTutorialTrackedFlags();
  if (insightsView) {
    insightsView->selectedTile = tileID - 100;
    layoutInsightView(insightsView->selectedTile);
  }
  auto shown = contentView(tileID);
  for (int id : {overviewTile, bloodPressureTile, bloodPressureEKGTile, cardioTile, activityTile,
                 sleepTile, weightTile, muscleFatTile, temperatureTile, oxygenTile})
    if (auto content = contentView(id))
      content->setHidden(content != shown || tile.isDisabled());
  if (overViewRepositionMeasurementView)
    overViewRepositionMeasurementView->setHidden(shown != overView || tile.isDisabled());
  // The muscle-and-fat card sits under the weight card on the weight tile.
  if (tileID == weightTile && muscleFatView && !tile.isDisabled())
    muscleFatView->setHidden(false);
  if (shown && !tile.isDisabled() && vitalsView)
    vitalsView->bringSubviewToFront(shown.get());
  auto placeholder = disabledView();
  placeholder->setHidden(!tile.isDisabled());
}

}  // namespace vantaline
