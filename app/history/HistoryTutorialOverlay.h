// The steps an extended history's tour takes alike when it shows one overlay: the overlay's
// content from the step, its entrance over the key window, and Skip's marking every step of the
// tour's managers as seen. Only the screens with a tour include it. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "settings/TutorialOverlayView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class BaseTutorialOverlayManager;

// No title; the step's text, corner radius, alignment and key; the padding, arrow and skip button.
TutorialOverlayContent historyTutorialContent(const TutorialOverlayDetailItem& item,
                                              ArrowDirection arrow,
                                              double padding,
                                              bool showsSkip);

// With the app's window: the overlay joins the key window at alpha 0 and fades in over 0.5 s
// while the app's window takes no touches. Without it, the overlay joins the key window as it is
// when `placedWithoutAppWindow`, else it stays out and the answer is false. A placed overlay is
// pinned to the key window's edges and kept left to right in a right-to-left appearance.
bool placeHistoryTutorialOverlay(const std::shared_ptr<platform::ui::Window>& keyWindow,
                                 const std::shared_ptr<TutorialOverlayView>& overlay,
                                 bool placedWithoutAppWindow);

// The screen's step on show presented again 0.01 s on, for a layout that moved what it points
// at; nothing once the screen is gone or its step no longer shows.
template <class Screen>
void presentShownStepAgainShortly(const std::shared_ptr<Screen>& screen) {
  std::weak_ptr<Screen> weak = screen;
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    auto shown = weak.lock();
    if (shown && shown->tutorialOverlayView && shown->tutorialOverlayView->superview() &&
        shown->currentTutorialOverlayItem)
      shown->presentTutorialOverlay(*shown->currentTutorialOverlayItem);
  });
}

// The start of showing the screen's selected step: without one, none. Otherwise the screen stops
// turning, the overlay on show is taken away, and the step, its text centred and its cut-out
// rounded by `cornerRadius`, becomes the current one.
template <class Screen>
std::optional<TutorialOverlayDetailItem> beginHistoryTourStep(Screen& screen,
                                                              int64_t cornerRadius) {
  if (!screen.selectedTutorialItem)
    return std::nullopt;
  screen.isRotationRequired = false;
  screen.setNeedsUpdateOfSupportedInterfaceOrientations();
  TutorialOverlayView::takeAway(screen.tutorialOverlayView);
  TutorialOverlayDetailItem item = *screen.selectedTutorialItem;
  item.alignment = OverlayTextAlignment::center;
  item.cornerRadius = cornerRadius;
  screen.currentTutorialOverlayItem = item;
  return item;
}

// The step's overlay over the target while a Screen is on top, told to the screen and placed
// (placeHistoryTutorialOverlay); none without a key window or a target, or when not placed.
template <class Screen>
std::shared_ptr<TutorialOverlayView> presentHistoryTourStep(
    Screen& screen,
    const std::shared_ptr<platform::ui::View>& target,
    const TutorialOverlayContent& content,
    bool placedWithoutAppWindow) {
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window || !target)
    return nullptr;
  auto overlay = TutorialOverlayView::show<Screen>(target, content);
  if (!overlay)
    return nullptr;
  overlay->delegate = std::dynamic_pointer_cast<TutorialOverlayDelegate>(screen.shared_from_this());
  return placeHistoryTutorialOverlay(window, overlay, placedWithoutAppWindow) ? overlay : nullptr;
}

// The step each observer publishes is presented by the screen, while the screen lives.
template <class Screen, class... Observers>
void presentPublishedTourSteps(const std::shared_ptr<Screen>& screen, Observers&... observers) {
  std::weak_ptr<Screen> weak = screen;
  auto listener = [weak](const std::optional<TutorialOverlayDetailItem>& item) {
    auto shown = weak.lock();
    if (shown && item)
      shown->presentTutorialOverlay(*item);
  };
  (observers.bind(listener), ...);
}

// Marks every step of the managers' lists as shown.
void markTutorialStepsShown(std::initializer_list<const BaseTutorialOverlayManager*> managers);

}  // namespace vantaline
