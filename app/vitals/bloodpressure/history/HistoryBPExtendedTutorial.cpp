// The extended blood-pressure history's tutorial: the history steps every extended history shares
// first, then this screen's own (BPHistoryTutorialManager), one overlay at a time over the key
// window, each pointing at its control. Automatic runs leave out and mark the steps already shown;
// the help button replays every step and marks nothing. Skip marks every step of both lists as
// shown and keeps the pending ones for a later notes toggle.
#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "history/HistoryTutorialManager.h"
#include "history/HistoryTutorialOverlay.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/bloodpressure/history/BPHistoryTutorialManager.h"
#include "vitals/bloodpressure/history/BloodPressureHistoryViewType.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"

namespace vantaline {

namespace historybptutorial {

// Builds the tour from two step lists held on the view model and moves through them by publishing
// one step at a time on two observers. A published step is matched by name to a control, shown or
// passed over, and kept in currentTutorialOverlayItem while its overlay is up. Dismissing the
// overlay reads that stored item to mark the step, undo what showing it did to the row, and
// advance. tutorialFetchType, set when a run starts, decides on dismissal whether steps are
// marked. Observers must be attached before the first advance.
constexpr const char* kScreen = "HISTORY_BP";
constexpr double kAccessibilityDelay = 0.1;
constexpr int64_t kCornerRadius = 5;

// False for a diary day too: such a row holds no reading, and the optional is tested before
// notes() is called on it.
bool hasNotes(const HistoryBPExtendedReadingTableViewCell& cell) {
  return cell.bloodPressureReading && !cell.bloodPressureReading->notes().empty();
}

}  // namespace historybptutorial

// Starts the automatic run. The managers are shared singletons, so side, readings and goal state
// are written to them before prepareOverlays is called; the lists would otherwise be prepared from
// whatever an earlier use left there. A missing graph counts as having no goals.
void HistoryBPExtendedViewController::setUpTutorialOverlays() {
  const auto side =
      isListSideShown() ? HistoryExtendedViewType::list : HistoryExtendedViewType::chart;
  const bool readings = !viewModel->readings.empty();
  auto& history = HistoryTutorialManager::shared();
  history.extendedViewType = side;
  history.isReadingExists = readings;
  history.currentHistoryVital = HistoryExtendedViewSelectedVital::bloodPressure;
  auto& bp = BPHistoryTutorialManager::shared();
  bp.extendedViewType = side;
  bp.isReadingExists = readings;
  auto graph = compressedGraph();
  bp.isGoalExist = graph && graph->shouldShowGoals();
  observeTutorialOverlays();
  // An overlay still on screen when this runs again is presented anew from the stored item before
  // the lists are rebuilt.
  if (tutorialOverlayView && tutorialOverlayView->superview() && currentTutorialOverlayItem)
    presentTutorialOverlay(*currentTutorialOverlayItem);
  tutorialFetchType = TutorialFetchType::data;
  viewModel->historyTutorialOverlays = history.prepareOverlays(true);
  viewModel->bpHistoryTutorialOverlays = bp.prepareOverlays(true);
  getNextTutorialOverlay();
}

void HistoryBPExtendedViewController::observeTutorialOverlays() {
  presentPublishedTourSteps(sharedOf(*this), viewModel->historyTutorialOverlayObserver,
                            viewModel->bpHistoryTutorialOverlayObserver);
}

// An empty value in the history observer is also what lets getNextTutorialOverlay move on to the
// blood-pressure list.
void HistoryBPExtendedViewController::clearTutorialOverlayObservers() {
  viewModel->historyTutorialOverlayObserver.publish(std::nullopt);
  viewModel->bpHistoryTutorialOverlayObserver.publish(std::nullopt);
}

// Starts a run on request. Rotation is switched off first and stays off while a step is current;
// the dismissal handlers work it out again. The fetch type is stored because didDismissOverlay and
// the Skip handler read it later to decide whether to mark steps.
void HistoryBPExtendedViewController::showTutorialOverlays(TutorialFetchType fetchType) {
  analyticsEvents().trackAction("TUTORIAL_OVERLAY_ACTION", historybptutorial::kScreen);
  isRotationRequired = false;
  setNeedsUpdateOfSupportedInterfaceOrientations();
  tutorialFetchType = fetchType;
  const bool onlyUnseen = fetchType == TutorialFetchType::data;
  viewModel->historyTutorialOverlays = HistoryTutorialManager::shared().prepareOverlays(onlyUnseen);
  viewModel->bpHistoryTutorialOverlays =
      BPHistoryTutorialManager::shared().prepareOverlays(onlyUnseen);
  getNextTutorialOverlay();
}

// Advances by one step. The blood-pressure list is touched only if the history observer holds no
// value after the first pop, so the two lists never both publish from one call and the history
// steps come first.
void HistoryBPExtendedViewController::getNextTutorialOverlay() {
  popNextTutorialOverlay(viewModel->historyTutorialOverlays,
                         viewModel->historyTutorialOverlayObserver);
  if (!viewModel->historyTutorialOverlayObserver.value)
    popNextTutorialOverlay(viewModel->bpHistoryTutorialOverlays,
                           viewModel->bpHistoryTutorialOverlayObserver);
}

// Finds the control for the step about to show and presents it, or advances when the screen is in
// the wrong state for it. The completion runs on each path, including when no step could begin;
// row steps receive it and call it themselves.
void HistoryBPExtendedViewController::showTutorialOverlayWithCompletion(
    std::function<void()> completion) {
  namespace ht = historybptutorial;
  using Bp = BPHistoryTutorialManager;
  auto done = [&completion] {
    if (completion)
      completion();
  };
  auto begun = beginHistoryTourStep(*this, ht::kCornerRadius);
  if (!begun)
    return done();
  // A working copy: branches adjust its corner radius or alignment, and the adjusted copy is what
  // gets stored and presented.
  TutorialOverlayDetailItem item = *begun;
  const bool rtl = themedviews::appearanceIsRightToLeft();
  // The blood-pressure manager's first entry is the last of its steps to show: no Skip there.
  bool skip = true;
  if (const auto& steps = Bp::shared().tutorialOverlayDetailItems) {
    // Searches from the back, so with a repeated name the later entry counts. With steps A, B, C
    // and item A, the reverse iterator's base() points at B, one before it is begin(), and Skip is
    // dropped; for C it is not.
    auto last = std::find_if(steps->rbegin(), steps->rend(),
                             [&](const auto& step) { return step.name == item.name; });
    if (last != steps->rend() && last.base() - 1 == steps->begin())
      skip = false;
  }
  const std::string& key = item.name;
  const bool entryHidden = customReadingsDateSelectionView->isHidden();
  const bool list = isListSideShown();
  const bool readings = !viewModel->readings.empty();
  auto& header = *bloodPressureHeaderView;
  auto skipStep = [&] {
    getNextTutorialOverlay();
    done();
  };
  // Captures item and skip by reference, so a branch must make its changes before calling this.
  auto show = [&](const std::shared_ptr<platform::ui::View>& target, ArrowDirection arrow,
                  double padding) {
    currentTutorialOverlayItem = item;
    presentTutorialOverlay(target, arrow, item, skip, padding);
    done();
  };
  if (key == "TUTORIAL_OVERLAY_SHARE") {
    auto button = navigationItem().rightBarButtonItem();
    show(button ? button->customView : nullptr,
         rtl ? ArrowDirection::right : ArrowDirection::topLeft, 100);
  } else if (key == "TUTORIAL_OVERLAY_DATE_SLIDER") {
    show(customDateSelectionView, ArrowDirection::topMiddle, 0);
  } else if (key == "TUTORIAL_OVERLAY_UNDERSTAND_READING") {
    if (!entryHidden)
      return skipStep();
    show(header.understandReadingButton, rtl ? ArrowDirection::topCenter : ArrowDirection::right,
         0);
  } else if (key == "TUTORIAL_OVERLAY_CHART" || key == "TUTORIAL_OVERLAY_LIST_BUTTON") {
    // The two steps need opposite sides: the chart step shows while the list is up, the
    // list-button step while the chart is. With list true and chartStep false the values differ
    // and the step is passed over.
    const bool chartStep = key == "TUTORIAL_OVERLAY_CHART";
    if (!entryHidden || list != chartStep)
      return skipStep();
    item.cornerRadius = 0;
    // Without readings the row steps pass themselves over.
    if (!readings)
      skip = false;
    show(header.selectionViewButton, rtl ? ArrowDirection::right : ArrowDirection::topLeft,
         chartStep ? 100 : 150);
  } else if (key == "TUTORIAL_OVERLAY_DELETE_READING" || key == Bp::readingNotesStep ||
             key == Bp::editingNotesStep) {
    showRowStep(item, skip, completion);
  } else if (key == Bp::sysDiaStep) {
    if (list || !entryHidden)
      return skipStep();
    auto& control = *graphTypeSegmentedControl;
    auto target = control.buttons.empty() ? nullptr : control.buttons.front();
    // Half the height rounds the highlight to the button's ends; the cast drops fractions, so a
    // height of 45 gives 22.
    if (target)
      item.cornerRadius = static_cast<int64_t>(target->bounds().height() / 2);
    // The goal step passes itself over while this segment is hidden, so Skip is dropped here
    // already.
    if (goalsAndAverageSegment->isHidden())
      skip = false;
    show(target, ArrowDirection::centerRight, 60);
  } else if (key == Bp::showGoalStep) {
    if (list || goalsAndAverageSegment->isHidden() || !entryHidden)
      return skipStep();
    auto& control = *goalsAndAverageSegment;
    auto target = control.buttons.empty() ? nullptr : control.buttons.front();
    item.alignment = OverlayTextAlignment::left;
    if (target)
      item.cornerRadius = static_cast<int64_t>(target->bounds().height() / 2);
    show(target, ArrowDirection::centerRight, 110);
  } else {
    // An unrecognised name still shows its overlay, pointing at no control, so the tour does not
    // stall on it.
    show(nullptr, ArrowDirection::bottom, 0);
  }
}

// Presents the steps that point into a list row. The delete and notes steps take the first visible
// row and remember its path, which didDismissOverlay needs to find the swiped cell again; the
// editing step uses a path set beforehand.
void HistoryBPExtendedViewController::showRowStep(const TutorialOverlayDetailItem& step,
                                                  bool showsSkip,
                                                  const std::function<void()>& completion) {
  using Bp = BPHistoryTutorialManager;
  TutorialOverlayDetailItem item = step;
  bool skip = showsSkip;
  auto done = [&completion] {
    if (completion)
      completion();
  };
  const bool compressed = isCompressed();
  const bool rtl = themedviews::appearanceIsRightToLeft();
  const bool rowsShown = !viewModel->readings.empty() && isListSideShown() &&
                         customReadingsDateSelectionView->isHidden();
  const bool editing = item.name == Bp::editingNotesStep;
  auto isReadingRow = [&](platform::ui::IndexPath path) {
    const auto row = viewModel->reading(path);
    return row && std::holds_alternative<BloodPressure>(*row);
  };
  std::optional<platform::ui::IndexPath> path;
  if (editing) {
    path = cellIndexPathToShowEditOverlay;
  } else if (rowsShown) {
    const auto visible = readingsTableView->indexPathsForVisibleRows();
    cellIndexPathToShowOverlay =
        visible.empty() ? std::nullopt : std::optional<platform::ui::IndexPath>(visible.front());
    path = cellIndexPathToShowOverlay;
  }
  // In the extended layout the notes and editing steps need a row holding a reading, not a diary
  // day. The delete step accepts either, and the compressed layout skips this check.
  if (!rowsShown || !path ||
      (item.name != "TUTORIAL_OVERLAY_DELETE_READING" && !compressed && !isReadingRow(*path))) {
    getNextTutorialOverlay();
    done();
    return;
  }
  // Scrolling comes before the cell is fetched and its button measured. The editing step leaves
  // the list where the user has it.
  if (!editing)
    readingsTableView->scrollToRow(*path, platform::ui::TableViewScrollPosition::top, false);
  auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
      readingsTableView->cellForRow(*path));
  if (editing && cell && cell->bloodPressureReading && !historybptutorial::hasNotes(*cell)) {
    getNextTutorialOverlay();
    done();
    return;
  }
  if (!cell) {
    // Nothing to point at: the sequence ends here.
    done();
    return;
  }
  std::shared_ptr<platform::ui::View> target;
  ArrowDirection arrow = ArrowDirection::topLeft;
  double padding = 100;
  if (item.name == "TUTORIAL_OVERLAY_DELETE_READING") {
    padding = compressed ? 130 : 150;
    if (historybptutorial::hasNotes(*cell) && cell->editNotesButton->isHidden())
      skip = false;
    // The swipe has to open first, as the target is the first of the buttons it reveals.
    // didDismissOverlay closes it again.
    cell->swipe(platform::ui::SwipeDirection::rightToLeft);
    if (!cell->rightButtons().empty())
      target = cell->rightButtons().front();
  } else if (!editing) {
    target = cell->notesButton;
    if (compressed)
      arrow = rtl ? ArrowDirection::topCenter : ArrowDirection::right;
    else
      item.cornerRadius = static_cast<int64_t>(cell->notesButton->bounds().height() / 2);
    if (!historybptutorial::hasNotes(*cell))
      skip = false;
  } else {
    // With the edit button hidden the target stays null, and the corner radius is left as the step
    // came.
    if (!cell->editNotesButton->isHidden())
      target = cell->editNotesButton;
    if (compressed)
      arrow = rtl ? ArrowDirection::right : ArrowDirection::topCenter;
    else if (target)
      item.cornerRadius = static_cast<int64_t>(target->bounds().height() / 2);
  }
  currentTutorialOverlayItem = item;
  presentTutorialOverlay(target, arrow, item, skip, padding);
  done();
}

