/*
 * Switches a history screen between two arrangements around a single graph view, which is moved
 * between a table cell and the stack view rather than copied. updateLayout sets graphInTable, and
 * the section arithmetic and layOutReadingsArea go by that flag afterwards, so it has to be right
 * before the table is asked anything. Missing outlets must be built before the list is attached or
 * the range picker set up, since both steps require them. The goals screen and the delete
 * confirmation are side paths; the latter holds rotation through isRotationRequired until an
 * answer arrives.
 */
#include "history/HistoryBaseViewController.h"

#include <algorithm>

#include "base/AppLanguage.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryBPGraphTableViewCell.h"
#include "history/ReadingList.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "screen/BaseNavigationController.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/RequiredOutlet.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace vantaline {

bool presentHistoryGoalsScreen(BaseViewController& screen,
                               std::weak_ptr<GoalsViewControllerDelegate> delegate,
                               ViewType viewType,
                               const std::string& repeatedViewMark) {
  auto* navigation = screen.navigationController();
  auto board = platform::ui::Storyboard::named("Profile");
  auto goals = board ? board->instantiateViewController("GoalsViewController") : nullptr;
  // Both are checked before anything changes, so a false result leaves the screen's own mark as it
  // was.
  if (!navigation || !goals)
    return false;
  // Delegate and view type are set before the presentation, so they are in place when the goals
  // screen appears. A controller without these settings is still presented.
  if (auto settings = std::dynamic_pointer_cast<GoalsScreenSettings>(goals)) {
    settings->delegate = std::move(delegate);
    settings->viewType = viewType;
  }
  screen.checkRepeatedView = repeatedViewMark;
  if (auto base = std::dynamic_pointer_cast<BaseViewController>(goals))
    base->checkRepeatedView = repeatedViewMark;
  auto wrapped = BaseNavigationController::make(goals);
  auto bar = wrapped->navigationBar();
  bar->barTintColor = platform::graphics::Color::whiteColor();
  bar->titleTextAttributes = platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                                                colorFromHexString("#0A1F44", 1));
  bar->shadowImage = platform::graphics::Image();
  wrapped->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  // Presented from the navigation controller, the same object that dismissHistoryGoalsScreen later
  // asks to dismiss it.
  navigation->present(wrapped, true);
  return true;
}

void HistoryBaseViewController::askToDeleteReading() {
  // The flag drops first because shouldAutorotate() reads it: the confirmation is then handed
  // false, unless a subclass overrides that method.
  isRotationRequired = false;
  showDeleteReadingConfirmation(alertDelegateOf(*this), shouldAutorotate());
}

void HistoryBaseViewController::positiveButtonActionInView(CustomAlertView&) {
  // Turning is allowed again before the subclass deletes, so whatever the deletion shows next
  // starts with rotation on.
  isRotationRequired = true;
  readingDeletionConfirmed();
}

void HistoryBaseViewController::closeButtonActionInView(CustomAlertView&) {
  isRotationRequired = true;
}

void HistoryBaseViewController::destructiveButtonActionInView(CustomAlertView&) {
  isRotationRequired = true;
}

void HistoryBaseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setRightBarButton(localized("def_menu_share"), "Share", RightBarButtonType::shareAction, true);
}

void HistoryBaseViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Done on each appearance rather than once on load, so a tab bar or orientation lock changed by
  // another screen in between is set again on return.
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::all);
}

void HistoryBaseViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const auto size = view()->bounds().size;
  const bool wide = size.width > size.height;
  // The first pass has nothing to compare with and only records the shape. Going from 390 x 844 to
  // 844 x 390 calls the hook once; going on to 844 x 440 is still wide and does not. A square
  // counts as not wide.
  if (lastWide_ && *lastWide_ != wide)
    viewWillTransitionToSize(size);
  lastWide_ = wide;
}

void HistoryBaseViewController::updateLayout(bool landscape) {
  auto& stack = requiredOutlet(readingsStackView, "HistoryBaseViewController", "readingsStackView");
  stack.axis = landscape ? platform::ui::LayoutConstraintAxis::horizontal
                         : platform::ui::LayoutConstraintAxis::vertical;
  // Set before the reload below, because the table's section and row counts are derived from it.
  graphInTable = !landscape;
  // The graph leaves its row before the reload drops the row's cell from the list.
  if (landscape)
    moveGraphIntoStackView();
  if (!graphIsFullScreen)
    requiredOutlet(readingsTableView, "HistoryBaseViewController", "readingsTableView")
        .reloadData();

  // Stacked, the top area normally takes topViewHeight; with the list hidden it takes the stack
  // view's whole height instead.
  double height = topViewHeight;
  if (readingsTableView && readingsTableView->isHidden())
    height = stack.bounds().height();
  if (topViewHeightConstraint)
    topViewHeightConstraint->setConstant(landscape ? stack.bounds().height() : height);
  // Side by side with a width of 1000 and the ratio 0.65, the graph gets 650 and the list 350.
  // Stacked, both get the full width.
  const double width = view()->bounds().width();
  if (topViewWidthConstraint)
    topViewWidthConstraint->setConstant(landscape ? width * ratioOfGraphAndTable : width);
  if (contentViewWidthConstraint)
    contentViewWidthConstraint->setConstant(landscape ? width * (1 - ratioOfGraphAndTable) : width);
  stack.setNeedsLayout();
}

