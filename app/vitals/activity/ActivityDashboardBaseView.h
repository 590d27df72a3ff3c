// ActivityDashboardBaseView: the dashboard's activity tile. It holds no content of its own: at
// creation it picks the form the region's activity type asks for (STANDARD: the compact
// ActivityDashboardView, EXTENDED: the ActivityDashboardExtendedView, COMPRESSED: an empty view,
// so the tile shows nothing) and fills itself with it; afterwards it hands the dashboard's
// delegate and reloads to that form. A later change of region does not rebuild the tile.
// Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/View.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class ActivityDashboardBaseView : public platform::ui::View {
 public:
  // The form of the selected region's type; `type` stands in for the region's.
  static std::shared_ptr<ActivityDashboardBaseView> create(
      platform::ui::Rect frame,
      std::optional<FeatureType> type = std::nullopt);
  explicit ActivityDashboardBaseView(platform::ui::Rect frame);

  // The form in use.
  std::shared_ptr<platform::ui::View> activityView;

  // The dashboard screen: the compact form takes it as ActivityDashboardViewProtocols, the
  // extended form as ActivityDashboardExtendedViewProtocols; anything else changes nothing.
  void setDelegate(const std::shared_ptr<platform::ui::ViewController>& screen);
  // The extended form refreshes; the compact form sets its ring up and refreshes.
  void reloadView();
  void layoutSubviews() override;
};

}  // namespace vantaline
