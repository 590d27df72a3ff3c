// HistoryWeightExtendedViewController: the extended weight history (regions whose weight history
// type is not STANDARD): the goal header, the period filter bar, the weight / muscle-and-fat
// selector, and either the history graph or the list of readings newest first with delete,
// notes, device and one-reading upload. Observers are added once while the screen shows. The
// first load follows the period the filter bar shows. A deletion leaves the list only once it is
// stored; the upload sends the reading the user chose when the alert opened. Storyboard
// "HistoryWeight", identifier its class name; built in code. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "settings/TutorialOverlayView.h"
#include "ui/CustomAlertView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/HistoryWeightCompressedGraphView.h"
#include "vitals/weight/HistoryWeightCompressedViewModel.h"

namespace vantaline {

class CustomSegmentedControl;

class HistoryWeightExtendedViewController : public HistoryExtendedBaseViewController,
                                            public platform::ui::TableViewDataSource,
                                            public platform::ui::TableViewDelegate,
                                            public CustomAlertViewActionDelegate,
                                            public CustomHistoryDateSelectionViewDelegate,
                                            public HistoryExtendedHeaderViewDelegate,
                                            public TutorialOverlayDelegate,
                                            public GoalsViewControllerDelegate {
 public:
  static constexpr const char* identifier = "HistoryWeightExtendedViewController";
  static constexpr const char* selectedGraphChoiceKey = "weightHistorySelectedGraphChoice";
  static constexpr const char* viewTypeListKey = "weightHistoryViewTypeList";
  static constexpr int syncAlertTag = 62;

  HistoryWeightExtendedViewController();

  const std::shared_ptr<HistoryWeightCompressedViewModel> viewModel;
  const std::shared_ptr<platform::ui::RefreshControl> refreshControl;
  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<platform::ui::View> segmentControlContainer;
  std::shared_ptr<CustomSegmentedControl> segmentControl;
  std::shared_ptr<HistoryWeightCompressedGraphView> graphView;
  std::shared_ptr<HistoryExtendedHeaderView> goalHeaderView;
  // Heights of the selector's container (55, 0 when not offered) and of the goal header (90, 0 in
  // full screen); the side margins (0 on a phone; on a tablet the pad margin).
  std::shared_ptr<platform::ui::LayoutConstraint> segmentControlContainerHeightConstant;
  std::shared_ptr<platform::ui::LayoutConstraint> goalsViewHeightConstant;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::optional<Weight> selectedWeight;
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  bool isRotationRequired = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // A change of the tab bar's tabs: no longer follows its notifications, then the base screen's
  // clean-up.
  void removeObservers() override;
  // A turn of the screen (width and height change places) is handed to
  // viewWillTransitionToSize.
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override { return isRotationRequired; }
  // On phones all orientations while rotation is required (the graph), portrait only otherwise;
  // tablets turn in every mode.
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  // A tablet keeps the graph's own expand state; a phone whose scene turned to landscape shows
  // the graph full screen and leaves it back upright. Nothing changes while the screen does not
  // turn (the list, a tour step, a question open).
  void viewWillTransitionToSize(platform::ui::Size size);
  void shareAction() override;

  bool isListMode() const { return graphView->isHidden(); }
  void applyViewMode();
  void updateGoalLabel();
  void changeSegmentedControlAction();
  void reloadView();
  void updateView(bool finishLoading);
  // While the screen shows: the view model's reload notice, the graph's expand notice and the
  // end of an upload.
  void addObservers();
  void expandView(const platform::Notification& notice);

  void headerDidTapEditGoal() override;
  void headerDidTapUnderstandReading() override;
  void headerDidToggleChartList() override;
  void headerDidTapExpand() override;
  void didChangeDateSelectionType(DateSelectionType type) override;
  void didSelectDateRange(platform::Date start, platform::Date end) override;
  void didTapCalendarButton() override { openCustomRangePicker(); }
  // The custom-range panel, with the range last applied when one is stored.
  void openCustomRangePicker();
  // The panel's dates: stored, shown in the filter bar, loaded.
  void applyCustomRange(platform::Date start, platform::Date end);
  // The goals screen for that goal type (1: weight); it asks this screen to close it.
  void showGoals(int goalViewType);
  // Dismisses the goals screen; once it is gone the goals are read again.
  void dismissGoalsViewController() override;
  void reloadGoals();
  // Moves the graph so that the reading at the top of the list is at its left edge.
  void scrollGraphToListPosition();
  // The graph's own loading cover, then 0.2 s later the chart rebuilt and the completion.
  void reloadGraph(std::function<void()> completion);
  // The filter bar's height, moved there over 0.2 s when animated.
  void setPickerHeight(double height, bool animated);

  // --- list ---
  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 70; }
  // The reading's row with its note buttons, its open note and its sync-failed strip.
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
  void toggleAllNotes(bool on);
  void toggleNotes(int row, platform::ui::IndexPath path);
  // The note editor for the reading ("HistoryAddNotesViewController" of "History"), in its own
  // navigation controller; the list is redrawn once a note is saved.
  void openNoteEditor(const Weight& reading);

  void requestDeletion(const Weight& reading);
  void confirmDeletion();
  // True when the deletion was stored (the row leaves the list only then).
  bool deleteSelectedReading();
  void showSyncFailedAlert();
  void handleLongPress(platform::ui::IndexPath path);
  void uploadSelectedReading();
  void showSyncResult(bool success);
  void handlePullToRefresh();
  void handleWeightSyncComplete();

  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

  void setGraphFullScreen(bool full);

  // --- tour: the shared history steps first, then the weight / muscle-and-fat selector ---
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  std::optional<int> cellIndexToShowOverlay;
  int selectedItemsCount = 0;
  // Unseen steps only, each marked as shown when dismissed.
  void startTutorialOverlays();
  // The help button: every step with help (nothing marked), unseen ones with data.
  void showTutorialOverlays(TutorialFetchType fetchType) override;
  void startTutorial(TutorialFetchType fetchType) { showTutorialOverlays(fetchType); }
  void bindTutorialObservers();
  void clearTutorialObservers();
  void getNextTutorialOverlay();
  void showTutorialOverlayWithCompletion(std::function<void()> completion) override;
  void presentOverlay(const std::shared_ptr<platform::ui::View>& target,
                      ArrowDirection arrowDirection,
                      const TutorialOverlayDetailItem& item,
                      bool showsSkipButton,
                      double padding);
  using HistoryExtendedBaseViewController::presentTutorialOverlay;
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;
  // Whether the muscle-and-fat side (and its selector) is offered.
  bool isMuscleAndFatAvailable() const;

 private:
  // Whether the last layout was wider than tall; none before the first.
  // The size of the last layout that placed the tour's step (a tablet places it again on a new
  // size).
  std::optional<platform::ui::Size> overlayLayoutSize_;
  // The reading the open sync alert is about, taken when the user asked.
  std::optional<Weight> syncReading_;
};

void registerHistoryWeightExtendedScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
