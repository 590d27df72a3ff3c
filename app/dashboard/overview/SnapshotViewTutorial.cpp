// The daily overview's tutorial steps: the date title and the dashboard's sync button, shown over
// the key window one at a time, remembered as seen in the first-use tutorial.
#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"
#include "dashboard/overview/SnapshotView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "ui/AppHost.h"
#include "ui/ThemedViewSupport.h"

namespace vantaline {

namespace snapshottutorial {

constexpr double kSyncHorizontalOffset = 120;
constexpr double kArrowSpacing = 8;

// The custom view of the right bar button of the first screen up the view's chain.
std::shared_ptr<platform::ui::View> syncButtonView(const platform::ui::View& from) {
  // Starts at the parent and stops at the first view owned by a screen. If that screen has no
  // right bar item the result is null; screens further up are not tried.
  for (auto view = from.superview(); view; view = view->superview())
    if (auto screen = view->owningViewController()) {
      auto item = screen->navigationItem().rightBarButtonItem();
      return item ? item->customView : nullptr;
    }
  return nullptr;
}

// The first step of the tutorial list is the last one shown: it comes without Skip and without
// the entrance animation of the steps before it.
bool isFirstStep(const std::string& name) {
  const auto& items = DailyOverviewDashboardTutorialManager::shared().tutorialOverlayDetailItems;
  if (!items)
    return false;
  // The test happens before the decrement, so the unsigned index ends at 0 without wrapping. In a
  // list of two steps, the second is found at index 1 and gives false, the first at index 0 and
  // gives true.
  for (size_t index = items->size(); index-- > 0;)
    if ((*items)[index].name == name)
      return index == 0;
  return false;
}

}  // namespace snapshottutorial

void SnapshotView::showTutorialOverlay(const TutorialOverlayDetailItem& item) {
  namespace st = snapshottutorial;
  // The old overlay goes first, so two steps are not on screen together. This happens even when no
  // key window or target is found afterwards.
  if (tutorialOverlayView) {
    tutorialOverlayView->removeFromSuperview();
    tutorialOverlayView.reset();
  }
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  // The item may be a reference to currentTutorialOverlayItem itself, as when reloadOverlay calls.
  // Resetting that member before the content is built would leave the reference dangling.
  currentTutorialOverlayItem = item;
  currentTutorialOverlayItem->alignment = OverlayTextAlignment::center;
  std::shared_ptr<platform::ui::View> target;
  ArrowDirection direction = ArrowDirection::topMiddle;
  double offset = 0;
  if (item.name == DailyOverviewDashboardTutorialManager::dateStep) {
    target = dateTitleLabel;
  } else if (item.name == DailyOverviewDashboardTutorialManager::syncStep) {
    target = st::syncButtonView(*this);
    // The arrow side follows the layout direction because the right bar button is mirrored in
    // right-to-left layouts.
    direction =
        themedviews::appearanceIsRightToLeft() ? ArrowDirection::right : ArrowDirection::topCenter;
    offset = st::kSyncHorizontalOffset;
  }
  if (!target)
    return;
  TutorialOverlayContent content;
  content.description = item.description;
  content.cornerRadius = static_cast<double>(item.cornerRadius);
  // This is 0 for the date title and 120 for the sync button.
  content.padding = offset;
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = st::kArrowSpacing;
  content.messageLeading = 0;
  content.arrowDirection = direction;
  content.alignment = OverlayTextAlignment::center;
  content.tutorialKey = item.name;
  const bool lastShown = st::isFirstStep(item.name);
  content.animated = !lastShown;
  content.showsSkipButton = !lastShown;
  auto overlay = TutorialOverlayView::show<DashboardViewController>(target, content);
  if (!overlay)
    return;
  // The overlay reports dismissal and skipping back to this view. shared_from_this needs the view
  // to be owned by a shared_ptr, so this cannot run from the constructor.
  overlay->present(window, std::dynamic_pointer_cast<TutorialOverlayDelegate>(shared_from_this()),
                   themedviews::appearanceIsRightToLeft());
  tutorialOverlayView = overlay;
}

void SnapshotView::didDismissOverlay() {
  // Seen marks are written only for the data fetch type; with another type the steps advance
  // without being remembered.
  if (tutorialFetchType == TutorialFetchType::data)
    platform::UserDefaults::standard()->setBool(
        true, currentTutorialOverlayItem ? currentTutorialOverlayItem->name : "");
  // The name is read above, so the reset must follow it. It must also precede the next call, which
  // can show another step and set the item again.
  currentTutorialOverlayItem.reset();
  getNextTutorialOverlay(true);
}

// Skipping marks each step of the manager's list as seen, not just the current one. It then
// publishes an empty value, which the listener from bindTutorialObserver ignores, so no further
// step appears.
void SnapshotView::didDismissOverlayOnSkipTutorialButton() {
  if (tutorialFetchType == TutorialFetchType::data) {
    const auto& items = DailyOverviewDashboardTutorialManager::shared().tutorialOverlayDetailItems;
    for (const auto& step : items.value_or(std::vector<TutorialOverlayDetailItem>()))
      platform::UserDefaults::standard()->setBool(true, step.name);
  }
  currentTutorialOverlayItem.reset();
  viewModel.tutorialOverlayObserver.publish(std::nullopt);
}

void SnapshotView::getNextTutorialOverlay(bool isDismissed) {
  viewModel.getNextTutorialOverlay(tutorialFetchType == TutorialFetchType::data, isDismissed);
}

void SnapshotView::bindTutorialObserver() {
  // The view owns the view model, which owns the observer; a strong pointer in the listener would
  // form a cycle and keep the view alive.
  std::weak_ptr<SnapshotView> weak = std::static_pointer_cast<SnapshotView>(shared_from_this());
  viewModel.tutorialOverlayObserver.bind(
      [weak](const std::optional<TutorialOverlayDetailItem>& item) {
        auto view = weak.lock();
        if (view && item)
          view->showTutorialOverlay(*item);
      });
}

void SnapshotView::reloadOverlay() {
  if (overlayReloaded_)
    return;
  // Set before the check below, so the single use is spent even when no step is on screen.
  overlayReloaded_ = true;
  if (tutorialOverlayView && currentTutorialOverlayItem)
    showTutorialOverlay(*currentTutorialOverlayItem);
}

}  // namespace vantaline
