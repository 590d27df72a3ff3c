// The dashboard's weight cards: the weight tile (standard or extended card by region) and the
// muscle-and-fat tile's card, each shown while its tile is selected; the manual entry, goal, diary,
// discarded-readings and explanation screens they open; the full-screen state of an expanded
// graph.

#include <utility>

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/weight/AddWeightViewController.h"

namespace vantaline {

namespace dashboardweight {

// Creates and reloads the two weight cards, opens the screens reached from them, and hides or
// shows the bars around an expanded graph. Screens come from storyboards through scene, which
// gives null when the storyboard is not found; the methods that open them then do nothing. For the
// graph, setBarsHidden turns the phone and calls showGraphFullScreen, which stores
// isGraphInFullScreen_ before applyFullScreenGraphState carries it over to the tab and navigation
// bars.
std::shared_ptr<platform::ui::ViewController> scene(const std::string& storyboard,
                                                    const std::string& identifier) {
  auto board = platform::ui::Storyboard::named(storyboard);
  return board ? board->instantiateViewController(identifier) : nullptr;
}

// The entry screen holds its delegate; this one reaches the dashboard without keeping it.
class EntryDelegate : public AddWeightViewDelegate {
 public:
  explicit EntryDelegate(std::weak_ptr<DashboardViewController> dashboard)
      : dashboard_(std::move(dashboard)) {}
  void reloadWeightAfterManualEntry() override {
    // The lock keeps the dashboard alive during the call; once it is gone, a late entry reloads
    // nothing.
    if (auto dashboard = dashboard_.lock())
      dashboard->reloadWeightAfterManualEntry();
  }

