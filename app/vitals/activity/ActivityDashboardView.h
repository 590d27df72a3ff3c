// ActivityDashboardView: the compact form of the dashboard's activity tile: today's steps as a
// ring filled to the percentage of the step goal (the percentage in the ring, the goal's steps
// under it, the add or edit goal button below), the last-updated line, and the day's steps,
// aerobic steps (with their help pop-up), calories and distance in the user's watch unit. Each
// refresh (updateDistanceLabel) reloads today's day and the goal; the ring moves to the day's
// percentage a tenth of a second later, over 2 s. A figure without a value, or with one that is
// no finite whole number, reads "--". Its sizes, the ring's scale and the animation length are
// type-level constants. Built in code as its nib would make it; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/activity/ActivityDashboardViewProtocols.h"
#include "vitals/activity/DashboardActivityViewModel.h"

namespace platform::ui {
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
  // The delay, in seconds, between reading the goal and working out the day's percentage.
  static constexpr double goalProgressDelay = 0.1;
  static constexpr const char* analyticsScreen = "DASHBOARD_ACTIVITY";

  // The form with its buttons' actions.
  static std::shared_ptr<ActivityDashboardView> create(platform::ui::Rect frame);
  ActivityDashboardView();
  explicit ActivityDashboardView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> viewAerobicSteps;
  std::shared_ptr<platform::ui::ProgressRingView> activityGraph;
  std::shared_ptr<platform::ui::Button> goalButton;
  // In the ring: the day's percentage, or the add-goal hint without a goal.
  std::shared_ptr<platform::ui::Label> goalLabel;
  // Under the percentage: the goal's steps.
  std::shared_ptr<platform::ui::Label> stepLabel;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> subTitleLabel;
  std::shared_ptr<platform::ui::Label> aerobicStepsLabel;
  std::shared_ptr<platform::ui::Label> stepsInSWCLabel;
  std::shared_ptr<platform::ui::Label> caloriesInSWCLabel;
  std::shared_ptr<platform::ui::Label> milesInSWCLabel;
  std::shared_ptr<platform::ui::Label> milesHeadingInSWCLabel;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::shared_ptr<platform::ui::ImageView> activityReadingIcon;
  std::shared_ptr<platform::ui::ImageView> activityCaloriesIcon;
  std::shared_ptr<platform::ui::ImageView> activityStepsIcon;
  std::shared_ptr<platform::ui::Button> aerobicHelpButton;

  // The goal's steps, as last read; kept when the record is gone.
  std::optional<int64_t> userGoals;
  DashboardActivityViewModel dataModel;
  std::weak_ptr<ActivityDashboardViewProtocols> delegate;
  double deviceScreenWidth = 0;

  // Steps over the goal's steps as a percentage, capped at the ring's maximum; 0 without a goal
  // (a goal of 0 or less) and for steps that are no finite whole number.
  static double goalPercentage(double steps, double goalSteps);
  // The ring's font and widths for the device: on a tablet the regular app font at 55 with
  // widths 20 (inner) and 15 (outer), elsewhere 40 with 13.5 and 8.5.
  static void setUpProgressRing(platform::ui::ProgressRingView& ring);

  // The ring's look, the icons, the goal button's frame and the titles.
  void configureActivityRing();
  // The refresh: today's figures, the goal and the titles again.
  void updateDistanceLabel();
  // Shows the day's percentage: the label at once ("57%"), the ring moving to it over 2 s from a
  // hundredth of a second later.
  void showGoalProgress(double steps, double goalSteps);

  void goalBtnTap();
  void aerobicHelpBtntap();

  void layoutSubviews() override;

 private:
  void updateTitles();
  void updateGoal();
  void showNoGoal();
  void updateRingProgress();

  // The headings of steps, aerobic steps and calories.
  std::vector<std::shared_ptr<platform::ui::Label>> headings_;
};

}  // namespace vantaline
