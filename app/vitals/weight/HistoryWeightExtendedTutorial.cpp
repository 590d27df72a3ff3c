// The extended weight history's tour: the history steps every extended history shares first,
// then the weight / muscle-and-fat selector (WeightHistoryTutorialManager), one overlay at a time
// over the key window, each pointing at its control. Automatic runs leave out and mark the steps
// already shown; the help button replays every step and marks nothing.
#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/HistoryTutorialManager.h"
#include "history/HistoryTutorialOverlay.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "region/VitalsFeatureManager.h"
#include "settings/WeightHistoryTutorialManager.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/SmallControls.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/weight/HistoryWeightExtendedTableCell.h"
#include "vitals/weight/HistoryWeightExtendedViewController.h"

namespace vantaline {

namespace historyweighttour {

constexpr const char* kScreen = "HISTORY_WEIGHT";
constexpr int64_t kCornerRadius = 5;

}  // namespace historyweighttour

bool HistoryWeightExtendedViewController::isMuscleAndFatAvailable() const {
  return VitalsFeatureManager::shared().anyPairedDeviceSupportsFeature(false);
}

void HistoryWeightExtendedViewController::startTutorialOverlays() {
  auto& history = HistoryTutorialManager::shared();
  history.extendedViewType = goalHeaderView->expandButton->isHidden()
                                 ? HistoryExtendedViewType::list
                                 : HistoryExtendedViewType::chart;
  history.isReadingExists = !viewModel->historyWeightReadings.empty();
  history.currentHistoryVital = isMuscleAndFatAvailable()
                                    ? HistoryExtendedViewSelectedVital::weightAndMuscleFat
                                    : HistoryExtendedViewSelectedVital::weight;
  bindTutorialObservers();
  if (tutorialOverlayView && tutorialOverlayView->superview() && currentTutorialOverlayItem)
    presentTutorialOverlay(*currentTutorialOverlayItem);
  tutorialFetchType = TutorialFetchType::data;
  viewModel->tutorialOverlays = history.prepareOverlays(true);
  viewModel->tutorialWeightOverlays = WeightHistoryTutorialManager::shared().prepareOverlays(true);
  getNextTutorialOverlay();
}

void HistoryWeightExtendedViewController::showTutorialOverlays(TutorialFetchType fetchType) {
  analyticsEvents().trackAction("TUTORIAL_OVERLAY_ACTION", historyweighttour::kScreen);
  isRotationRequired = false;
  setNeedsUpdateOfSupportedInterfaceOrientations();
  tutorialFetchType = fetchType;
  const bool onlyUnseen = fetchType == TutorialFetchType::data;
  viewModel->tutorialOverlays = HistoryTutorialManager::shared().prepareOverlays(onlyUnseen);
  viewModel->tutorialWeightOverlays =
      WeightHistoryTutorialManager::shared().prepareOverlays(onlyUnseen);
  getNextTutorialOverlay();
}

void HistoryWeightExtendedViewController::bindTutorialObservers() {
  presentPublishedTourSteps(sharedOf(*this), viewModel->tutorialOverlayObserver,
                            viewModel->tutorialWeightOverlayObserver);
}

void HistoryWeightExtendedViewController::clearTutorialObservers() {
  viewModel->tutorialOverlayObserver.publish(std::nullopt);
  viewModel->tutorialWeightOverlayObserver.publish(std::nullopt);
}

void HistoryWeightExtendedViewController::getNextTutorialOverlay() {
  viewModel->showNextTutorialOverlay();
  if (viewModel->tutorialOverlayObserver.value)
    return;
  if (isMuscleAndFatAvailable())
    viewModel->showNextWeightTutorialOverlay();
}

void HistoryWeightExtendedViewController::showTutorialOverlayWithCompletion(
    std::function<void()> completion) {
  auto done = [&completion] {
    if (completion)
      completion();
  };
  auto begun = beginHistoryTourStep(*this, historyweighttour::kCornerRadius);
  if (!begun)
    return done();
  TutorialOverlayDetailItem item = *begun;
  const bool rtl = themedviews::appearanceIsRightToLeft();
  // The weight manager's first step is the last one of a run: no Skip there.
  bool skip = true;
  if (const auto& steps = WeightHistoryTutorialManager::shared().tutorialOverlayDetailItems)
    skip = steps->empty() || steps->front().name != item.name;
  ++selectedItemsCount;
  const std::string& key = item.name;
  const bool panelShown = !customReadingsDateSelectionView->isHidden();
  const bool graphShown = !graphView->isHidden();
  const bool muscleAndFat = isMuscleAndFatAvailable();
  const bool readings = !viewModel->historyWeightReadings.empty();
  auto& header = *goalHeaderView;
  auto next = [&] {
    getNextTutorialOverlay();
    done();
  };
  auto show = [&](const std::shared_ptr<platform::ui::View>& target, ArrowDirection arrow,
                  double padding, bool showsSkip) {
    currentTutorialOverlayItem = item;
    presentOverlay(target, arrow, item, showsSkip, padding);
    done();
  };
  using A = ArrowDirection;
  if (key == "TUTORIAL_OVERLAY_SHARE") {
    auto button = navigationItem().rightBarButtonItem();
    show(button ? button->customView : nullptr, rtl ? A::right : A::topLeft, 100, skip);
  } else if (key == "TUTORIAL_OVERLAY_DATE_SLIDER") {
    show(customDateSelectionView, A::topMiddle, 0, skip);
  } else if (key == "TUTORIAL_OVERLAY_UNDERSTAND_READING") {
    if (panelShown || header.understandReadingButton->isHidden())
      return next();
    show(header.understandReadingButton, rtl ? A::topCenter : A::right, 20, skip);
  } else if (key == "TUTORIAL_OVERLAY_EDIT_GOAL") {
    // With the custom-range panel open the run ends here.
    if (panelShown)
      return done();
    show(header.goalEditButton, rtl ? A::topLeft : A::right, 150,
         selectedItemsCount == 1 ? false : skip);
  } else if (key == "TUTORIAL_OVERLAY_CHART") {
    if (graphShown || panelShown)
      return next();
    show(header.selectionViewButton, rtl ? A::right : A::topLeft, 150,
         muscleAndFat ? skip : skip && readings);
  } else if (key == "TUTORIAL_OVERLAY_LIST_BUTTON") {
    if (!graphShown || panelShown)
      return next();
    item.cornerRadius = 0;
    show(header.selectionViewButton, rtl ? A::right : A::topLeft, 150, skip && muscleAndFat);
  } else if (key == WeightHistoryTutorialManager::segmentStep) {
    if (panelShown || !muscleAndFat)
      return next();
    show(segmentControl, A::topMiddle, 0, skip);
  } else if (key == "TUTORIAL_OVERLAY_DELETE_READING") {
    if (panelShown || !readings || graphShown)
      return next();
    const auto visible = tableView->indexPathsForVisibleRows();
    cellIndexToShowOverlay =
        visible.empty() ? std::nullopt : std::optional<int>(visible.front().row);
    if (visible.empty() || !cellIndexToShowOverlay)
      return next();
    tableView->scrollToRow(visible.front(), platform::ui::TableViewScrollPosition::top, false);
    auto cell = std::dynamic_pointer_cast<HistoryWeightExtendedTableCell>(
        tableView->cellForRow(platform::ui::IndexPath{0, *cellIndexToShowOverlay}));
    if (!cell)
      return done();
    cell->swipe(platform::ui::SwipeDirection::rightToLeft);
    auto target = cell->rightButtons().empty() ? nullptr : cell->rightButtons().front();
    show(target, A::topLeft, 120, skip && muscleAndFat);
  } else {
    show(nullptr, A::bottom, 0, skip);
  }
}

void HistoryWeightExtendedViewController::presentOverlay(
    const std::shared_ptr<platform::ui::View>& target,
    ArrowDirection arrowDirection,
    const TutorialOverlayDetailItem& item,
    bool showsSkipButton,
    double padding) {
  if (auto overlay = presentHistoryTourStep(
          *this, target, historyTutorialContent(item, arrowDirection, padding, showsSkipButton),
          false))
    tutorialOverlayView = overlay;
}

void HistoryWeightExtendedViewController::didDismissOverlay() {
  const std::string key = currentTutorialOverlayItem ? currentTutorialOverlayItem->name : "";
  if (tutorialFetchType == TutorialFetchType::data)
    platform::UserDefaults::standard()->setBool(true, key);
  if (key == "TUTORIAL_OVERLAY_DELETE_READING") {
    if (cellIndexToShowOverlay) {
      auto cell = std::dynamic_pointer_cast<HistoryWeightExtendedTableCell>(
          tableView->cellForRow(platform::ui::IndexPath{0, *cellIndexToShowOverlay}));
      if (!cell)
        return;
      cell->hideSwipe();
      currentTutorialOverlayItem.reset();
      getNextTutorialOverlay();
    }
  } else {
    currentTutorialOverlayItem.reset();
    getNextTutorialOverlay();
  }
  if (!currentTutorialOverlayItem && !graphView->isHidden()) {
    isRotationRequired = true;
    setNeedsUpdateOfSupportedInterfaceOrientations();
  }
}

void HistoryWeightExtendedViewController::didDismissOverlayOnSkipTutorialButton() {
  if (tutorialFetchType == TutorialFetchType::data)
    markTutorialStepsShown(
        {&HistoryTutorialManager::shared(), &WeightHistoryTutorialManager::shared()});
  if (!graphView->isHidden()) {
    isRotationRequired = true;
    setNeedsUpdateOfSupportedInterfaceOrientations();
  }
  currentTutorialOverlayItem.reset();
  clearTutorialObservers();
}

}  // namespace vantaline