 private:
  std::weak_ptr<DashboardViewController> dashboard_;
};

}  // namespace dashboardweight

// One function shared by all dashboards, empty until a caller assigns it through the returned
// reference. That is why showEditGoal tests it before calling.
std::function<void(platform::ui::ViewController&, const std::shared_ptr<DashboardViewController>&)>&
DashboardViewController::goalsScreenSetUp() {
  static std::function<void(platform::ui::ViewController&,
                            const std::shared_ptr<DashboardViewController>&)>
      setUp;
  return setUp;
}

// Needs vitalsView in place and the dashboard already owned by a shared pointer, because
// shared_from_this fails in a constructor. Call it once per container, since each call adds two
// new cards.
void DashboardViewController::setUpWeightViews() {
  const auto bounds = vitalsView->bounds();
  const platform::ui::Rect frame(0, 0, bounds.width(), bounds.height());
  dashboardWeightView = DashboardWeightBaseView::create(frame);
  dashboardWeightView->setDelegate(shared_from_this());
  // The muscle-and-fat card is the content of a tile of its own, filling the container as the
  // weight card does.
  muscleFatView = DashboardMuscleFatView::create(frame);
  muscleFatView->delegate =
      std::dynamic_pointer_cast<DashboardWeightViewDelegate>(shared_from_this());
  for (const auto& [card, tile] :
       {std::pair<std::shared_ptr<platform::ui::View>, int>{dashboardWeightView, weightTile},
        {muscleFatView, muscleFatTile}}) {
    card->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    // With weightTile selected the weight card shows and the other is hidden; with a tile that is
    // neither of the two, both start hidden.
    card->setHidden(currentTileIndex != tile);
    vitalsView->addSubview(card);
  }
}

void DashboardViewController::reloadWeightViews(bool isManual) {
  // Either card may still be missing, so this can be called before the set-up. The manual flag
  // concerns the weight card alone.
  if (dashboardWeightView)
    dashboardWeightView->reloadView(false, isManual);
  if (muscleFatView)
    muscleFatView->reloadView();
}

void DashboardViewController::showAddWeight(std::optional<double> previousWeightReading) {
  auto entry = dashboardweight::scene("Weight", "AddWeightViewController");
  if (!entry)
    return;
  // Stored only once the screen exists, so a failed load leaves the earlier value. An empty
  // optional is passed on as it is, meaning no previous reading.
  pendingPreviousWeightReading = previousWeightReading;
  if (auto screen = std::dynamic_pointer_cast<AddWeightViewController>(entry)) {
    screen->delegate = std::make_shared<dashboardweight::EntryDelegate>(
        std::static_pointer_cast<DashboardViewController>(shared_from_this()));
    screen->previousWeightReadingAvailable = pendingPreviousWeightReading;
  }
  presentScreen(entry, Presentation::styledFullScreen);
}

void DashboardViewController::showEditGoal() {
  auto goals = dashboardweight::scene("Profile", "GoalsViewController");
  if (!goals)
    return;
  checkRepeatedView = "DashBoardEditGoalScreen";
  if (auto base = std::dynamic_pointer_cast<BaseViewController>(goals))
    base->checkRepeatedView = "DashBoardEditGoalScreen";
  // The set-up function runs before the view type is assigned, so edit wins over a type it may
  // have set. Both must come before the screen is presented.
  if (auto& setUp = goalsScreenSetUp())
    setUp(*goals, std::static_pointer_cast<DashboardViewController>(shared_from_this()));
  if (auto settings = std::dynamic_pointer_cast<GoalsScreenSettings>(goals))
    settings->viewType = ViewType::edit;
  presentScreen(goals, Presentation::fullScreen);
}

void DashboardViewController::showDiscardedReadings() {
  auto screen = dashboardweight::scene("Weight", "DiscardedReadingViewController");
  // Pushing needs both the screen and a navigation controller; if either is missing, nothing
  // happens.
  if (auto* navigation = navigationController(); screen && navigation)
    navigation->pushViewController(screen, true);
}

void DashboardViewController::showUnderstandWeightReadings() {
  auto screen = dashboardweight::scene("History", "UnderstandWeightReadingsViewController");
  if (auto* navigation = navigationController(); screen && navigation)
    navigation->pushViewController(screen, true);
}

void DashboardViewController::applyFullScreenGraphState() {
  auto top = topViewController(keyWindowRootViewController());
  const std::string shown = top ? top->className() : std::string();
  // The bars are changed only while one of these three screens is on top. Without a top controller
  // the name is empty, matches none of them and ends the method. The stored flag stays, so a later
  // call can still apply it.
  if (shown != "DashboardViewController" && shown != "EKGBaseKVQEcgMonitorViewController" &&
      shown != "VelmoDuetraResultViewController")
    return;
  if (auto* tabs = tabBarController()) {
    tabs->isTabBarHidden = isGraphInFullScreen_;
    tabs->view()->setNeedsLayout();
  }
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(isGraphInFullScreen_, false);
  setNeedsStatusBarAppearanceUpdate();
}

void DashboardViewController::setBarsHidden(bool hidden) {
  // On other devices this returns before anything changes, the stored full-screen flag included.
  if (!mainScreenIsPhone())
    return;
  // Every orientation allowed, and the phone turned to landscape for a hidden bar (portrait
  // otherwise); the turn's layout pass keeps the full-screen state in step.
  Utilities::lockOrientation(platform::ui::InterfaceOrientationMask::all, true, hidden);
  showGraphFullScreen(hidden);
}

void DashboardViewController::showGraphFullScreen(bool fullScreen) {
  shouldHideStatusBar = fullScreen;
  setNeedsStatusBarAppearanceUpdate();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(fullScreen, false);
  if (dashBoardTilesView)
    dashBoardTilesView->setHidden(fullScreen);
  // Must be set before the next call, which reads the flag and takes no argument. The status bar,
  // navigation bar and tiles above change even when that call returns early because of the top
  // screen.
  isGraphInFullScreen_ = fullScreen;
  applyFullScreenGraphState();
}

void DashboardViewController::layoutRootViewNow() {
  // Marking the view first makes layoutIfNeeded run a pass at once; with nothing marked it could
  // return without laying anything out.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
}

}  // namespace vantaline
