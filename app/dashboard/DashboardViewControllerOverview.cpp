// The dashboard's daily overview: the overview area below the tile bar, filling the rest of the
// screen (below the reposition strip for the card collection), and the disabled-vital panel the
// overview's switched-off cards lead through.
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"

#include <algorithm>

namespace vantaline {

void DashboardViewController::setUpOverview() {
  const auto bounds = vitalsView->bounds();
  double top = 0;
  if (OverviewDashboardBaseView::overviewFeatureType() == FeatureType::STANDARD) {
    constexpr double stripHeight = 80;
    overViewRepositionMeasurementView = OverviewRepositionMeasurementsView::create(
        platform::ui::Rect(0, top, bounds.width(), stripHeight));
    overViewRepositionMeasurementView->setAutoresizingMask(platform::ui::flexibleWidth);
    overViewRepositionMeasurementView->repositionDelegate =
        std::dynamic_pointer_cast<RepositionMeasurementDelegate>(shared_from_this());
    vitalsView->addSubview(overViewRepositionMeasurementView);
    top += stripHeight;
  }
  overView = OverviewDashboardBaseView::create(
      platform::ui::Rect(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
  overView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  vitalsView->addSubview(overView);
  overView->setDelegate(std::dynamic_pointer_cast<OverviewDelegate>(shared_from_this()));
}

std::shared_ptr<DisabledView> DashboardViewController::disabledView() {
  if (!disabledView_) {
    disabledView_ = DisabledView::create(view()->bounds());
    disabledView_->delegate = std::dynamic_pointer_cast<BaseViewController>(shared_from_this());
    if (vitalsView) {
      disabledView_->setFrame(vitalsView->bounds());
      disabledView_->setAutoresizingMask(platform::ui::flexibleWidth |
                                         platform::ui::flexibleHeight);
      disabledView_->setHidden(true);
      vitalsView->addSubview(disabledView_);
    }
  }
  return disabledView_;
}

}  // namespace vantaline
