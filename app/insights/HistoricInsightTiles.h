// The health snapshot of the historic insights: the row that holds the tiles
// (HistoricInsightTilesTableViewCell) and one tile (HistoricInsightTilesCollectionCell). A tile is
// one vital with its averages: blood pressure ("systolic" then "diastolic", shown as 123/80),
// activity ("numberOfSteps", the step goal reached in %) or weight (the latest, in the user's
// unit). A reading of any other key ends the tile: it and the readings after it change nothing.
// Tiles are laid out by historicInsightTileSize. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "insights/HistoricInsightViewModel.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

// The weight text of a tile: the number in Lato-Bold 27, the unit in Lato-Bold 16, in the unit
// of the signed-in user's profile ("lbs", "st" and pounds, else kilograms).
platform::graphics::AttributedString historicInsightWeightText(double kilograms,
                                                               const std::string& weightUnit);

class HistoricInsightTilesCollectionCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightTilesCollectionCell";
  HistoricInsightTilesCollectionCell();

  void configure(const std::vector<AverageOfReadings>& tile);
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::ImageView> titleImage;
  std::shared_ptr<platform::ui::Label> valueLabel;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::View> backView;
};

class HistoricInsightTilesTableViewCell : public platform::ui::TableViewCell,
                                          public platform::ui::CollectionViewDataSource,
                                          public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightTilesTableViewCell";
  // Builds the row with its collection view wired to it: use instead of make_shared.
  static std::shared_ptr<HistoricInsightTilesTableViewCell> make();
  HistoricInsightTilesTableViewCell();

  int numberOfItemsInSection(platform::ui::CollectionView&, int) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& view,
      platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&,
                                   platform::ui::IndexPath indexPath) override;
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::CollectionView> collectionView;
  std::shared_ptr<platform::ui::Label> titleMonthNameLabel;
  std::optional<HistoricInsightVitalTiles> insightVitalTiles;
};

}  // namespace vantaline
