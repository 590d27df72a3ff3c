// HistoryBaseViewController: the base of the compact history screens (one graph, one readings
// list). A stack view holds the top (graph) area and the list area: stacked, the graph is the
// list's first row (graphInTable, graphIndex 1); side by side (a tablet in landscape) and in the
// full-screen graph, the graph is the stack view's first arranged view. updateLayout(landscape)
// is the only place that switches the axis and graphInTable; it reloads the list unless the graph
// is full screen, and sizes the areas (side by side: ratioOfGraphAndTable of the width for the
// graph, the rest for the list). graphSideMargin() is the cells' and headers' side margin. The
// base also answers the list's graph section (graph row, day sections, day headers), keeps the
// custom range and its picker, hides the tab bar and lets the screen turn while it shows, and
// tells the subclass of a turn of the screen. The subclass provides the graph, its list's day
// rows and its share flow. Main thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomReadingsDateSelectionView;
class GoalsViewControllerDelegate;
enum class ViewType;

// Presents the goals screen ("GoalsViewController" of "Profile") of the view type full screen
// over the screen's navigation controller, the screen and it marked with `repeatedViewMark`,
// with the delegate it tells when it closes; false without a navigation controller or a screen.
bool presentHistoryGoalsScreen(BaseViewController& screen,
                               std::weak_ptr<GoalsViewControllerDelegate> delegate,
                               ViewType viewType,
                               const std::string& repeatedViewMark);

// Dismisses the goals screen presented over the screen's navigation controller; once it is gone
// the screen, while it lives, runs `then` (the goals read again). Nothing without a navigation
// controller.
template <class Screen>
void dismissHistoryGoalsScreen(Screen& screen, void (Screen::*then)()) {
  auto* navigation = screen.navigationController();
  if (!navigation)
    return;
  std::weak_ptr<Screen> weak = std::dynamic_pointer_cast<Screen>(screen.shared_from_this());
  navigation->dismiss(true, [weak, then] {
    if (auto shown = weak.lock())
      ((*shown).*then)();
  });
}

// How a compact history draws a day's section header: the header view's height (none: no frame
// of its own) and the title label's top and height.
struct HistoryDayHeaderLook {
  std::optional<double> height;
  double titleTop = 0;
  double titleHeight = 0;
  bool clearTitleBackground = false;
};

class HistoryBaseViewController : public BaseViewController, public CustomAlertViewActionDelegate {
 public:
  // The screen turns with the device except while one of its pop-ups shows.
  bool isRotationRequired = true;
  bool shouldAutorotate() override { return isRotationRequired; }

  // The delete confirmation of the reading the screen has selected: the screen stops turning
  // while it shows and turns again after any answer; "def_yes" runs readingDeletionConfirmed.
  void askToDeleteReading();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

  std::shared_ptr<platform::ui::StackView> readingsStackView;
  std::shared_ptr<platform::ui::TableView> readingsTableView;
  std::shared_ptr<platform::ui::View> graphContainerView;
  std::shared_ptr<platform::ui::LayoutConstraint> contentViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> contentViewHeightConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> topViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> topViewHeightConstraint;
  std::shared_ptr<CustomReadingsDateSelectionView> customReadingsDateSetView;

  bool graphInTable = true;
  bool graphIsFullScreen = false;
  int graphIndex = 1;
  double graphHeight = 300.0;
  double topViewHeight = 100.0;
  double ratioOfGraphAndTable = 0.65;

  // The custom range picked last (or saved), kept while the screen lives.
  std::optional<platform::Date> customReadingStartDate;
  std::optional<platform::Date> customReadingEndDate;

  // The share button ("def_menu_share", "Share") on the right of the navigation bar.
  void viewDidLoad() override;
  // The tab bar hides and the screen turns to every orientation.
  void viewWillAppear(bool animated) override;
  // A change between wider and higher than wide calls viewWillTransitionToSize; hiding the bars
  // in full screen changes the size too and does not count.
  void viewWillLayoutSubviews() override;
  virtual void viewWillTransitionToSize(platform::ui::Size) {}
  void shareAction() override {}

