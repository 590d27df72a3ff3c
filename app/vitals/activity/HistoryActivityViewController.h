// HistoryActivityViewController: the compact activity history, opened from the history tab. From
// the top: the period segments (week, month, custom range), the period text with previous and
// next (the calendar button for a custom range), the edit-goal bar, the step graph with its
// full-screen button and the list, one section per day headed by the day's date. Stacked, the
// graph is the list's first row. Turning a phone to landscape shows the graph full screen; the
// screen does not turn while the custom-range panel shows. Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryBaseViewController.h"
#include "platform/ui/TableView.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "ui/PlatformUiForward.h"
#include "vitals/activity/ActivityHistoryViewModel.h"

namespace vantaline {

class ActivityHistoryGraphView;
class CustomAddOrEditButton;
class CustomSegmentedControl;

class HistoryActivityViewController : public HistoryBaseViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public GoalsViewControllerDelegate {
 public:
  static constexpr const char* identifier = "HistoryActivityViewController";
  static constexpr const char* screenName = "HISTORY_ACTIVITY";
  static constexpr const char* customStartKey = "activityHistoryCustomMonthStartDate";
  static constexpr const char* customEndKey = "activityHistoryCustomMonthEndDate";

  HistoryActivityViewController();

  std::shared_ptr<ActivityHistoryViewModel> dataModel;

  std::shared_ptr<platform::ui::View> viewWithActivityTable;
  std::shared_ptr<platform::ui::View> graphParentView;
  std::shared_ptr<platform::ui::View> dateDisplayView;
  std::shared_ptr<platform::ui::View> editGoalContainerView;
  std::shared_ptr<platform::ui::View> dateSegmentContainerView;
  std::shared_ptr<CustomSegmentedControl> dateSegmentControl;
  std::shared_ptr<CustomAddOrEditButton> editGoalIconButton;
  std::shared_ptr<CustomAddOrEditButton> editGoalButton;
  std::shared_ptr<platform::ui::Button> collapseButton;
  std::shared_ptr<platform::ui::Button> customReadingsCalendarButton;
  std::shared_ptr<platform::ui::Button> previousDateButton;
  std::shared_ptr<platform::ui::Button> nextDateButton;
  std::shared_ptr<platform::ui::Label> goalLabel;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> goalLeadingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> goalWidthConstraint;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<ActivityHistoryGraphView> activityGraphView;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransitionToSize(platform::ui::Size size) override;
  void shareAction() override;

  // Segment n chooses the period type of raw value n + 1 (1 week, 2 month, 3 custom).
  void dateSelectionSegmentClicked(CustomSegmentedControl& sender);
  void nextAction();
  void previousAction();
  void customReadingDateAction();
  void editGoalAction();
  void expandCollapseView();
  void dismissGoalsViewController() override;

  // The goal chart only (no reload of the days) with true.
  void refresh(bool goalChartOnly);
  void updateGoalButtons();
  void updateNavigationButtons();
  void showCustomRangeView(bool show);
  void applyCustomRange(platform::Date start, platform::Date end);
  void setGraphFullScreen(bool full);
  void reloadUserGoals();

  // The day a list section shows; none for the graph's section and past the days.
  std::shared_ptr<HistoryActivityData> day(int section);
  // The day's medium date ("MMM dd, yyyy" in the app language); empty without a day.
  std::string dayHeaderText(int section);

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;

 private:
  void buildLayout();
  void changePeriod(const char* event, bool next);
};

void registerHistoryActivityScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
