// The ECG history's tutorial steps: the general history manager's date-slider step first, then
// this screen's filter, delete, share and add-more-information steps, each pointing at its control
// over the key window. Automatic runs mark each closed step as seen; the help button replays all.
#include "ecg/history/EKGHistoryTutorialManager.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryTutorialManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "ui/AppHost.h"
#include "ui/ControlActions.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"

namespace vantaline {

namespace historyekgtutorial {

// Passed by the share and delete steps only; the other steps call showOverlay with a padding of 0.
constexpr double kRowStepPadding = 120;
constexpr double kCornerRadius = 5;

}  // namespace historyekgtutorial

// Binds one listener to both step queues, so a step from either manager ends in
// presentTutorialOverlay. The listener holds the screen weakly and does nothing once the screen is
// gone, or when an empty item is published to end a run.
void HistoryEKGViewController::observeTutorialOverlays() {
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  auto listener = [weak](const std::optional<TutorialOverlayDetailItem>& item) {
    auto screen = weak.lock();
    if (screen && item)
      screen->presentTutorialOverlay(*item);
  };
  viewModel->tutorialOverlayObserver.bind(listener);
  viewModel->tutorialEKGOverlayObserver.bind(listener);
}

// Starts an automatic run. Both managers are told what the screen shows before prepareOverlays
// builds their steps, and the listener is bound before the first step is requested, so that step
// finds someone to present it. It reads the table's visible rows, so the table must already be
// laid out.
void HistoryEKGViewController::prepareTutorialOverlays() {
  auto& history = HistoryTutorialManager::shared();
  history.extendedViewType = HistoryExtendedViewType::list;
  history.isReadingExists = !viewModel->ekgAndBpReadingsList.empty();
  history.currentHistoryVital = HistoryExtendedViewSelectedVital::ekg;
  auto& ekg = EKGHistoryTutorialManager::shared();
  const auto& rows = viewModel->ekgAndBpReadingsList;
  if (!rows.empty()) {
    // The first ECG row on screen becomes the ECG manager's reading. With blood pressure in rows 0
    // and 1 and a recording in row 2, row 2 is taken.
    bool found = false;
    for (const auto& path : ekgTableView->indexPathsForVisibleRows())
      if (isEKGRow(path.row)) {
        ekg.currentReading = rows[static_cast<size_t>(path.row)];
        found = true;
        break;
      }
    // Reached with no ECG row on screen. A reading kept from an earlier call stays; otherwise the
    // last row a step pointed at is used, or row 0, and an index past the end sets nothing.
    if (!found && !ekg.currentReading) {
      const auto index = static_cast<size_t>(cellIndexToShowOverlay.value_or(0));
      if (index < rows.size())
        ekg.currentReading = rows[index];
    }
  }
  observeTutorialOverlays();
  // An overlay still on screen is presented again, since the rows under it may have moved.
  if (tutorialOverlayView && tutorialOverlayView->superview() && currentTutorialOverlayItem)
    presentTutorialOverlay(*currentTutorialOverlayItem);
  // This type also decides what closing a step does: didDismissOverlay stores the seen flag only
  // for a data run.
  tutorialFetchType = TutorialFetchType::data;
  viewModel->tutorialOverlays = history.prepareOverlays(true);
  viewModel->tutorialEKGOverlays = ekg.prepareOverlays(TutorialFetchType::data);
  getNextTutorialOverlay();
}

// Runs the steps for the given type: data asks for unseen steps only, any other type for the full
// set. Unlike prepareTutorialOverlays, it neither refreshes the managers' inputs nor binds the
// listener, so it relies on that method having run before.
void HistoryEKGViewController::showTutorialOverlays(TutorialFetchType fetchType) {
  reloadTable();
  tutorialFetchType = fetchType;
  const bool onlyUnseen = fetchType == TutorialFetchType::data;
  viewModel->tutorialOverlays = HistoryTutorialManager::shared().prepareOverlays(onlyUnseen);
  viewModel->tutorialEKGOverlays = EKGHistoryTutorialManager::shared().prepareOverlays(fetchType);
  getNextTutorialOverlay();
}

// The general history queue goes first. The ECG queue is asked only when the general observer
// holds no step, which keeps the two from presenting at once.
void HistoryEKGViewController::getNextTutorialOverlay() {
  viewModel->getNextTutorialOverlay();
  if (!viewModel->tutorialOverlayObserver.value)
    viewModel->getNextEKGTutorialOverlay();
}

// Stores the first visible ECG row, scrolls it to the top without animation so its cell can be
// looked up right away, and returns the stored index. If no ECG row is visible, an index from an
// earlier call is returned unchanged, so callers must check the row again.
std::optional<int> HistoryEKGViewController::findFirstVisibleEKGRow() {
  if (viewModel->ekgAndBpReadingsList.empty())
    return std::nullopt;
  for (const auto& path : ekgTableView->indexPathsForVisibleRows())
    if (isEKGRow(path.row)) {
      cellIndexToShowOverlay = path.row;
      ekgTableView->scrollToRow(path, platform::ui::TableViewScrollPosition::top, false);
      break;
    }
  return cellIndexToShowOverlay;
}

// Places the selected step over its control. Every path calls completion exactly once. A step that
// has no place now, because the picker is open or there are no readings, asks for the next step;
// one whose cell can't be found just ends.
void HistoryEKGViewController::showTutorialOverlayWithCompletion(std::function<void()> completion) {
  namespace ht = historyekgtutorial;
  using Manager = EKGHistoryTutorialManager;
  if (!selectedTutorialItem) {
    completion();
    return;
  }
  if (tutorialOverlayView) {
    tutorialOverlayView->removeFromSuperview();
    tutorialOverlayView.reset();
  }
  // Styling goes on a copy, leaving selectedTutorialItem as it was. The copy becomes the current
  // item, whose name didDismissOverlay later stores as seen.
  TutorialOverlayDetailItem item = *selectedTutorialItem;
  item.alignment = OverlayTextAlignment::center;
  item.cornerRadius = static_cast<decltype(item.cornerRadius)>(ht::kCornerRadius);
  currentTutorialOverlayItem = item;
  bool isEKGStep = false;
  if (const auto& steps = Manager::shared().tutorialOverlayDetailItems)
    for (auto step = steps->rbegin(); step != steps->rend(); ++step)
      if (step->name == item.name)
        isEKGStep = true;
  // Matters for the date-slider step alone: its skip button appears when the ECG manager's list
  // has no step of that name and the picker is closed.
  const bool skipFlag = !isEKGStep;
  const std::string& key = item.name;

  if (key == Manager::dateSliderStep) {
    showOverlay(customDateSelectionView, ArrowDirection::topMiddle, item,
                skipFlag && !isPickerShown(), 0);
    completion();
    return;
  }
  const bool rowStep = key == Manager::addMoreStep || key == Manager::shareStep;
  if (key != Manager::filterStep && !rowStep && key != Manager::deleteStep) {
    completion();
    return;
  }
  // The remaining steps are passed over while the picker is shown; only the date-slider step above
  // can appear then.
  if (isPickerShown()) {
    getNextTutorialOverlay();
    completion();
    return;
  }
  if (key == Manager::filterStep) {
    showOverlay(filterSelectionView->filterButton, ArrowDirection::topMiddle, item, false, 0);
    completion();
    return;
  }
  if (rowStep) {
    const auto row = findFirstVisibleEKGRow();
    if (!row) {
      getNextTutorialOverlay();
      completion();
      return;
    }
    auto cell = std::dynamic_pointer_cast<HistoryEKGAndBPCell>(
        ekgTableView->cellForRow(platform::ui::IndexPath{0, *row}));
    // The row may be an old index that now belongs to a blood-pressure reading or lies past the
    // end of the list, so both the cell's class and the row's kind are checked.
    if (!cell || !isEKGRow(*row)) {
      completion();
      return;
    }
    if (key == Manager::addMoreStep)
      showOverlay(cell->symptomsStackView, ArrowDirection::bottomCenter, item, false, 0);
    else
      showOverlay(
          cell->emailButton,
          themedviews::appearanceIsRightToLeft() ? ArrowDirection::right : ArrowDirection::topLeft,
          item, false, ht::kRowStepPadding);
    completion();
    return;
  }
  // The delete step opens the row's swipe buttons and points at the first one.
  if (tutorialFetchType == TutorialFetchType::help)
    cellIndexToShowOverlay.reset();
  // The result is read from cellIndexToShowOverlay. A help run has just cleared it, so only rows
  // visible now count.
  findFirstVisibleEKGRow();
  // Blood-pressure rows can be swiped too, so without an ECG row the first visible row of either
  // kind will do.
  if (!cellIndexToShowOverlay) {
    const auto visible = ekgTableView->indexPathsForVisibleRows();
    if (!visible.empty()) {
      cellIndexToShowOverlay = visible.front().row;
      ekgTableView->scrollToRow(visible.front(), platform::ui::TableViewScrollPosition::top, false);
    }
  }
  // The list is checked as well because an empty table still shows one placeholder row, which
  // would otherwise be picked as row 0.
  if (!cellIndexToShowOverlay || viewModel->ekgAndBpReadingsList.empty()) {
    getNextTutorialOverlay();
    completion();
    return;
  }
  auto cell = std::dynamic_pointer_cast<platform::ui::SwipeTableViewCell>(
      ekgTableView->cellForRow(platform::ui::IndexPath{0, *cellIndexToShowOverlay}));
  if (!cell || (!std::dynamic_pointer_cast<HistoryEKGAndBPCell>(cell) &&
                !std::dynamic_pointer_cast<HistoryEkgBPTableViewCell>(cell))) {
    completion();
    return;
  }
  // Touches are blocked while the row is swiped open from code.
  view()->setUserInteractionEnabled(false);
  cell->swipe(platform::ui::SwipeDirection::rightToLeft);
  view()->setUserInteractionEnabled(true);
  if (!cell->rightButtons().empty())
    showOverlay(cell->rightButtons().front(), ArrowDirection::topLeft, item, false,
                ht::kRowStepPadding);
  completion();
}

// Builds the overlay's content and presents it over the key window, with this screen as its
// delegate. Without a window, a target or a created overlay it returns quietly and leaves
// tutorialOverlayView unchanged.
void HistoryEKGViewController::showOverlay(const std::shared_ptr<platform::ui::View>& target,
                                           ArrowDirection arrowDirection,
                                           const TutorialOverlayDetailItem& item,
                                           bool showsSkip,
                                           double padding) {
  namespace ht = historyekgtutorial;
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window || !target)
    return;
  TutorialOverlayContent content;
  content.title = std::string();
  content.description = item.description;
  content.cornerRadius = static_cast<double>(item.cornerRadius);
  content.padding = padding;
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = 8;
  content.messageLeading = 0;
  content.arrowDirection = arrowDirection;
  content.alignment = item.alignment;
  content.tutorialKey = item.name;
  content.showsSkipButton = showsSkip;
  auto overlay = TutorialOverlayView::show<HistoryEKGViewController>(target, content);
  if (!overlay)
    return;
  overlay->present(window, std::static_pointer_cast<TutorialOverlayDelegate>(sharedOf(*this)),
                   themedviews::appearanceIsRightToLeft());
  tutorialOverlayView = overlay;
}

