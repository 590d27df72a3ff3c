// DashboardWeightBaseView: the dashboard's weight tile. It holds no content of its own: at
// creation it picks the card the region's dashboard weight type asks for (STANDARD: the
// DashboardWeightView, EXTENDED: the DashboardWeightExtendedView, COMPRESSED: an empty view, so
// the tile shows nothing) and fills itself with it; afterwards it hands the dashboard's delegate
// and reloads to that card. A later change of region does not rebuild the tile. On a phone in
// portrait the standard card is as tall as its design and scrolls inside a shorter tile.
//
// WeightNoReadingView: the empty-state panel of the extended card, a title and a description.
// Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/View.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/DashboardWeightViewDelegate.h"

namespace vantaline {

class WeightNoReadingView : public platform::ui::View {
 public:
  explicit WeightNoReadingView(platform::ui::Rect frame = platform::ui::Rect(0, 0, 343, 200));

  std::shared_ptr<platform::ui::Label> lblDescription;
  std::shared_ptr<platform::ui::Label> lblTitle;
  std::shared_ptr<platform::ui::View> weightNoReadingView;

  void layoutSubviews() override;
};

class DashboardWeightBaseView : public platform::ui::View {
 public:
  // The card of the selected region's type; `type` stands in for the region's.
  static std::shared_ptr<DashboardWeightBaseView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 760),
      std::optional<FeatureType> type = std::nullopt);
  explicit DashboardWeightBaseView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> weightView;

  // The region's dashboard weight type; STANDARD when the region gives none.
  static FeatureType weightDashboardViewType();

  // The dashboard screen: the standard card takes it as DashboardWeightViewDelegate, the
  // extended card as DashboardWeightExtendedViewDelegate; anything else changes nothing.
  void setDelegate(const std::shared_ptr<platform::ui::ViewController>& screen);
  // isUpdate is not used; isManual reaches only the extended card.
  void reloadView(bool isUpdate, bool isManual);
  void layoutSubviews() override;

 private:
  void setUp(FeatureType type);
  // The standard card stands in it: on a phone in portrait a tile shorter than the card's design
  // scrolls, so the graph keeps its design height and the panel its rows.
  std::shared_ptr<platform::ui::ScrollView> scroll_;
};

}  // namespace vantaline
