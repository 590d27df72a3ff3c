// HistorySleepViewController: the compact sleep history, opened from the History tab for regions
// whose sleep history is not EXTENDED. From the top: the period selector (week, month, custom
// range), the period's title with previous and next (the calendar button for a custom range), the
// goal buttons, then the bar graph with its full-screen button and the nights by day, one row per
// night that opens to its details and its analysis. Stacked, the graph is the list's first row; a
// phone turned to landscape shows the graph alone, a tablet in landscape puts it beside the list.
// Every appearance, period change and goal change reads the period's nights and the goal again.
// Built in code; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/HistoryBaseViewController.h"
#include "platform/ui/TableView.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "ui/PlatformUiForward.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace vantaline {

class CustomAddOrEditButton;
class CustomSegmentedControl;
class SleepHistoryGraphView;

// The nights whose day text is the title, in list order.
std::vector<SleepHistoryViewModel::Night> sleepViewModels(
    const std::vector<SleepHistoryViewModel::Night>& nights,
    const std::string& dayTitle);

class HistorySleepViewController : public HistoryBaseViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public GoalsViewControllerDelegate {
 public:
  static constexpr const char* identifier = "HistorySleepViewController";
  static constexpr const char* screenName = "HISTORY_SLEEP";
  static constexpr double headerHeight = 35;

  HistorySleepViewController();

  const std::shared_ptr<SleepHistoryViewModel> sleepHistoryViewModel;
  std::shared_ptr<SleepHistoryGraphView> sleepGraphView;

  std::shared_ptr<platform::ui::View> sleepGraphViewContainer;
  std::shared_ptr<platform::ui::View> daySegmentContentView;
  std::shared_ptr<CustomSegmentedControl> dateSegmentControl;
  std::shared_ptr<platform::ui::View> viewWithSleepTable;
  std::shared_ptr<platform::ui::Button> customCalendarButton;
  std::shared_ptr<platform::ui::View> caratsContentView;
  std::shared_ptr<platform::ui::View> caratsView;
  std::shared_ptr<platform::ui::Button> caratsPreviousButton;
  std::shared_ptr<platform::ui::Button> caratsNextButton;
  std::shared_ptr<platform::ui::View> editGoalContainer;
  std::shared_ptr<platform::ui::Button> collapseButton;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<CustomAddOrEditButton> editGoalButton;
  std::shared_ptr<CustomAddOrEditButton> editGoalIconButton;
  std::shared_ptr<platform::ui::Label> historyDateValueLabel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransitionToSize(platform::ui::Size size) override;
  bool shouldAutorotate() override;
  void shareAction() override;

  void reloadHistory();
  // Segment n selects the period type of raw value n + 1 (1 week, 2 month, 3 custom).
  void dateSelectionSegmentClicked(CustomSegmentedControl& sender);
  void previousDateButtonClicked();
  void nextDateButtonClicked();
  void customCalendarButtonClicked();
  void expandCollapseView();
  void editGoalButtonClicked();
  void dismissGoalsViewController() override;

  void applyCustomRange(platform::Date start, platform::Date end);
  void showCustomDateSelection(bool show);
  void setGraphFullScreen(bool full);
  void updateGoalButtons();
  void updateSpaceConstraints();
  // The night's analysis; a phone held upright turns to landscape first.
  void showSleepAnalysis(const SleepHistoryViewModel::Night& night);

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;

 private:
  void buildLayout();
  void setUpGraphView();
  void changePeriod(const char* event, bool next);
  void afterGoalsClosed();
};

void registerHistorySleepScreenClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
