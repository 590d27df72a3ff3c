// The extended sleep history's tutorial pass: the steps every extended history shares, then the
// sleep history's bar step, one overlay at a time over the key window, each pointing at its
// control.
#include <algorithm>

#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryTutorialManager.h"
#include "history/HistoryTutorialOverlay.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "ui/ControlActions.h"
#include "ui/SmallControls.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryTutorialManager.h"

namespace vantaline {

namespace sleepextendedtutorial {

constexpr int64_t kCornerRadius = 5;

// Whether the step is the first entry of the shared history list (the last of them shown).
bool isFirstHistoryStep(const TutorialOverlayDetailItem& item) {
  // Only the name is compared, so the item may be a changed copy of the list's entry. Without a
  // prepared list no step counts as the first.
  const auto& steps = HistoryTutorialManager::shared().tutorialOverlayDetailItems;
  if (!steps)
    return false;
  // The search runs from the back, so the last entry with the name is the one judged. With steps
  // A, B, C the name A is found at the third reverse place, whose successor is rend(), giving
  // true; B gives false. In A, B, A the name A is found at the back and gives false.
  auto last = std::find_if(steps->rbegin(), steps->rend(),
                           [&](const auto& step) { return step.name == item.name; });
  return last != steps->rend() && std::next(last) == steps->rend();
}

}  // namespace sleepextendedtutorial

// Starts or resumes the automatic pass, from viewDidAppear() and again shortly after a switch
// between chart and list. Both managers get the shown face and whether there are nights before
// prepareOverlays() is called, so a new input for them belongs above those calls.
void HistorySleepExtendedViewController::prepareTutorialOverlays() {
  const auto face =
      isChartFaceShown() ? HistoryExtendedViewType::chart : HistoryExtendedViewType::list;
  const bool readings = !sleepHistoryViewModel->singleSleepViewModels.empty();
  auto& history = HistoryTutorialManager::shared();
  history.extendedViewType = face;
  history.isReadingExists = readings;
  history.currentHistoryVital = HistoryExtendedViewSelectedVital::sleep;
  auto& sleep = SleepHistoryTutorialManager::shared();
  sleep.extendedViewType = face;
  sleep.isReadingExists = readings;
  observeTutorialOverlays();
  // An overlay and step still held from an earlier pass are presented again before the lists are
  // rebuilt.
  if (tutorialOverlayView && currentTutorialOverlayItem)
    presentTutorialOverlay(*currentTutorialOverlayItem);
  tutorialFetchType = TutorialFetchType::data;
  // Passing true asks for unseen steps only, as onlyUnseen does in loadTutorialOverlays(). No
  // result becomes an empty list, so the pass simply finds nothing to show.
  sleepHistoryViewModel->historyTutorialOverlays =
      history.prepareOverlays(true).value_or(std::vector<TutorialOverlayDetailItem>{});
  sleepHistoryViewModel->sleepHistoryTutorialOverlays =
      sleep.prepareOverlays(true).value_or(std::vector<TutorialOverlayDetailItem>{});
  getNextTutorialOverlay();
}

// Rotation is held off while the steps run. The fetch type decides two things: with data only
// unseen steps are prepared and a dismissed step is marked as seen; with another type seen steps
// come too and no flag is written. The managers' face and reading state are used as last set.
void HistorySleepExtendedViewController::loadTutorialOverlays(TutorialFetchType fetchType) {
  setRotationRequired(false);
  tutorialFetchType = fetchType;
  const bool onlyUnseen = fetchType == TutorialFetchType::data;
  sleepHistoryViewModel->historyTutorialOverlays =
      HistoryTutorialManager::shared()
          .prepareOverlays(onlyUnseen)
          .value_or(std::vector<TutorialOverlayDetailItem>{});
  sleepHistoryViewModel->sleepHistoryTutorialOverlays =
      SleepHistoryTutorialManager::shared()
          .prepareOverlays(onlyUnseen)
          .value_or(std::vector<TutorialOverlayDetailItem>{});
  getNextTutorialOverlay();
}

void HistorySleepExtendedViewController::observeTutorialOverlays() {
  presentPublishedTourSteps(sharedOf(*this), sleepHistoryViewModel->historyTutorialOverlayObserver,
                            sleepHistoryViewModel->sleepHistoryTutorialOverlayObserver);
}

// The shared history steps go first: the sleep steps get their turn only when the history observer
// is left without a value.
void HistorySleepExtendedViewController::getNextTutorialOverlay() {
  sleepHistoryViewModel->showNextHistoryTutorialOverlay();
  if (!sleepHistoryViewModel->historyTutorialOverlayObserver.value)
    sleepHistoryViewModel->showNextSleepHistoryTutorialOverlay();
}

// Moves on without writing a seen flag, so a step that does not fit the present face can still
// come up later. The check after the call tells whether another step has taken over; only without
// one is rotation given back, and then only on the chart.
void HistorySleepExtendedViewController::passOverTutorialOverlay() {
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay();
  if (!currentTutorialOverlayItem)
    setRotationRequired(isChartFaceShown());
}

// Chooses the control, arrow and padding by the step's name. A step that cannot be shown now
// leaves through passOverTutorialOverlay(), so that the steps behind it still get their turn.
void HistorySleepExtendedViewController::showTutorialOverlayWithCompletion(
    std::function<void()> completion) {
  namespace st = sleepextendedtutorial;
  // The overlay's own entrance keeps the app's window deaf while it fades in.
  if (completion)
    completion();
  auto begun = beginHistoryTourStep(*this, st::kCornerRadius);
  if (!begun)
    return;
  TutorialOverlayDetailItem item = *begun;
  const bool rtl = themedviews::appearanceIsRightToLeft();
  const bool entryHidden =
      !customReadingsDateSelectionView || customReadingsDateSelectionView->isHidden();
  const bool chart = isChartFaceShown();
  const bool firstHistoryStep = st::isFirstHistoryStep(item);
  // Without data the first history step has no skip button; with data, or on a later step, it has
  // one. Some branches below change this for their own step.
  bool skip = !sleepHistoryViewModel->dataEntries.empty() || !firstHistoryStep;
  const std::string& key = item.name;
  std::shared_ptr<platform::ui::View> target;
  ArrowDirection arrow = ArrowDirection::bottom;
  double padding = 0;
  if (key == "TUTORIAL_OVERLAY_SHARE") {
    auto button = navigationItem().rightBarButtonItem();
    target = button ? button->customView : nullptr;
    arrow = rtl ? ArrowDirection::right : ArrowDirection::topLeft;
    padding = 100;
  } else if (key == "TUTORIAL_OVERLAY_DATE_SLIDER") {
    target = customDateSelectionView;
    arrow = ArrowDirection::topMiddle;
    skip = skip && entryHidden;
  } else if (key == "TUTORIAL_OVERLAY_CHART" || key == "TUTORIAL_OVERLAY_LIST_BUTTON") {
    const bool chartStep = key == "TUTORIAL_OVERLAY_CHART";
    // Each of the two steps shows only on the opposite face: the chart step on the chart gives
    // true == true and is passed over, on the list false == true and goes on.
    if (!entryHidden || chart == chartStep)
      return passOverTutorialOverlay();
    target = sleepHeaderView ? sleepHeaderView->selectionViewButton : nullptr;
    arrow = rtl ? ArrowDirection::right : ArrowDirection::topLeft;
    padding = chartStep ? 100 : 150;
    item.cornerRadius = 0;
    if (chartStep && firstHistoryStep)
      skip = false;
  } else if (key == "TUTORIAL_OVERLAY_EDIT_GOAL") {
    if (!entryHidden)
      return passOverTutorialOverlay();
    target = sleepHeaderView ? sleepHeaderView->goalEditButton : nullptr;
    arrow = rtl ? ArrowDirection::topLeft : ArrowDirection::right;
    padding = 150;
    item.alignment = OverlayTextAlignment::center;
  } else if (key == SleepHistoryTutorialManager::tapBarStep) {
    if (!chart || !entryHidden || !sleepGraphView)
      return passOverTutorialOverlay();
    // The bar view must be added before it is read as the target, since didDismissOverlay()
    // removes and clears it each time the step ends.
    sleepGraphView->addTutorialBarView();
    target = sleepGraphView->tutorialBarView;
    arrow = ArrowDirection::centerRight;
    padding = 120;
    item.cornerRadius = 0;
    skip = false;
  }
  // Reached by a control that does not exist and also by a step name that matches no branch above.
  if (!target)
    return passOverTutorialOverlay();
  currentTutorialOverlayItem = item;
  presentTutorialOverlay(target, arrow, item, skip, padding);
}

void HistorySleepExtendedViewController::presentTutorialOverlay(
    const std::shared_ptr<platform::ui::View>& target,
    ArrowDirection arrowDirection,
    const TutorialOverlayDetailItem& item,
    bool showsSkipButton,
    double padding) {
  auto overlay = presentHistoryTourStep(
      *this, target, historyTutorialContent(item, arrowDirection, padding, showsSkipButton), false);
  if (overlay)
    tutorialOverlayView = overlay;
}

void HistorySleepExtendedViewController::reshowCurrentTutorialOverlay() {
  presentShownStepAgainShortly(sharedOf(*this));
}

void HistorySleepExtendedViewController::didDismissOverlay() {
  // The name is copied first because the current step is cleared below, while the seen flag and
  // the bar's removal depend on it.
  const std::string key = currentTutorialOverlayItem ? currentTutorialOverlayItem->name : "";
  if (tutorialFetchType == TutorialFetchType::data && !key.empty())
    platform::UserDefaults::standard()->setBool(true, key);
  if (key == SleepHistoryTutorialManager::tapBarStep && sleepGraphView &&
      sleepGraphView->tutorialBarView) {
    sleepGraphView->tutorialBarView->removeFromSuperview();
    sleepGraphView->tutorialBarView.reset();
  }
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay();
  // Rotation stays blocked from one step to the next and returns only when none has followed and
  // the chart is showing.
  setRotationRequired(!currentTutorialOverlayItem && isChartFaceShown());
}

void HistorySleepExtendedViewController::didDismissOverlayOnSkipTutorialButton() {
  // Skipping counts for the steps of both managers, not just the one on screen. Publishing empty
  // values below, with no call to getNextTutorialOverlay(), ends the pass.
  if (tutorialFetchType == TutorialFetchType::data)
    markTutorialStepsShown(
        {&HistoryTutorialManager::shared(), &SleepHistoryTutorialManager::shared()});
  if (isChartFaceShown())
    setRotationRequired(true);
  currentTutorialOverlayItem.reset();
  sleepHistoryViewModel->historyTutorialOverlayObserver.publish(std::nullopt);
  sleepHistoryViewModel->sleepHistoryTutorialOverlayObserver.publish(std::nullopt);
}

}  // namespace vantaline
