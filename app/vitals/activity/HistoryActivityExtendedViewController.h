// HistoryActivityExtendedViewController: the extended activity history (storyboard
// "ActivityHistory" from the dashboard's tile, or the history tab of an EXTENDED region). From
// the top: the period filter bar (all, week, month, custom range), the goal header (goal text,
// edit, chart/list, expand) and either the step graph or the list of days under its column
// headings. The period and the chart/list choice are kept in user defaults and restored at load;
// the graph goes full screen in landscape ("activityGraphExpand", followed while the screen
// shows); the history tour runs on appearance. Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/ui/TableView.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "settings/TutorialOverlayView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/activity/ActivityHistoryViewModel.h"

namespace vantaline {

class HistoryActivityExtendedGraphView;

class HistoryActivityExtendedViewController : public HistoryExtendedBaseViewController,
                                              public platform::ui::TableViewDataSource,
                                              public platform::ui::TableViewDelegate,
                                              public CustomHistoryDateSelectionViewDelegate,
                                              public HistoryExtendedHeaderViewDelegate,
                                              public TutorialOverlayDelegate,
                                              public GoalsViewControllerDelegate {
 public:
  static constexpr const char* identifier = "HistoryActivityExtendedViewController";
  static constexpr const char* selectedGraphChoiceKey = "activityHistorySelectedGraphChoice";
  static constexpr const char* viewTypeListKey = "activityHistoryViewTypeList";
  static constexpr double headerHeight = 55;
  static constexpr double filterRowHeight = 40;
  static constexpr double columnHeadingHeight = 70;

  HistoryActivityExtendedViewController();

  std::shared_ptr<ActivityHistoryViewModel> viewModel;
  std::shared_ptr<platform::ui::TableView> readingTableView;
  std::shared_ptr<platform::ui::View> readingView;
  std::shared_ptr<platform::ui::View> containerView;
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<platform::ui::View> readingViewHeader;
  std::shared_ptr<platform::ui::LayoutConstraint> readingHeaderViewHeight;
  std::shared_ptr<platform::ui::Label> dateColumnHeader, stepsColumnHeader, burnedColumnHeader,
      burnedColumnSubHeader, goalsColumnHeader, goalsColumnSubHeader;
  std::shared_ptr<HistoryExtendedHeaderView> activityHeaderView;
  std::shared_ptr<HistoryActivityExtendedGraphView> historyActivityExtendedGraphView;
  std::shared_ptr<platform::ui::LayoutConstraint> headerHeightConstraint;
  std::shared_ptr<platform::ui::Label> graphViewBottomTextLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  bool isRotationRequired = false;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // A change of the tab bar's tabs: no longer follows the graph's expand button, drops the tour
  // observer, then the base screen's clean-up.
  void removeObservers() override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override { return isRotationRequired; }
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  void viewWillTransitionToSize(platform::ui::Size size);
  void shareAction() override;

  bool isListMode() const;
  void updateGoalLabel();
  void refreshContent();
  void applyViewType(bool restartTutorial);
  void applyCustomRange(platform::Date start, platform::Date end);
  void setGraphFullScreen(bool on);
  void expandView(const platform::Notification& notice);
  void reloadUserGoals();
  void dismissGoalsViewController() override;
  void toggleRowExpansion(platform::ui::TableViewCell& cell);

  // The filter bar.
  void didTapCalendarButton() override;
  void didSelectDateRange(platform::Date start, platform::Date end) override;
  void didChangeDateSelectionType(DateSelectionType type) override;
  // The "All" filter's days: the whole history, without the range picker.
  void showAllReadings();
  // The header.
  void headerDidTapEditGoal() override;
  void headerDidToggleChartList() override;
  void headerDidTapExpand() override;

  // The list.
  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

  // The tour.
  void startTutorial();
  void showTutorialOverlays(TutorialFetchType fetchType) override;
  void getNextTutorialOverlay();
  void clearTutorialObserver();
  void showTutorialOverlayWithCompletion(std::function<void()> completion) override;
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;
  using HistoryExtendedBaseViewController::presentTutorialOverlay;

 private:
  // The date area's height, moved there over 0.2 s and laid out.
  void setDateAreaHeight(double height);
  void setRotationRequired(bool on);
};

void registerHistoryActivityExtendedScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
