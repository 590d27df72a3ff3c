// The dashboard's tile bar: made when the screen is set up, reloaded each time it is shown (then
// watching the user's settings), and followed by the screen's selected tile.

#include "dashboard/DashboardViewController.h"
#include "region/VitalsFeatureManager.h"
#include "screen/ThemeUtility.h"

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
  view()->addSubview(dashBoardTilesView);
  ThemeUtility::addThemeObserver(dashBoardTilesView);
}

void DashboardViewController::reloadTilesView() {
  if (!dashBoardTilesView)
    return;
  dashBoardTilesView->reloadTiles(false);
  if (dashBoardTilesView->viewModel)
    dashBoardTilesView->viewModel->observeAppSettings(DashboardTilesViewModel::currentTileState());
}

void DashboardViewController::didSelectTile(CustomTileButton&, int tileID, bool) {
  selectedTile = tileID;
  // A new selection records each tile's tutorial action again.
  clearTutorialTrackedFlags();
  for (auto* card : {static_cast<platform::ui::View*>(dashboardWeightView.get()),
                     static_cast<platform::ui::View*>(muscleFatView.get())})
    if (card)
      card->setHidden(tileID != weightTile);
}

}  // namespace vantaline
