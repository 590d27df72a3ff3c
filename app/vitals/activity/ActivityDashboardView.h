// ActivityDashboardView: the dashboard's activity tile: the day's steps as a ring filled to the
// percentage of the step goal, with that percentage under it. Its sizes, the ring's scale and the
// animation length are type-level constants shared with the rewards balance ring, the goal-reached
// screen and the activity history cells. The ring and the label are set up here; the rest of the
// tile comes with the dashboard's activity screens. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {
class Label;
class ProgressRingView;
}  // namespace platform::ui

namespace vantaline {

class ActivityDashboardView : public platform::ui::View {
 public:
  // The ring's maximum: its scale is percent of the step goal (the minimum is 0); also the
  // highest goal percentage shown.
  static constexpr double progressRingMaxValue = 100;
  static constexpr double goalButtonCornerRadius = 3;
  static constexpr double progressRingFontSizeIPad = 55;
  static constexpr double progressRingFontSize = 40;
  // Seconds.
  static constexpr double progressRingAnimationDuration = 2;
  static constexpr double progressRingInnerRingWidthIPad = 20;
  static constexpr double progressRingOuterRingWidthIPad = 15;
  // The delay, in seconds, between knowing the percentage and starting the ring's move.
  static constexpr double progressRingAnimationDelay = 0.01;

  ActivityDashboardView();
  explicit ActivityDashboardView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::ProgressRingView> progressRing;
  std::shared_ptr<platform::ui::Label> goalPercentageLabel;

  // Steps over the goal's steps as a percentage, capped at the ring's maximum; 0 without a goal
  // (a goal of 0 or less) and for steps that are no number.
  static double goalPercentage(double steps, double goalSteps);
  // The ring's font and widths for the device: on a tablet the regular app font at 55 with
  // widths 20 (inner) and 15 (outer), elsewhere 40 with 13.5 and 8.5.
  static void setUpProgressRing(platform::ui::ProgressRingView& ring);

  // Shows the day's percentage: the label at once ("57%"), the ring moving to it over 2 s from a
  // hundredth of a second later.
  void showGoalProgress(double steps, double goalSteps);
};

}  // namespace vantaline