void HistoryBaseViewController::moveGraphIntoStackView() {
  auto& graph =
      requiredOutlet(graphContainerView, "HistoryBaseViewController", "graphContainerView");
  auto& table = requiredOutlet(readingsTableView, "HistoryBaseViewController", "readingsTableView");
  // The test is for a descendant, not a direct child, because the graph sits in a cell's content
  // view. A graph already in the stack view fails it, so repeated landscape updates do not insert
  // it again.
  if (!graph.isDescendantOf(&table))
    return;
  // This copy keeps the view alive between leaving the cell and entering the stack view.
  auto moved = graphContainerView;
  moved->removeFromSuperview();
  requiredOutlet(readingsStackView, "HistoryBaseViewController", "readingsStackView")
      .insertArrangedSubview(moved, 0);
}

double HistoryBaseViewController::graphSideMargin() {
  auto& screen = platform::ui::Screen::main();
  const auto bounds = screen.bounds();
  // An upright tablet of 768 x 1024 gives (768 - 514.56) * 0.5 = 126.72, which leaves 67 % of the
  // width for content.
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad &&
      bounds.width() / bounds.height() < 1)
    return (bounds.width() - bounds.width() * 0.67) * 0.5;
  return 5;
}

double HistoryBaseViewController::periodSideMargin(double phone) {
  auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return phone;
  // Orientation plays no part here, unlike in graphSideMargin(): a tablet of 1024 x 768 gets
  // 168.96 from this method and 5 from that one.
  const double width = screen.bounds().width();
  return (width - width * 0.67) * 0.5;
}

void HistoryBaseViewController::setConstants(
    const std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>& all,
    double constant) {
  for (const auto& constraint : all)
    constraint->setConstant(constant);
}

int HistoryBaseViewController::updateGraphIndex() {
  // Derived afresh on every call, so the index cannot lag behind a layout switch. With the graph
  // in the table, day 0 is section 1; otherwise it is section 0.
  graphIndex = graphInTable ? 1 : 0;
  return graphIndex;
}

std::shared_ptr<platform::ui::TableViewCell> HistoryBaseViewController::graphRow(
    platform::ui::TableView& table,
    platform::ui::IndexPath path,
    const std::shared_ptr<platform::ui::View>& graph) {
  // Relies on attachReadingsList having registered this identifier; a cell of another type ends up
  // null and is caught by the required check.
  auto cell = std::dynamic_pointer_cast<HistoryBPGraphTableViewCell>(
      table.dequeueReusableCell(HistoryBPGraphTableViewCell::reuseIdentifier, path));
  requiredOutlet(cell, "HistoryBaseViewController", "HistoryBPGraphTableViewCell");
  cell->addGraph(graph, readingsStackView);
  // The row is as high as the graph: its content is laid out at that size from the start.
  graph->setFrame(platform::ui::Rect(0, 0, table.bounds().width(), graphHeight));
  graph->setNeedsLayout();
  return cell;
}

std::shared_ptr<platform::ui::View> HistoryBaseViewController::dayHeader(
    platform::ui::TableView& table,
    const std::string& title,
    const HistoryDayHeaderLook& look) {
  auto header = look.height ? std::make_shared<platform::ui::View>(
                                  platform::ui::Rect(0, 0, table.bounds().width(), *look.height))
                            : std::make_shared<platform::ui::View>();
  header->setBackgroundColor(colorFromHexString("#ffffff", 1));
  auto& screen = platform::ui::Screen::main();
  const double x =
      screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad ? graphSideMargin() : 10;
  // As wide as the list less the margin on both sides: a title set flush right (Arabic) ends at
  // the margin instead of past the list's edge.
  const double listWidth =
      table.bounds().width() > 0 ? table.bounds().width() : screen.bounds().width();
  // On a phone with a list 390 wide the label starts at 10 and is 370 wide. A list not yet laid
  // out has width 0, so the screen's width stands in, and the lower bound of 0 keeps a very narrow
  // list from giving a negative width.
  auto label = std::make_shared<platform::ui::Label>(
      platform::ui::Rect(x, look.titleTop, std::max(0.0, listWidth - 2 * x), look.titleHeight));
  if (look.clearTitleBackground)
    label->setBackgroundColor(platform::graphics::Color::clear());
  label->setFont(fontNamed("Lato-Bold", 15));
  label->setTextColor(colorFromHexString("#0A1F44", 1));
  if (!title.empty())
    label->setText(reformatDateString(title, appLocalizedLanguage(), false, false, false, false));
  header->addSubview(label);
  return header;
}