// Shows the overlay and, after a short delay, moves screen-reader focus. If nothing could be
// presented, tutorialOverlayView keeps its former value.
void HistoryBPExtendedViewController::presentTutorialOverlay(
    const std::shared_ptr<platform::ui::View>& target,
    ArrowDirection arrow,
    const TutorialOverlayDetailItem& item,
    bool showsSkip,
    double padding) {
  namespace ht = historybptutorial;
  auto overlay = presentHistoryTourStep(
      *this, target, historyTutorialContent(item, arrow, padding, showsSkip), true);
  if (!overlay)
    return;
  overlay->accessibilityViewIsModal = true;
  // The screen reader starts on the topmost of the overlay's parts and the control it explains.
  std::weak_ptr<HistoryBPExtendedViewController> weak = sharedOf(*this);
  std::weak_ptr<TutorialOverlayView> weakOverlay = overlay;
  std::weak_ptr<platform::ui::View> weakTarget = target;
  // Only weak references are captured, so a pending call neither prolongs the life of the screen
  // or overlay nor acts once either is gone.
  platform::DispatchQueue::main()->asyncAfter(ht::kAccessibilityDelay, [weak, weakOverlay,
                                                                        weakTarget] {
    auto screen = weak.lock();
    auto shown = weakOverlay.lock();
    if (!screen || !shown)
      return;
    std::vector<std::shared_ptr<platform::ui::View>> elements = shown->subviews();
    if (auto pointed = weakTarget.lock())
      elements.push_back(pointed);
    // Parts and target sit in different superviews, so their origins are converted to one
    // coordinate space before comparing. With parts at 300 and 420 and a target at 120, the target
    // gets focus. A view without a superview counts as 0 and sorts to the front; on a tie the
    // overlay's part wins, since the target was appended last.
    auto top = [](const std::shared_ptr<platform::ui::View>& element) {
      if (!element->superview())
        return 0.0;
      return element->superview()->convertPointTo(element->frame().origin, nullptr).y;
    };
    std::stable_sort(elements.begin(), elements.end(),
                     [&](const auto& a, const auto& b) { return top(a) < top(b); });
    platform::ui::Accessibility::postLayoutChanged(elements.empty() ? nullptr : elements.front());
  });
  tutorialOverlayView = overlay;
}

