// HistoryWeightViewController: the compact weight history (regions whose weight history type is
// STANDARD). From the top: the period selector (week, month, custom range), the period label with
// previous and next (the calendar button for a custom range), the weight / muscle-and-fat
// selector for body-composition users, the weight graph and the readings list, one section per
// day with a delete swipe button on each reading, or one empty row when the period has none.
// Stacked, the graph is the list's first row.
//
// A deletion is marked in the database first; only once the mark is stored is it uploaded and
// the screen reloaded. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryBaseViewController.h"
#include "platform/ui/TableView.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "ui/CustomAlertView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/DashboardWeightGraphView.h"
#include "vitals/weight/HistoryWeightViewModel.h"

namespace vantaline {

class CustomAddOrEditButton;
class CustomSegmentedControl;

// Presents the goals screen ("Profile", type 1) full screen over the screen's navigation
// controller, both marked "HistoryAddGoalScreen", with the delegate it tells when it closes;
// false when there is no navigation controller or no screen.
bool presentWeightGoalsScreen(BaseViewController& screen,
                              std::weak_ptr<GoalsViewControllerDelegate> delegate);

class HistoryWeightViewController : public HistoryBaseViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public DashboardWeightGraphViewDelegate,
                                    public GoalsViewControllerDelegate {
 public:
  static constexpr const char* identifier = "HistoryWeightViewController";
  static constexpr double headerHeight = 30;
  static constexpr double selectorHeight = 55;

  HistoryWeightViewController();

  const std::shared_ptr<HistoryWeightViewModel> viewModel;

  // Outlets; a scene without them gets them made in code.
  std::shared_ptr<DashboardWeightGraphView> graphView;
  std::shared_ptr<CustomSegmentedControl> dateSegmentControl;
  std::shared_ptr<platform::ui::View> dateDisplayView;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Button> previousDateButton;
  std::shared_ptr<platform::ui::Button> nextDateButton;
  std::shared_ptr<platform::ui::Button> customReadingsCalendarButton;
  std::shared_ptr<platform::ui::View> segmentControlContainer;
  std::shared_ptr<CustomSegmentedControl> segmentControl;
  std::shared_ptr<platform::ui::View> viewWithWeightTable;
  std::shared_ptr<platform::ui::Button> understandYourReadingView;
  std::shared_ptr<CustomAddOrEditButton> editGoalButton;
  // The side margins of the period row and the selector (leading and trailing), set on every
  // layout to sideMargin().
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  std::optional<Weight> selectedWeight;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void shareAction() override;

  void reloadScreen();
  // The period selector's segment n selects the ReadingFetchType of raw value n + 1.
  void dateSelectionSegmentClicked(CustomSegmentedControl& sender);
  void nextAction();
  void previousAction();
  void customReadingDateAction();
  void applyCustomRange(platform::Date start, platform::Date end);
  void showCustomRangePicker(bool show);
  void updatePeriodButtons();
  // Segment 1 is weight, any other muscle and fat.
  void changeSegmentedControlAction();
  void requestDeletion(const Weight& reading);
  void confirmDeletion();
  // True when the deletion was stored.
  bool deleteSelectedReading();

  // --- list ---
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;

  void graphViewDidSelectReading(DashboardWeightGraphView& graph, const Weight& reading) override;
  void graphViewDidSelectGraphExpandButton(DashboardWeightGraphView& graph) override;
  void graphViewDidSelectGraphCollapseButton(DashboardWeightGraphView& graph) override;
  // Full screen hides the navigation bar, the list and the period rows.
  void setGraphFullScreen(bool full);
  // A phone turned to landscape shows the graph full screen; a tablet wider than tall puts
  // graph and list side by side.
  void viewWillTransitionToSize(platform::ui::Size size) override;
  void understandYourReadingAction();
  // Add style without a positive weight goal, edit style with one.
  void updateGoalButtons();
  // The goals screen ("Profile"), full screen; when it asks to close, it is dismissed and the
  // goals are read again (an absent record keeps the previous goals) and the screen reloaded.
  void editGoalAction();
  void dismissGoalsViewController() override;
  void reloadGoals();

  // 8 points; on a tablet (W - 0.67 W) / 2 with W the main screen's width.
  static double sideMargin();
  void updateSideMargins();

  // The reuse identifier of the reading rows for the user and the selector.
  std::string readingCellIdentifier() const;

 protected:
  void readingDeletionConfirmed() override { deleteSelectedReading(); }

 private:
  void buildLayout();
  void refreshGraph();
};

void registerHistoryWeightScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
