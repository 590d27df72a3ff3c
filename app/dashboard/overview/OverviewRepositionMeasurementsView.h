// OverviewRepositionMeasurementsView: the strip above the dashboard's overview with the switch
// that turns the overview's reposition mode (rearranging its measurement cells) on and off. The
// switch shows the state stored under "repositionStatus" each time the strip is made; a change is
// recorded for analytics and, while the dashboard is the strip's delegate, stored and handed to
// the dashboard's overview. Over the overview's cards on a tablet, the strip spans the cards'
// columns, edge to edge; otherwise it is half the screen wide (minus 30 points) on a tablet.
// Content from the nib "OverviewRepositionMeasurementsView". Main thread.
#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

namespace vantaline {

class OverviewDashboardBaseView;

// The screen that shows the strip (the dashboard): its overview takes the switch's state.
class RepositionMeasurementDelegate {
 public:
  virtual ~RepositionMeasurementDelegate() = default;
  virtual std::shared_ptr<OverviewDashboardBaseView> repositionOverview() = 0;
};

class OverviewRepositionMeasurementsView : public platform::ui::View {
 public:
  static constexpr const char* repositionStatusKey = "repositionStatus";

  // Declares the outlets; create() also runs the set-up.
  OverviewRepositionMeasurementsView();
  static std::shared_ptr<OverviewRepositionMeasurementsView> create(platform::ui::Rect frame);
  void setupView();

  std::shared_ptr<platform::ui::View> overViewTopSectionView;
  std::shared_ptr<platform::ui::Switch> repositionMeasurementSwitch;
  std::shared_ptr<platform::ui::Label> repositionMeasurementLabel;
  std::shared_ptr<platform::ui::Label> yourLatestReadingsLabel;
  std::weak_ptr<RepositionMeasurementDelegate> repositionDelegate;
  std::shared_ptr<platform::ui::LayoutConstraint> stackViewWidthConstarint;

  // The main screen's width minus 30 points; on a tablet the span of the delegate's overview
  // cards, or without them half of the screen's width minus 30.
  void updateWidth();
  void layoutSubviews() override;
  void switchAction();
};

}  // namespace vantaline
