// HistorySleepExtendedViewController: the extended sleep history (storyboard "HistorySleep" and
// the History tab's EXTENDED scene, identifier its class name; built in code). It owns one
// SleepHistoryViewModel and shows its nights as a bar chart (the chart face) or as a list of
// HistorySleepExtendedReadingTableViewCell rows (the list face, paged by scrolling to its end).
// The face is the hidden flag of graphView (hidden: the list face); the header's chart/list switch
// flips it and it is remembered under "sleepHistoryViewTypeList" (replayed at load). The filter bar
// offers All, Weekly, Monthly and Custom; the chosen fetch type is kept under
// "sleepHistorySelectedGraphChoice" and chosen again at load. The bar is 50 points high for All or
// an open custom entry, 95 with a period; the custom range is kept by the view model. The goal
// button opens the goal editor ("HistorySleepAddGoalScreen"), whose close rebuilds the chart.
// Share hands the shown period (no start for All) to the report options of a cloud user, else to
// the sleep share report. "sleepGraphExpand" is followed while the screen shows. Main thread only.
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
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace vantaline {

class SleepHistoryGraphView;
class SleepHistorySleepAnalysisGraphViewController;
class UserGoals;

class HistorySleepExtendedViewController : public HistoryExtendedBaseViewController,
                                           public platform::ui::TableViewDataSource,
                                           public platform::ui::TableViewDelegate,
                                           public CustomHistoryDateSelectionViewDelegate,
                                           public HistoryExtendedHeaderViewDelegate,
                                           public GoalsViewControllerDelegate,
                                           public TutorialOverlayDelegate {
 public:
  // --- screen, filters, list and goal ---
  static constexpr const char* viewTypeListKey = "sleepHistoryViewTypeList";
  static constexpr const char* selectedGraphChoiceKey = "sleepHistorySelectedGraphChoice";
  static constexpr const char* goalsScreenMark = "HistorySleepAddGoalScreen";
  // The header's and the filter row's heights outside the full-screen graph.
  static constexpr double headerHeight = 60;
  static constexpr double filterRowHeight = 40;
  static constexpr double listHeaderHeight = 70;

  HistorySleepExtendedViewController();

  std::shared_ptr<platform::ui::TableView> readingsTableView;
  std::shared_ptr<HistoryExtendedHeaderView> sleepHeaderView;
  // The chart face; hidden while the list face shows.
  std::weak_ptr<platform::ui::View> graphView;
  std::shared_ptr<platform::ui::View> sleepGraphViewContainer;
  std::shared_ptr<platform::ui::LayoutConstraint> sleepHeaderViewHeightConstraint;
  // The side margins (0 on a phone).
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<SleepHistoryGraphView> sleepGraphView;
  const std::shared_ptr<SleepHistoryViewModel> sleepHistoryViewModel;
  std::optional<platform::Date> customReadingStartDate;
  std::optional<platform::Date> customReadingEndDate;
  bool isGraphFullScreen = false;
  bool isRotationRequired = false;
  // The filter bar's height outside the full-screen graph: 50 (filters) or 95 (with the period).
  double heightValue = customDateSelectionViewHeight;
  // The note under the chart, hidden at load when there are no bars.
  std::shared_ptr<platform::ui::Label> graphViewBottomTextLabel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override { return isRotationRequired; }

  bool isListFace() const;
  // The graph made, given the view model and its bar taps, and put in sleepGraphViewContainer.
  void setUpGraphView();
  void setUpCustomDateSelection();
  // Loads the period's nights, updates the chart (moved to the latest night when asked) and the
  // list.
  void reloadHistory(bool scrollToLatest);
  // After a face change (and once at load): the list reloads or the chart is rebuilt; with
  // showTutorial the tutorial follows 0.2 s later.
  virtual void refreshViewMode(bool showTutorial);
  // The goal line of the first night ("No goal set" without a goal), the user's goals read again
  // and the goal button styled for them.
  void updateGoalLabel();
  void updateGoalButton(const std::optional<UserGoals>& goals);
  virtual void showGoalsScreen(ViewType viewType);
  void goalsScreenDidClose();
  void dismissGoalsViewController() override;
  // The custom range shown on the bar, kept by the view model and loaded; the bar grows to 95.
  virtual void applyCustomRange(platform::Date start, platform::Date end);
  void expandDatePicker();
  // The calendar button: the custom entry on the saved range.
  virtual void showCustomDateSelection();
  // A week or month picked on the bar's strip: loaded in the current fetch type.
  virtual void applyDateRange(platform::Date startDate, platform::Date endDate);
  // A filter button: the period, the bar's height and the stored choice.
  virtual void applyDateSelectionType(DateSelectionType type);
  // The header's chart/list switch: records the tap, flips the face, remembers it.
  void toggleChartList();
  // The header's expand control: the graph's expansion flips and is announced.
  void toggleGraphExpansion();
  void expandView(const platform::Notification& notice);
  // Header, filter row and bars for the full-screen graph or back.
  void setGraphFullScreen(bool full);
  void shareAction() override;

  // CustomHistoryDateSelectionViewDelegate.
  void didTapCalendarButton() override { showCustomDateSelection(); }
  void didSelectDateRange(platform::Date startDate, platform::Date endDate) override {
    applyDateRange(startDate, endDate);
  }
  void didChangeDateSelectionType(DateSelectionType type) override { applyDateSelectionType(type); }

  // HistoryExtendedHeaderViewDelegate.
  void headerDidTapEditGoal() override { showGoalsScreen(ViewType::edit); }
  void headerDidToggleChartList() override { toggleChartList(); }
  void headerDidTapExpand() override { toggleGraphExpansion(); }

  // The list.
  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override {
    return listHeaderHeight;
  }
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
  // The end of the list in view loads the next page into the list (not the chart).
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
  // The list holds at least one night (not only the view model's placeholder).
  bool listHasNights() const;
  // The list reloaded; without a night it has no row and says what the chart says instead: "No
  // sleep recorded" before the first night, else that the period has none.
  void reloadList();

  // --- Tutorial pass, rotation, full-screen graph and a night's analysis ---
  // (HistorySleepExtendedTutorial.cpp and HistorySleepExtendedOrientation.cpp)
  //
  // Tutorial: one overlay at a time over the key window, the steps every extended history shares
  // first (HistoryTutorialManager), then the sleep step (SleepHistoryTutorialManager), each list
  // taken from its end. An automatic pass (each appearance, and 0.2 s after a face change) shows
  // and marks only the steps not yet seen; the help button's pass shows every step and marks
  // nothing; Skip marks every step of both managers. A step that cannot be shown (its face or the
  // open custom entry rules it out, or it has nothing to point at) is passed over unmarked.
  // Rotation is refused while a step is on screen.
  //
  // Orientation: the screen turns only in the chart face without a step on screen; in landscape
  // on a phone (and on request on a tablet) the graph fills the screen. A night's analysis lies
  // over the screen in landscape and closes back to the state from before.
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  // The analysis laid over the screen, held while its view is shown.
  std::shared_ptr<SleepHistorySleepAnalysisGraphViewController> sleepAnalysisViewController;

  // The chart face: graphView shown.
  bool isChartFaceShown() const;
  // Sets isRotationRequired and asks for the supported orientations again.
  void setRotationRequired(bool required);

  void prepareTutorialOverlays();
  void loadTutorialOverlays(TutorialFetchType fetchType);
  void showTutorialOverlays(TutorialFetchType fetchType) override {
    loadTutorialOverlays(fetchType);
  }
  void observeTutorialOverlays();
  void getNextTutorialOverlay();
  // Shows the selected step (presentTutorialOverlay(item) selects it).
  void showTutorialOverlayWithCompletion(std::function<void()> completion) override;
  void presentTutorialOverlay(const std::shared_ptr<platform::ui::View>& target,
                              ArrowDirection arrowDirection,
                              const TutorialOverlayDetailItem& item,
                              bool showsSkipButton,
                              double padding);
  using HistoryExtendedBaseViewController::presentTutorialOverlay;
  // The step on screen laid out again 0.01 s later (a tablet's new size).
  void reshowCurrentTutorialOverlay();
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;

  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;
  // A tablet's side margins (67 % of the width in the middle).
  void applySpaceConstraints();
  void showSleepAnalysis(const SleepHistoryViewModel::Night& night);
  void closeSleepAnalysis(SleepHistorySleepAnalysisGraphViewController& analysis);
  void rotateToPortrait();

 private:
  // Takes the next step in place of the one that cannot be shown; with none left the screen
  // turns again as its face allows.
  void passOverTutorialOverlay();
  std::optional<platform::ui::Size> laidOutSize_;
  void animateFilterBarHeight(double height);
  std::shared_ptr<platform::ui::View> graphHolder_;
  // --- end of the screen, filters, list and goal ---
};

}  // namespace vantaline