// Marks the dismissed step and moves on. The notes step is the exception: it clears the current
// item without advancing, leaving the rest of the list pending.
void HistoryBPExtendedViewController::didDismissOverlay() {
  clearOverlayAccessibilityIfDone();
  if (tutorialFetchType == TutorialFetchType::data)
    platform::UserDefaults::standard()->setBool(
        true, currentTutorialOverlayItem ? currentTutorialOverlayItem->name : "");
  // Copied because the branches below reset the item that owns the name.
  const std::string key = currentTutorialOverlayItem ? currentTutorialOverlayItem->name : "";
  if (key == "TUTORIAL_OVERLAY_DELETE_READING") {
    if (cellIndexPathToShowOverlay) {
      auto cell = std::dynamic_pointer_cast<HistoryBPExtendedReadingTableViewCell>(
          readingsTableView->cellForRow(*cellIndexPathToShowOverlay));
      if (!cell)
        return;
      cell->hideSwipe();
      // Cleared before advancing: a step shown by the next call stores itself here, and a later
      // reset would erase it.
      currentTutorialOverlayItem.reset();
      getNextTutorialOverlay();
      if (historybptutorial::hasNotes(*cell))
        getNextTutorialOverlay();
      if (!cell->editNotesButton->isHidden())
        getNextTutorialOverlay();
    }
  } else if (key == BPHistoryTutorialManager::readingNotesStep) {
    // The editing step follows once the user opens a row's notes.
    currentTutorialOverlayItem.reset();
  } else {
    currentTutorialOverlayItem.reset();
    getNextTutorialOverlay();
  }
  // Rotation comes back only when no step is current and the chart side is up; on the list side it
  // stays off.
  isRotationRequired = currentTutorialOverlayItem ? false : !isListSideShown();
  setNeedsUpdateOfSupportedInterfaceOrientations();
}

