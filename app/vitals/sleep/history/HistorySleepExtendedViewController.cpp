#include "vitals/sleep/history/HistorySleepExtendedViewController.h"

#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "ui/ControlActions.h"
#include "ui/RequiredOutlet.h"
#include "ui/ViewExtensions.h"
#include "ui/WhileAlive.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"

namespace vantaline {

void HistorySleepExtendedViewController::loadView() {
  using platform::ui::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  auto bar = CustomHistoryDateSelectionView::create(Rect(0, 0, 375, customDateSelectionViewHeight));
  bar->setAutoresizingMask(platform::ui::flexibleWidth);
  customDateSelectionView = bar;
  customDatePickerViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      bar, platform::ui::LayoutAttribute::height, customDateSelectionViewHeight);
  customReadingsDateSelectionView = CustomReadingsDateSelectionView::create();
  customReadingsDateSelectionView->setHidden(true);
  headerView = HistoryExtendedHeaderView::create(Rect(0, 50, 375, 110));
  headerView->setAutoresizingMask(platform::ui::flexibleWidth);
  graphHolder_ = std::make_shared<platform::ui::View>(Rect(0, 160, 375, 507));
  graphHolder_->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  sleepGraphView = std::make_shared<SleepHistoryGraphView>(graphHolder_->bounds());
  sleepGraphView->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  graphHolder_->addSubview(sleepGraphView);
  graphView = graphHolder_;
  readingsTableView = std::make_shared<platform::ui::TableView>(Rect(0, 160, 375, 507));
  readingsTableView->setAutoresizingMask(platform::ui::flexibleWidth |
                                         platform::ui::flexibleHeight);
  readingsTableView->setHidden(true);
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{
           bar, headerView, graphHolder_, readingsTableView, customReadingsDateSelectionView})
    root->addSubview(view);
  setView(root);
}

void HistorySleepExtendedViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  auto self = std::dynamic_pointer_cast<HistorySleepExtendedViewController>(shared_from_this());
  customDateSelectionView->delegate = self;
  headerView->delegate = self;
  headerView->understandReadingButton->setHidden(true);
  headerView->extendedViewType = HistoryExtendedViewType::chart;
  headerView->setUpButtons();
  std::weak_ptr<HistorySleepExtendedViewController> weak = self;
  sleepGraphView->viewModel = sleepHistoryViewModel;
  sleepGraphView->setUpChart();
  sleepGraphView->barClickActionBlock = [weak](const SleepHistoryViewModel::Night& night) {
    if (auto screen = weak.lock())
      screen->showSleepAnalysis(night);
  };
  sleepHistoryViewModel->loadReadings();
  sleepGraphView->update(sleepHistoryViewModel->barChartDataEntries,
                         sleepHistoryViewModel->singleSleepViewModels,
                         sleepHistoryViewModel->graphHighLights);
  if (platform::UserDefaults::standard()->boolForKey(viewTypeListKey))
    headerView->actionChangeSelectionView(nullptr);
}

void HistorySleepExtendedViewController::viewWillAppear(bool animated) {
  HistoryExtendedBaseViewController::viewWillAppear(animated);
  hideTabBarAndTurnFreely();
  setRotationRequired(isChartFaceShown());
  followNotification(notificationname::sleepGraphExpand(),
                     &HistorySleepExtendedViewController::expandView);
}

void HistorySleepExtendedViewController::viewDidAppear(bool animated) {
  HistoryExtendedBaseViewController::viewDidAppear(animated);
  prepareTutorialOverlays();
}

void HistorySleepExtendedViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  stopFollowingNotifications();
}

void HistorySleepExtendedViewController::viewWillLayoutSubviews() {
  HistoryExtendedBaseViewController::viewWillLayoutSubviews();
  applySpaceConstraints();
}

void HistorySleepExtendedViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  // A tablet's step on screen follows the new size.
  const auto size = view()->bounds().size;
  const bool resized =
      laidOutSize_ && (laidOutSize_->width != size.width || laidOutSize_->height != size.height);
  laidOutSize_ = size;
  if (resized && mainScreenIsPad())
    reshowCurrentTutorialOverlay();
}

void HistorySleepExtendedViewController::showEditGoal(int) {}

void HistorySleepExtendedViewController::refreshAfterViewSwitch(int) {
  auto graph = graphView.lock();
  if (graph && readingsTableView)
    readingsTableView->setHidden(!graph->isHidden());
  setRotationRequired(isChartFaceShown());
  platform::DispatchQueue::main()->asyncAfter(
      0.2, callWhileAlive(sharedOf(*this),
                          &HistorySleepExtendedViewController::prepareTutorialOverlays));
}

void HistorySleepExtendedViewController::headerDidToggleChartList() {
  auto graph = graphView.lock();
  auto& shown = requiredOutlet(graph, "HistorySleepExtendedViewController", "graphView");
  analyticsEvents().trackAction(
      shown.isHidden() ? "HISTORY_SLEEP_LIST_TAP_ACTION" : "HISTORY_SLEEP_GRAPH_TAP_ACTION",
      "HISTORY_SLEEP");
  shown.setHidden(!shown.isHidden());
  refreshAfterViewSwitch(1);
  platform::UserDefaults::standard()->setBool(shown.isHidden(), viewTypeListKey);
}

void HistorySleepExtendedViewController::headerDidTapExpand() {
  isRotationRequired = true;
  setNeedsUpdateOfSupportedInterfaceOrientations();
  isGraphFullScreen = !isGraphFullScreen;
  if (sleepGraphView) {
    sleepGraphView->isExpand = !sleepGraphView->isExpand;
    sleepGraphView->updateForExpansion();
  }
}

}  // namespace vantaline
