// DashboardTilesView: the horizontally scrolling bar of vital tiles at the top of the dashboard.
// It builds one CustomTileButton per configuration of the DashboardTilesViewModel it makes, keeps
// one tile selected by its id (the ECG tile and the blood-pressure-with-ECG tile stand in for each
// other when only one is in the bar), scrolls the selected tile into view and tells its delegate
// which tile is selected. Selection also arrives with "dashboardTileSelected" (a tile id as the
// object). The bar registers itself with the view model it makes, so an edit of the user's app
// settings reloads it. Main thread only; the delegate call after a scroll is posted to the main
// queue.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/CustomTileButton.h"
#include "dashboard/DashboardTilesViewModel.h"
#include "platform/ui/ScrollView.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class DashboardTilesViewDelegate {
 public:
  virtual ~DashboardTilesViewDelegate() = default;
  // The tile selected, its id and whether the tiles were set up with refresh.
  virtual void didSelectTile(CustomTileButton& tile, int tileID, bool refresh) = 0;
};

class DashboardTilesView : public platform::ui::ScrollView,
                           public ThemeChangeObserver,
                           public DashboardTileSelectionObserver {
 public:
  DashboardTilesView();
  explicit DashboardTilesView(platform::ui::Rect frame);
  ~DashboardTilesView() override;

  static const platform::graphics::Color& DEFAULT_SELECTED_COLOR();
  static const platform::graphics::Color& DEFAULT_DESELECTED_COLOR();

  std::vector<std::shared_ptr<CustomTileButton>> tiles;
  std::shared_ptr<platform::ui::View> contentView;
  std::optional<VitalsFeatureManager::ItemList> tileConfigs;
  std::vector<int64_t> selectedTilesArray;
  std::shared_ptr<DashboardTilesViewModel> viewModel;
  int overViewSelectedIndex = -1;
  std::weak_ptr<DashboardTilesViewDelegate> selectDelegate;
  std::optional<std::vector<ConnectedDevice>> getAllDevices;
  // The tiles, in order, for accessibility.
  std::vector<std::shared_ptr<platform::ui::View>> accessibilityElements;

  // Set from the interface file.
  std::string configPlist;
  double tileWidth = 150;
  double tileHeight = 50;
  double tileBorderWidth = 0;
  double tileBorderCorner = 0;
  int selectedIndex = 0;
  double spacing = 0;
  double margin = 0;
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

  // Builds the tiles from the configurations (fetched when there are none).
  void setupTiles(bool refresh);
  // Drops the configurations, rebuilds, scrolls to the selected tile and checks the selection.
  void reloadTiles(bool refresh);
  void tileTapped(CustomTileButton& tile);
  void themeChangeAction() override;
  // The notification's object is the tile id to select; anything else changes nothing.
  void tilesSelectAction(const platform::Notification& notification) override;
  void scrollToTile(CustomTileButton& tile, bool notify, bool refresh);
  void loadTileConfigsIfNeeded();
  void validateSelection();

  void layoutSubviews() override;

 private:
  void init();
  void report(CustomTileButton& tile, bool refresh);
  std::shared_ptr<CustomTileButton> makeTile(const platform::Dictionary& config, size_t index);
  bool hasTile(int tag) const;
  // Sizes the tile row for a bar of that width (see the definition).
  void fitRow(double barWidth);
  // The stack of tiles inside contentView.
  std::shared_ptr<platform::ui::View> row_;
  // The width the bar was last laid out at.
  double laidOutWidth_ = 0;
};

}  // namespace vantaline