void HistoryEKGViewController::didDismissOverlay() {
  if (tutorialFetchType == TutorialFetchType::data)
    platform::UserDefaults::standard()->setBool(
        true, currentTutorialOverlayItem ? currentTutorialOverlayItem->name : "");
  // The delete step left its row swiped open; it is closed before the next step appears.
  if (currentTutorialOverlayItem &&
      currentTutorialOverlayItem->name == EKGHistoryTutorialManager::deleteStep &&
      cellIndexToShowOverlay) {
    auto cell = std::dynamic_pointer_cast<platform::ui::SwipeTableViewCell>(
        ekgTableView->cellForRow(platform::ui::IndexPath{0, *cellIndexToShowOverlay}));
    if (!cell || (!std::dynamic_pointer_cast<HistoryEKGAndBPCell>(cell) &&
                  !std::dynamic_pointer_cast<HistoryEkgBPTableViewCell>(cell)))
      return;
    cell->hideSwipe();
  }
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay();
}

// Ends the run instead of advancing. In an automatic run every step listed by either manager is
// marked as seen, shown or not; a help run stores nothing.
void HistoryEKGViewController::didDismissOverlayOnSkipTutorialButton() {
  if (tutorialFetchType == TutorialFetchType::data) {
    auto defaults = platform::UserDefaults::standard();
    for (const auto* manager : std::initializer_list<const BaseTutorialOverlayManager*>{
             &EKGHistoryTutorialManager::shared(), &HistoryTutorialManager::shared()})
      if (manager->tutorialOverlayDetailItems)
        for (const auto& step : *manager->tutorialOverlayDetailItems)
          defaults->setBool(true, step.name);
  }
  currentTutorialOverlayItem.reset();
  // Empty values clear both queues' current step, and the listener ignores them.
  viewModel->tutorialOverlayObserver.publish(std::nullopt);
  viewModel->tutorialEKGOverlayObserver.publish(std::nullopt);
}

}  // namespace vantaline
