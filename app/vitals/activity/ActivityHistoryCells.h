// The rows of the activity history lists and their detail view:
//  - ActivityHistoryTableViewCellModel: a row's day and the user's step goal, and the goal
//    percentage (capped at 100, "--" without a goal or steps).
//  - ActivityHistoryTableViewCell: the compact list's row (steps, calories, goal percentage, the
//    health-store badge) whose arrow opens an ActivityReadingView (distance and the four kinds of
//    steps).
//  - HistoryActivityExtendedTableViewCell: the extended list's row, with the date and its own
//    distance and aerobic-steps details.
// The open state lives in the row (HistoryActivityData::isCollapsed), so it survives reuse; every
// configuration rewrites every label. Distances are in the user's watch unit (kilometres without
// a watch setting). Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/activity/ActivityHistoryViewModel.h"

namespace vantaline {

// The help buttons' tags: normal, aerobic, brisk and jogging steps.
enum class ActivityStepsHelpKind { normal = 206, aerobic = 207, brisk = 208, jogging = 209 };
std::optional<ActivityStepsHelpKind> activityStepsHelpKind(int tag);

// Whole steps in "en-GB" grouping ("12,345"); "--" without a value or for one without a whole
// 64-bit form.
std::string activityStepsText(std::optional<double> steps);
// The day's distance with its unit ("3.46km", "2.1mi"): miles for a watch set to miles,
// kilometres otherwise (also without a watch setting); "--" without a distance.
std::string activityDistanceText(const std::optional<ActivityReading>& activity);
// A device day's kind of steps in plain digits; "--" when missing or for a health-store day.
std::string activityStepKindText(const std::optional<ActivityReading>& activity,
                                 ActivityStepsHelpKind kind);

class ActivityHistoryTableViewCellModel {
 public:
  std::shared_ptr<HistoryActivityData> activity;
  std::optional<int64_t> userGoals;

  // The percentage of the goal the row's steps reach, whole, at most 100; none at 0 % or
  // without a goal of at least 1.
  std::optional<int64_t> goalPercentage(const HistoryActivityData* row) const;
  std::string goalPercentageText(const HistoryActivityData* row) const;
  // The number in "Lato-Black" 28 and "%" in "Lato-Black" 18; "--" in "Lato-Black" 28.
  platform::graphics::AttributedString attributedGoalPercentage(
      const HistoryActivityData* row) const;
};

// The calories with a trailing blank in "#0A1F44" at the font given; "--" plain without any.
platform::graphics::AttributedString activityCaloriesText(const HistoryActivityData* row,
                                                          const platform::graphics::Font& font);

// The information pop-up of a help button, turning as the compact history does when it is
// shown over it; the aerobic help is counted.
void showActivityStepsHelp(platform::ui::View& from,
                           std::optional<ActivityStepsHelpKind> kind,
                           bool withFillerMessage);

class ActivityReadingView : public platform::ui::View {
 public:
  static constexpr double preferredHeight = 150;

  explicit ActivityReadingView(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, preferredHeight));

  std::shared_ptr<platform::ui::Label> distanceCoveredLabel, normalStepsLabel, joggingStepsLabel,
      briskStepsLabel, aerobicStepsLabel;
  std::shared_ptr<platform::ui::Label> distanceCoveredTitleLabel, normalStepsTitleLabel,
      aerobicStepsTitleLabel, briskStepsTitleLabel, joggingStepsTitleLabel;
  std::vector<std::shared_ptr<platform::ui::Button>> helpButtons;
  std::vector<std::shared_ptr<platform::ui::View>> dashedGridLines;

  void configure(const std::optional<ActivityReading>& activity);
  void helpButtonAction(platform::ui::Button& sender);
  void layoutSubviews() override;
};

class ActivityHistoryTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ActivityHistoryTableViewCell";
  static constexpr double closedHeight = 72;

  ActivityHistoryTableViewCell();

  std::shared_ptr<ActivityReadingView> readingView;
  std::shared_ptr<platform::ui::Label> stepsCountLabel, caloriesBurnedLabel, goalPercentageLabel;
  // What each value is, under it: "steps", "kcal" and "Goal".
  std::shared_ptr<platform::ui::Label> stepsCaptionLabel, caloriesCaptionLabel, goalCaptionLabel;
  std::shared_ptr<platform::ui::Button> collapseCellButton;
  std::shared_ptr<platform::ui::View> appleHealthDataView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> contentViewSpaceConstraints;
  std::function<void(ActivityHistoryTableViewCell&)> arrowButtonAction;
  ActivityHistoryTableViewCellModel dataModel;

  void configure(std::shared_ptr<HistoryActivityData> row);
  void arrowButtonPressed();
  void layoutSubviews() override;
  // The row's height: the detail view adds its own while open.
  static double height(const HistoryActivityData* row);
};

class HistoryActivityExtendedTableViewCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryActivityExtendedTableViewCell";
  static constexpr double closedHeight = 64;
  static constexpr double openDetailsHeight = 115;
  // The clear space between a column's count and the next column.
  static constexpr double figureGutter = 16;

  HistoryActivityExtendedTableViewCell();

  std::shared_ptr<platform::ui::Label> goalPercentageLabel, caloriesBurnedLabel, stepsCountLabel,
      dateLabel;
  std::shared_ptr<platform::ui::Button> collapseCellButton;
  std::shared_ptr<platform::ui::View> appleHealthDataView, readingView, separatorView;
  std::shared_ptr<platform::ui::Label> aerobicStepsTitleLabel, aerobicStepsValueLabel,
      distanceCoveredTitleLabel, distanceCoveredValueLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> readingViewHeightConstraint;
  std::shared_ptr<platform::ui::View> cellSeparatorImageView;
  std::shared_ptr<platform::ui::Button> aerobicHelpButton;
  std::function<void(HistoryActivityExtendedTableViewCell&)> arrowButtonAction;
  ActivityHistoryTableViewCellModel viewModel;
  bool isReadingViewExpanded = false;
  double readingViewHeightConstant = openDetailsHeight;

  void configure(std::shared_ptr<HistoryActivityData> row);
  void arrowButtonPressed();
  void btnHelpAction(platform::ui::Button& sender);
  void layoutSubviews() override;
  // The row's height with its details open or closed.
  double height() const;
  // Column index (0 date, 1 steps, 2 burned, 3 goal) of a row of the given width, as the list's
  // headings stand over them: equal quarters from the side inset to the arrow.
  static platform::ui::Rect column(double rowWidth, int index, double y, double height);
};

}  // namespace vantaline
