// HistorySleepExtendedViewController: the extended sleep history. It answers the date-range bar
// (each callback handed to the screen's own handler) and the extended header: the goal edit opens
// the goal editor (view type 1), the chart/list button switches between the graph and the readings
// list (recording "HISTORY_SLEEP_LIST_TAP_ACTION" when leaving the list, else
// "HISTORY_SLEEP_GRAPH_TAP_ACTION", on "HISTORY_SLEEP") and stores whether the list is shown under
// "sleepHistoryViewTypeList", and expand toggles the full-screen graph (the screen then allows
// rotation). At load the header switches to the list when that was the user's last choice.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "settings/TutorialOverlayView.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace platform::ui {
class TableView;
}

namespace vantaline {

class SleepHistoryGraphView;
class SleepHistorySleepAnalysisGraphViewController;

class HistorySleepExtendedViewController : public HistoryExtendedBaseViewController,
                                           public CustomHistoryDateSelectionViewDelegate,
                                           public HistoryExtendedHeaderViewDelegate,
                                           public TutorialOverlayDelegate {
 public:
  static constexpr const char* viewTypeListKey = "sleepHistoryViewTypeList";

  std::shared_ptr<HistoryExtendedHeaderView> headerView;
  // Holds the graph; hidden while the readings list is shown.
  std::weak_ptr<platform::ui::View> graphView;
  std::shared_ptr<SleepHistoryGraphView> sleepGraphView;
  std::shared_ptr<platform::ui::TableView> readingsTableView;
  bool isGraphFullScreen = false;
  bool isRotationRequired = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override { return isRotationRequired; }

  // The screen's own handlers.
  virtual void showEditGoal(int viewType);
  // Shows the list or the graph, whichever graphView's visibility says.
  virtual void refreshAfterViewSwitch(int viewType);
  virtual void showCustomDateSelection() {}
  virtual void applyDateRange(platform::Date /*startDate*/, platform::Date /*endDate*/) {}
  virtual void applyDateSelectionType(DateSelectionType /*type*/) {}

  // CustomHistoryDateSelectionViewDelegate.
  void didTapCalendarButton() override { showCustomDateSelection(); }
  void didSelectDateRange(platform::Date startDate, platform::Date endDate) override {
    applyDateRange(startDate, endDate);
  }
  void didChangeDateSelectionType(DateSelectionType type) override { applyDateSelectionType(type); }

  // HistoryExtendedHeaderViewDelegate.
  void headerDidTapEditGoal() override { showEditGoal(1); }
  void headerDidToggleChartList() override;
  void headerDidTapExpand() override;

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
  // Screen state the two passes read and write.
  std::shared_ptr<SleepHistoryViewModel> sleepHistoryViewModel =
      std::make_shared<SleepHistoryViewModel>();
  // The filter bar's height outside the full-screen graph: 50, or 95 with its calendar strip.
  int heightValue = static_cast<int>(customDateSelectionViewHeight);
  std::shared_ptr<platform::ui::LayoutConstraint> sleepHeaderViewHeightConstraint;
  // The side margins, set on a tablet only.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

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
  // "sleepGraphExpand" with a bool object.
  void expandView(const platform::Notification& notification);
  void setGraphFullScreen(bool full);
  void showSleepAnalysis(const SleepHistoryViewModel::Night& night);
  void closeSleepAnalysis(SleepHistorySleepAnalysisGraphViewController& analysis);
  void rotateToPortrait();

 private:
  // Takes the next step in place of the one that cannot be shown; with none left the screen
  // turns again as its face allows.
  void passOverTutorialOverlay();

  std::shared_ptr<platform::ui::View> graphHolder_;
  std::optional<platform::ui::Size> laidOutSize_;
};

}  // namespace vantaline
