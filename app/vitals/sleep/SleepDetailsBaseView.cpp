#include "vitals/sleep/SleepDetailsBaseView.h"

#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "vitals/sleep/dashboard/SleepDetailsExtendedView.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"

namespace vantaline {

std::shared_ptr<SleepDetailsBaseView> SleepDetailsBaseView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<SleepDetailsBaseView>(frame);
  view->setupSleepView();
  return view;
}

SleepDetailsBaseView::SleepDetailsBaseView(platform::ui::Rect frame)
    : View(frame), sleepView(std::make_shared<DashboardSleepBaseView>(bounds())) {}

void SleepDetailsBaseView::setupSleepView() {
  if (const auto compact = isSleepDashboardEnabled()) {
    if (*compact)
      sleepView = SleepDetailsView::create(bounds());
    else
      sleepView = SleepDetailsExtendedView::create(bounds());
  }
  sleepView->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(sleepView);
  setNeedsLayout();
}

void SleepDetailsBaseView::layoutSubviews() {
  View::layoutSubviews();
  // The tile fills the container (leading, trailing, top and bottom at 0).
  sleepView->setFrame(bounds());
}

std::optional<bool> isSleepDashboardEnabled(const RegionAppDisplaySettingsConfiguration& display) {
  if (!display.hasDashboardFeatures)
    return true;
  switch (display.dashboardFeatures.sleep) {
    case FeatureType::STANDARD:
      return true;
    case FeatureType::EXTENDED:
      return false;
    case FeatureType::COMPRESSED:
      break;
  }
  return std::nullopt;
}

std::optional<bool> isSleepDashboardEnabled() {
  // selected() signs a signed-in user out and answers the defaults when the region gives no
  // display configuration.
  return isSleepDashboardEnabled(*RegionAppDisplaySettingsConfiguration::selected());
}

}  // namespace vantaline
