#include "vitals/activity/ActivityDashboardView.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/Screen.h"
#include "ui/WQFonts.h"

namespace vantaline {

ActivityDashboardView::ActivityDashboardView() : ActivityDashboardView(platform::ui::Rect()) {}

ActivityDashboardView::ActivityDashboardView(platform::ui::Rect frame)
    : View(frame),
      progressRing(std::make_shared<platform::ui::ProgressRingView>()),
      goalPercentageLabel(std::make_shared<platform::ui::Label>()) {
  progressRing->minValue = 0;
  progressRing->maxValue = progressRingMaxValue;
  setUpProgressRing(*progressRing);
  addSubview(progressRing);
  // The goal's share stands centred under the ring.
  goalPercentageLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  addSubview(goalPercentageLabel);
}

double ActivityDashboardView::goalPercentage(double steps, double goalSteps) {
  if (!(goalSteps > 0) || std::isnan(steps))
    return 0;
  return std::min(steps / goalSteps * 100, progressRingMaxValue);
}

void ActivityDashboardView::setUpProgressRing(platform::ui::ProgressRingView& ring) {
  const bool pad =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  ring.font = fontNamed("Lato-Regular", pad ? progressRingFontSizeIPad : progressRingFontSize);
  ring.innerRingWidth = pad ? progressRingInnerRingWidthIPad : 13.5;
  ring.outerRingWidth = pad ? progressRingOuterRingWidthIPad : 8.5;
}

void ActivityDashboardView::showGoalProgress(double steps, double goalSteps) {
  const double percentage = goalPercentage(steps, goalSteps);
  goalPercentageLabel->setText(std::to_string(static_cast<long long>(percentage)) + "%");
  std::weak_ptr<platform::ui::ProgressRingView> ring = progressRing;
  platform::DispatchQueue::main()->asyncAfter(progressRingAnimationDelay, [ring, percentage] {
    if (auto shown = ring.lock())
      shown->startProgress(percentage, progressRingAnimationDuration);
  });
}

}  // namespace vantaline
