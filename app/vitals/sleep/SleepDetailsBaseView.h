// SleepDetailsBaseView: the dashboard's container of the sleep tile. It picks the tile once, when
// it is made, by the selected region's dashboard layout (isSleepDashboardEnabled()): the compact
// SleepDetailsView, the full-size SleepDetailsExtendedView, or, for a layout the tile does not
// know, the plain DashboardSleepBaseView; the tile fills the container edge to edge. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/View.h"
#include "vitals/sleep/dashboard/DashboardSleepBaseView.h"

namespace vantaline {

class RegionAppDisplaySettingsConfiguration;

class SleepDetailsBaseView : public platform::ui::View {
 public:
  // The container with the tile of the selected region (which may sign a signed-in user out
  // when the region has no display configuration; the tile then follows the defaults).
  static std::shared_ptr<SleepDetailsBaseView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 420));
  explicit SleepDetailsBaseView(platform::ui::Rect frame);

  std::shared_ptr<DashboardSleepBaseView> sleepView;

  void layoutSubviews() override;

 private:
  void setupSleepView();
};

// The compact tile (true), the full-size one (false), or neither (a layout the tile does not
// know): true without dashboard layouts, else by the sleep layout (standard: compact, extended:
// full-size).
std::optional<bool> isSleepDashboardEnabled(const RegionAppDisplaySettingsConfiguration& display);
std::optional<bool> isSleepDashboardEnabled();

}  // namespace vantaline