// Ends the tour at once: both managers' steps are marked in an automatic run, and both observers
// are emptied so that no step stays published.
void HistoryBPExtendedViewController::didDismissOverlayOnSkipTutorialButton() {
  if (tutorialFetchType == TutorialFetchType::data)
    markTutorialStepsShown(
        {&BPHistoryTutorialManager::shared(), &HistoryTutorialManager::shared()});
  if (!isListSideShown()) {
    isRotationRequired = true;
    setNeedsUpdateOfSupportedInterfaceOrientations();
  }
  currentTutorialOverlayItem.reset();
  clearTutorialOverlayObservers();
  platform::ui::Accessibility::postLayoutChanged(nullptr);
}

// A list never prepared and one used up count alike. didDismissOverlay calls this before
// advancing, so both lists being empty means the overlay just closed was the last, and the modal
// flag can be lifted.
void HistoryBPExtendedViewController::clearOverlayAccessibilityIfDone() {
  auto used = [](const std::optional<std::vector<TutorialOverlayDetailItem>>& list) {
    return !list || list->empty();
  };
  if (used(viewModel->historyTutorialOverlays) && used(viewModel->bpHistoryTutorialOverlays)) {
    if (tutorialOverlayView)
      tutorialOverlayView->accessibilityViewIsModal = false;
    platform::ui::Accessibility::postLayoutChanged(nullptr);
  }
}

}  // namespace vantaline