  // Without the stack view, or the list where it must be reloaded, a programming error.
  virtual void updateLayout(bool landscape);
  // Moves graphContainerView out of the list into the stack view at index 0; nothing when it is
  // not inside the list.
  virtual void moveGraphIntoStackView();

  // 16.5 % of the main screen's width on a tablet held upright; 5 otherwise.
  static double graphSideMargin();
  // How far a row's texts sit inside the row's margin (graphSideMargin()): on a phone they start
  // on the page's 16-point margin, where the controls above the list start.
  static constexpr double rowTextInset = 11;
  // The period rows' side margin: (W - 0.67 W) / 2 on a tablet, W the main screen's width;
  // `phone` otherwise.
  static double periodSideMargin(double phone);
  static void setConstants(const std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>& all,
                           double constant);

  // --- the list: section 0 is the graph row while graphInTable, the days follow.
  // Sets graphIndex from graphInTable and answers it; every list answer starts with it.
  int updateGraphIndex();
  bool isGraphSection(int section) { return updateGraphIndex() == 1 && section == 0; }
  // One section a day, one placeholder section without days, after the graph's.
  int daySectionCount(size_t days) {
    return std::max<int>(1, static_cast<int>(days)) + updateGraphIndex();
  }
  // The graph's section and the placeholder have one row; a day its readings; none past the end.
  template <class Days>
  int dayRowCount(const Days& days, int section) {
    const int index = updateGraphIndex();
    if (index == 1 && section == 0)
      return 1;
    const int day = section - index;
    if (days.empty())
      return 1;
    if (day < 0 || static_cast<size_t>(day) >= days.size())
      return 0;
    return static_cast<int>(days[static_cast<size_t>(day)].size());
  }
  // The graph row (HistoryBPGraphTableViewCell) holding the graph, laid out at graphHeight.
  std::shared_ptr<platform::ui::TableViewCell> graphRow(
      platform::ui::TableView& table,
      platform::ui::IndexPath path,
      const std::shared_ptr<platform::ui::View>& graph);
  // A day's section header: white, the title (reformatted as a date; nothing when empty) in
  // 15-point bold "#0A1F44", 10 points in on a phone and graphSideMargin() on a tablet.
  std::shared_ptr<platform::ui::View> dayHeader(platform::ui::TableView& table,
                                                const std::string& title,
                                                const HistoryDayHeaderLook& look);
  // Registers the graph row and answers the list's questions from the screen.
  void attachReadingsList(const std::shared_ptr<platform::ui::TableViewDataSource>& source,
                          const std::shared_ptr<platform::ui::TableViewDelegate>& delegate);
  // Side by side, the graph in the stack view takes ratioOfGraphAndTable of its width and the
  // list area the rest; otherwise the list area fills it. The table fills the list area.
  void layOutReadingsArea(platform::ui::View& listArea, platform::ui::View* graph);

  // Outlets the scene lacks, made in code: the custom-range picker (300 points high) over the
  // root view, the stack view filling it, and in the stack the list area with the table.
  void buildReadingsArea(std::shared_ptr<platform::ui::View>& listArea);

  // --- the custom range
  // The picker hides until asked for; its dates and its Cancel go to the screen.
  void setUpCustomRangePicker(std::function<void(platform::Date, platform::Date)> apply,
                              std::function<void()> cancel);
  // The saved pair (both keys) replaces the range kept; answers whether a whole range is kept.
  bool restoreCustomRange(const std::string& startKey, const std::string& endKey);

 protected:
  // Deletes the reading the confirmation was asked for (nothing here).
  virtual void readingDeletionConfirmed() {}

 private:
  std::optional<bool> lastWide_;
};

}  // namespace vantaline
