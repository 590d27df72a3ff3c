#include "settings/TutorialOverlayView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"

namespace vantaline {

void TutorialOverlayView::dismiss(bool animated, double duration) {
  remove(animated, duration, &TutorialOverlayDelegate::didDismissOverlay);
}

void TutorialOverlayView::dismissAfterSkip(bool animated, double duration) {
  remove(animated, duration, &TutorialOverlayDelegate::didDismissOverlayOnSkipTutorialButton);
}

void TutorialOverlayView::removeOnTap() {
  dismiss(true, 0.5);
}

void TutorialOverlayView::skipTutorialButtonPressed() {
  dismissAfterSkip(true, 0.5);
}

void TutorialOverlayView::remove(bool animated,
                                 double duration,
                                 void (TutorialOverlayDelegate::*message)()) {
  if (!animated) {
    removeFromSuperview();
    if (auto listener = delegate.lock())
      (listener.get()->*message)();
    return;
  }
  auto appDelegate =
      std::dynamic_pointer_cast<AppDelegate>(platform::ui::Application::shared().delegate());
  auto window = appDelegate ? appDelegate->window() : nullptr;
  if (!window)
    return;
  window->setUserInteractionEnabled(false);
  auto self = std::static_pointer_cast<TutorialOverlayView>(shared_from_this());
  platform::ui::View::animate(
      duration, [self] { self->setAlpha(0); },
      [self, window, message](bool) {
        self->removeFromSuperview();
        window->setUserInteractionEnabled(true);
        if (auto listener = self->delegate.lock())
          (listener.get()->*message)();
      });
}

}  // namespace vantaline
