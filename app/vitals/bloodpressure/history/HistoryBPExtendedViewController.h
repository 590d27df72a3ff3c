// HistoryBPExtendedViewController: the extended blood-pressure history screen (storyboard
// "HistoryBPExtended"). This class holds its readings list: the days of the view model as
// sections (one section in the COMPRESSED view type), one extended reading cell per row, the
// Quorel and notes expansion kept in the view model, paging 50 readings at a time when the list
// is scrolled past its end, the row with open swipe buttons, the long press that asks to upload
// one reading, and the deletion of a reading after its confirmation. Day symptom lookups are kept
// per day until the next reload. The screen side: the views of the
// chart and list sides, the set-up from the saved choices, the redraw after each load of the view
// model, the chart/list switch, the legends, and the notifications observed while visible. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedBaseViewController.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "settings/TutorialOverlayView.h"
#include "ui/CustomAlertView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/history/HistoryBPDaySymptoms.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace platform {
struct Notification;
}
namespace platform::charts {
class LineChartView;
}

namespace vantaline {

class HistoryBPExtendedReadingTableViewCell;
class HistoryBPExtendedReadingTableHeaderView;
class HistoryBloodPressureBaseExtendedGraphView;
class HistoryBloodPressureCompressedGraphView;
class HistoryBloodPressureCompressedViewModel;
class HistoryBloodPressureExtendedGraphView;
class HistoryExtendedHeaderView;
class CustomSegmentedControl;
class DefaultLabel;

class HistoryBPExtendedViewController : public HistoryExtendedBaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public platform::ui::SwipeTableViewCellDelegate,
                                        public CustomAlertViewActionDelegate,
                                        public HistoryExtendedHeaderViewDelegate,
                                        public CustomHistoryDateSelectionViewDelegate,
                                        public TutorialOverlayDelegate {
 public:
  static constexpr const char* storyboardName = "HistoryBPExtended";
  static constexpr const char* identifier = "HistoryBPExtendedViewController";
  static constexpr int syncPromptTag = 61;
  static constexpr const char* IDENTIFIER_UNDERSTAND_AHA_BP_READINGS =
      "UnderstandAHABPReadingsViewController";
  static constexpr const char* IDENTIFIER_UNDERSTAND_ESH_BP_READINGS =
      "UnderstandESHBPReadingsViewController";
  static constexpr const char* IDENTIFIER_UNDERSTAND_JSH_BP_READINGS =
      "UnderstandJSHBPReadingsViewController";
  // Saved choices: the fetch type's raw value, and whether the list side shows.
  static constexpr const char* selectedGraphChoiceKey = "bpHistorySelectedGraphChoice";
  static constexpr const char* viewTypeListKey = "bpHistoryViewTypeList";
  // Table header heights: plain, with the custom range line, with the AFib count line too.
  static constexpr double tableHeaderHeight = 113;
  static constexpr double tableHeaderCustomRangeHeight = 130;
  static constexpr double tableHeaderAfibHeight = 170;
  static constexpr double afibBannerHeight = 40;

  // Where the screen was opened from.
  enum class Navigation { monthlyOverview = 0, others = 1 };

  HistoryBPExtendedViewController();
  ~HistoryBPExtendedViewController() override;

  // --- the screen's views (made by loadView) ---
  std::shared_ptr<platform::ui::View> tableContainterView;
  std::shared_ptr<platform::ui::LayoutConstraint> afibDetectionViewHeight;
  std::shared_ptr<DefaultLabel> afibDetectionLabel;
  std::shared_ptr<platform::ui::View> afibDetectionView;
  std::shared_ptr<HistoryExtendedHeaderView> bloodPressureHeaderView;
  std::shared_ptr<HistoryBloodPressureBaseExtendedGraphView> historyBloodPressureExtendedGraphView;
  std::shared_ptr<CustomSegmentedControl> graphTypeSegmentedControl;
  std::shared_ptr<platform::ui::View> graphBackgroundView;
  std::shared_ptr<platform::ui::LayoutConstraint> bloodPressureHeaderViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphTypeSegmentControlBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphBackgroundViewTopConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphBackgroundViewBottomConstraint;
  std::shared_ptr<CustomSegmentedControl> goalsAndAverageSegment;
  std::shared_ptr<platform::ui::StackView> legendsStackView;
  std::shared_ptr<platform::ui::Label> nocturnalReadingLabel;
  std::shared_ptr<platform::ui::Label> regularReadingLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> heightGoalSegmentConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewBottomConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> legendsStackViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> legendsStackViewBottomConstraint;
  double headerViewHeight = 70;
  std::shared_ptr<HistoryBPExtendedReadingTableHeaderView> headerView;
  std::shared_ptr<platform::ui::LayoutConstraint> editGoalViewHeightconstraint;
  std::shared_ptr<platform::ui::View> editGoalView;
  std::shared_ptr<platform::ui::Label> editGoalLabel;
  std::shared_ptr<platform::ui::Button> editGoalBtn;

  // --- state ---
  std::optional<platform::Date> customReadingStartDate;
  std::optional<platform::Date> customReadingEndDate;
  bool isGraphFullScreen = false;
  bool isRotationRequired = false;
  int heightValue = 50;
  // The bar's height on the chart side for the filter in force: a filter chosen while the list
  // side is saved leaves heightValue at 0, and the chart side takes this height back.
  int chartSideBarHeight = 50;
  int numberOfAfibReadings = 0;
  bool showAfibBannerView = false;
  Navigation navigationFrom = Navigation::others;
  // The list's pull-to-refresh control, made with the screen.
  const std::shared_ptr<platform::ui::RefreshControl> refreshControl;

  std::shared_ptr<platform::ui::TableView> readingsTableView;
  // The chart side; hidden while the list side shows.
  std::shared_ptr<platform::ui::View> graphView;
  std::shared_ptr<HistoryBloodPressureViewModel> viewModel;
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  std::optional<BloodPressure> selectedBPData;
  std::optional<platform::ui::IndexPath> cellIndexPathToShowEditOverlay;
  // The start (ms) of the reading the open sync prompt asks to upload.
  std::optional<int64_t> promptedReadingStart;
  HistoryBPDaySymptoms daySymptoms;
  // The rows' shared answers, asked again at every reload.
  std::optional<HistoryBPRowContext> rowContext;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  bool shouldAutorotate() override { return isRotationRequired; }
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  // Reloads the list with fresh day lookups.
  void reloadList();

  // --- the screen side ---
  void setUpView();
  // Puts headerView on the list at headerViewHeight.
  void layoutTableHeaderView();
  // The full redraw after new data; `fitToReadings` goes on to refreshGraph.
  void updateView(bool fitToReadings);
  void reloadView();
  void refreshGraph(bool fitToReadings);
  void reloadBackgroundView();
  // Applies the chart or list side after graphView and tableContainterView were flipped.
  void updateChartListMode(bool animated);
  void updateLegends();
  void updateGraphTypeSegmentVisibility();
  // Shows or hides the goals/average control and the goal-edit row.
  void setGoalControlsHidden(bool hidden);
  bool isListSideShown() const;
  // --- date ranges ---
  // A filter of the bar: the fetch type, its saved choice and the bar's height. Week, month and
  // six months load when the bar reports their period (at once in COMPRESSED).
  void didChangeDateSelectionType(DateSelectionType type) override;
  // The bar's period: loaded, and saved as the last loaded range.
  void didSelectDateRange(platform::Date startDate, platform::Date endDate) override;
  void loadReadingsInRange(platform::Date start, platform::Date end);
  // The custom readings entry: its Set applies the range, its Cancel shows the content again; a
  // range passed in by the AFib report is applied at once.
  void setUpCustomReadingsDateSelection();
  void applyCustomReadingsRange(platform::Date start, platform::Date end);
  void layoutCustomRangeHeader(bool listMode);
  // The table header's reset: the saved filter (or all) again; the custom dates and the bar's
  // filter stay.
  void resetCustomRange();
  // COMPRESSED custom range only: counts its pulse-wave AFib readings (as loaded before the
  // fetch); shown when some are counted or a pulse-wave device is paired.
  bool shouldShowAfibBanner();
  void updateAfibBannerInList();
  void updateAfibBannerInChart();
  void hideAfibBanner();
  // Hides the header and both sides while the custom readings entry shows.
  void setContentHidden(bool hidden);

  // Pull-to-refresh: readings waiting for upload are uploaded and the control spins until the
  // upload reports back; with none waiting, or with the user's cloud sync off, it ends at once.
  void setUpRefreshControl();
  void handlePullToRefresh();
  void handleBloodPressureSyncCompleteWithNotification(const platform::Notification& notification);
  // The chart/list toggle of the header: the side is remembered for the next opening; leaving
  // the chart asks for portrait first.
  void headerDidToggleChartList() override;
  // The explanation of readings of the region's guideline ("ESH", "JSH", else AHA), shown on the
  // navigation stack.
  void headerDidTapUnderstandReading() override;
  // Full screen on or off through the graph's own expand state (a phone turns).
  void headerDidTapExpand() override;
  // COMPRESSED only: the list keeps the nocturnal readings alone, or all again.
  void headerDidToggleNocturnalReadings() override;
  // The custom readings entry, as the date bar's calendar button opens it.
  void headerDidTapCalendar() override;
  // The bar's calendar button: the custom filter, the entry with Cancel and the saved dates.
  void didTapCalendarButton() override;

  // --- graph controls and goal band ---
  static constexpr const char* goalPopUpStoryboard = "EditBPGoalPopupViewController";
  static constexpr const char* goalPopUpIdentifier = "EditBPGoalPopUpViewController";
  void didChangeGoalsAndAverage(CustomSegmentedControl& control);
  void didChangeBloodPressurePulse(CustomSegmentedControl& control);
  // The goal pop-up over the whole screen; it posts "updateHistoryBPGraphBackground" on a change.
  void pressEditBtn();
  // Places graphBackgroundView between the systolic and diastolic goals (the averages without
  // goals) in the graph's scale; hidden for pulse, without readings, for a band that does not fit
  // and for margins that leave no scale.
  void updateGoalBand();
  // The goal band's top and bottom in the graph container's coordinates: where the graph's chart
  // draws the systolic and the diastolic goal it labels; none before the chart has a scale or
  // while it labels no goals.
  std::optional<std::pair<double, double>> goalBandEdgesFromChart() const;
  // The goal band's left and right in the graph container's coordinates: the sides of the plot
  // the chart draws its grid lines across; none before the chart is laid out.
  std::optional<std::pair<double, double>> goalBandSidesFromChart() const;
  // The chart of the inner graph (extended or compressed) while it is shown; none otherwise.
  std::shared_ptr<platform::charts::LineChartView> goalBandChart() const;
  void viewDidLayoutSubviews() override;
  // COMPRESSED: the chart moves to the first visible row of the list.
  void syncGraphToVisibleRows();
  // The graph redrawn 0.2 s later (COMPRESSED behind its spinner), then the completion
  // (not in STANDARD).
  void redrawGraphAfterDelay(std::function<void()> completion);
  // The compressed graph back at its place after a redraw (the model keeps its reading count):
  // its spinner hidden, its chart refreshed when asked, then `then` (nothing without the graph).
  void restoreCompressedGraph(bool refreshChart, std::function<void()> then);
  // Whether the inner graph shows goals (false without an extended or compressed graph).
  bool graphShowsGoals() const;
  bool graphShowsPulse() const;
  // The inner graph of the container, when it is of that kind.
  std::shared_ptr<HistoryBloodPressureCompressedGraphView> compressedGraph() const;
  std::shared_ptr<HistoryBloodPressureExtendedGraphView> extendedGraph() const;
  std::shared_ptr<HistoryBloodPressureCompressedViewModel> compressedModel() const;

  // --- full screen and rotation ---
  void setGraphExpanded(bool expanded);
  // "bloodPressureGraphExpand": its Bool object expands or collapses; any other object is ignored.
  void expandView(const platform::Notification& notification);
  // A turn of the screen: a phone expands in landscape, a pad lays the current state out again;
  // open swipe buttons close.
  void viewWillTransitionToSize(platform::ui::Size size);

  // --- tutorial ---
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  std::optional<platform::ui::IndexPath> cellIndexPathToShowOverlay;
  void setUpTutorialOverlays();
  void observeTutorialOverlays();
  void clearTutorialOverlayObservers();
  void showTutorialOverlays(TutorialFetchType fetchType) override;
  void getNextTutorialOverlay();
  void showTutorialOverlayWithCompletion(std::function<void()> completion) override;
  void presentTutorialOverlay(const std::shared_ptr<platform::ui::View>& target,
                              ArrowDirection arrow,
                              const TutorialOverlayDetailItem& item,
                              bool showsSkip,
                              double padding);
  using HistoryExtendedBaseViewController::presentTutorialOverlay;
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;
  void clearOverlayAccessibilityIfDone();

  // --- list ---
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath path) override;
  // A reading row's height, with its Quorel list when expanded; diary, tag and empty rows are
  // lower.
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
  double heightForFooterInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
  void swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                         platform::ui::SwipeState state) override;
  void handleLongPress(platform::ui::GestureRecognizer& recognizer);
  void setExpandedCell(std::optional<platform::ui::IndexPath> expanded);
  void toggleNotes(HistoryBPExtendedReadingTableViewCell& cell, platform::ui::IndexPath path);

  // --- reading actions ---
  bool deleteButtonTapped(platform::ui::IndexPath path, const BloodPressure& reading);
  void showDeleteConfirmation();
  // Marks selectedBPData deleted; only once the mark is stored does it leave the lists and is
  // the deletion uploaded. A refused mark keeps it listed and selected.
  void deleteSelectedReading();
  void showSyncPrompt();
  void syncButtonTapped(platform::ui::IndexPath path);
  // Uploads the reading the sync prompt was shown for (kept by its start, so a reload between
  // prompt and confirmation uploads that very reading).
  void syncPromptedReading();
  void handleSyncResult(const platform::Dictionary& response, const BloodPressure& reading);
  void showSyncResultPopupWithMessage(const std::string& message);
  void positiveButtonActionInView(CustomAlertView& view) override;

  // The note editor (storyboard "History") in a navigation controller, prepared for the reading.
  void openNoteEditor(const BloodPressure& reading);
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;
  // The ECG history focused on the reading, pushed.
  void openECGHistory(const BloodPressure& reading);
  void showDeviceModel(const BloodPressure& reading);

  // Notes pop-up ("addNoteAction") and the deletion asked by another view ("deleteReadingAction").
  void addNoteAction(const platform::Notification& notification);
  void showNotesPopup(const BloodPressure& reading);
  // Stores the note; only a stored note is uploaded. The list shows what is stored.
  void saveNotes(const std::string& text, const BloodPressure& reading);
  void deleteReadingAction(const platform::Notification& notification);
  void shareAction() override;

 private:
  // Makes the chart and list sides' views in the screen's view.
  void buildViews();
  // The list's cells, data source and delegate.
  void setUpReadingsList();
  void addObservers();
  void removeOwnObservers();
  // The screen's own observers, then the base screen's clean-up (tour overlays on the window).
  void removeObservers() override;
  bool observing_ = false;
  // A load the view model reported before the screen first became visible, still to be drawn.
  bool firstLoadPending_ = false;
  // The view's last shape, to tell a turn of the screen from other layouts.
  // Runs the step's row preparation and presentation (see showTutorialOverlayWithCompletion).
  void showRowStep(const TutorialOverlayDetailItem& item,
                   bool showsSkip,
                   const std::function<void()>& completion);
  bool drawnOnce_ = false;
  platform::NotificationCenter::Token firstLoadToken_;
  // While hidden with the pull's control spinning: the end of the upload, handled on return.
  platform::NotificationCenter::Token hiddenSyncToken_;
  bool syncEndedWhileHidden_ = false;
  // The period choices queued for the view model; only the latest one is applied (an earlier one
  // would start a fetch whose answer the latest one throws away).
  uint64_t queuedFetchChoices_ = 0;
  // Measures the reading rows' heights, configured as their rows are.
  std::shared_ptr<HistoryBPExtendedReadingTableViewCell> sizingCell_;
  bool isCompressed() const;
  // What a reading or diary row shows (`item` none: the empty range's row), without its actions.
  void configureRowContent(HistoryBPExtendedReadingTableViewCell& cell,
                           platform::ui::IndexPath path,
                           const std::optional<HistoryItem>& item);
  void configureReadingRow(HistoryBPExtendedReadingTableViewCell& cell,
                           platform::ui::IndexPath path,
                           const BloodPressure& reading);
};

void registerHistoryBPExtendedScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