void HistoryBaseViewController::attachReadingsList(
    const std::shared_ptr<platform::ui::TableViewDataSource>& source,
    const std::shared_ptr<platform::ui::TableViewDelegate>& delegate) {
  auto& table = requiredOutlet(readingsTableView, "HistoryBaseViewController", "readingsTableView");
  // Registered before the data source is set, so the table cannot ask for a graph row whose cell
  // it does not know.
  table.registerCell(HistoryBPGraphTableViewCell::reuseIdentifier, [] {
    return std::static_pointer_cast<platform::ui::TableViewCell>(
        std::make_shared<HistoryBPGraphTableViewCell>());
  });
  table.setDataSource(source);
  table.setDelegate(delegate);
}

// The stack view and the table must exist by now, for instance through buildReadingsArea.
void HistoryBaseViewController::layOutReadingsArea(platform::ui::View& listArea,
                                                   platform::ui::View* graph) {
  const auto area = readingsStackView->bounds();
  // All three conditions are needed: a graph that is still in a cell must not be framed here, and
  // the list then keeps the full area. With a stack view 1200 wide and the ratio 0.65, the graph
  // takes 780 and the list starts at 780 with 420.
  if (graph && !graphInTable && graph->superview() == readingsStackView) {
    const double graphWidth = area.width() * ratioOfGraphAndTable;
    graph->setFrame(platform::ui::Rect(0, 0, graphWidth, area.height()));
    listArea.setFrame(platform::ui::Rect(graphWidth, 0, area.width() - graphWidth, area.height()));
  } else {
    listArea.setFrame(area);
  }
  // Uses the list area's bounds, not its frame, since the table's position is relative to that
  // area and its offset in the stack view must not count twice.
  readingsTableView->setFrame(listArea.bounds());
}

// Each part is made only when absent, so outlets from a scene stay where they are and a second
// call adds nothing. The order matters: the list area goes into the stack view and the table into
// the list area.
void HistoryBaseViewController::buildReadingsArea(std::shared_ptr<platform::ui::View>& listArea) {
  auto root = view();
  if (!customReadingsDateSetView) {
    customReadingsDateSetView = CustomReadingsDateSelectionView::create(
        platform::ui::Rect(0, 0, root->bounds().width(), 300));
    root->addSubview(customReadingsDateSetView);
  }
  if (!readingsStackView) {
    readingsStackView = std::make_shared<platform::ui::StackView>(root->bounds());
    readingsStackView->axis = platform::ui::LayoutConstraintAxis::vertical;
    root->addSubview(readingsStackView);
  }
  if (!listArea) {
    listArea = std::make_shared<platform::ui::View>(root->bounds());
    readingsStackView->addArrangedSubview(listArea);
  }
  if (!readingsTableView) {
    readingsTableView = std::make_shared<platform::ui::TableView>(listArea->bounds());
    readingsTableView->setAutoresizingMask(platform::ui::flexibleWidth |
                                           platform::ui::flexibleHeight);
    listArea->addSubview(readingsTableView);
  }
}

// The picker keeps both callbacks and the screen keeps the picker, so a callback that holds the
// screen strongly would keep it alive. Calling this again replaces them.
void HistoryBaseViewController::setUpCustomRangePicker(
    std::function<void(platform::Date, platform::Date)> apply,
    std::function<void()> cancel) {
  auto& picker = requiredOutlet(customReadingsDateSetView, "HistoryBaseViewController",
                                "customReadingsDateSetView");
  picker.setHidden(true);
  isRotationRequired = true;
  picker.didSetDates = std::move(apply);
  picker.didCancelDateSetView = std::move(cancel);
}

bool HistoryBaseViewController::restoreCustomRange(const std::string& startKey,
                                                   const std::string& endKey) {
  auto savedStart = savedDate(startKey);
  auto savedEnd = savedDate(endKey);
  // A lone saved key is ignored, so a saved start is never paired with an end picked earlier. The
  // result can still be true without a saved pair, when a whole range was already kept in memory.
  if (savedStart && savedEnd) {
    customReadingStartDate = savedStart;
    customReadingEndDate = savedEnd;
  }
  return customReadingStartDate && customReadingEndDate;
}

}  // namespace vantaline
