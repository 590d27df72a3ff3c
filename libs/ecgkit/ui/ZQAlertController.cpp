/*
 * Centres an alert view in a dimmed container over the key window and manages who keeps whom
 * alive. Until it is shown, the controller owns the container; afterwards the window owns the
 * container and the container owns the controller, so the alert outlives the caller's pointer
 * until dismiss() breaks the chain.
 */
#include "ui/ZQAlertController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "ui/ZQColor.h"

namespace ritmova {

ZQAlertContainerView::ZQAlertContainerView(platform::graphics::Rect frame) : View(frame) {
  setBackgroundColor(ZQColors::blackPulsor().withAlpha(0.75));
}

void ZQAlertContainerView::layoutSubviews() {
  View::layoutSubviews();
  if (!view)
    return;
  const auto b = bounds();
  const auto size = view->sizeThatFits(b.size);
  // A 280 x 200 alert in 320 x 480 bounds at the origin lands at (20, 140).
  view->setFrame(platform::graphics::Rect(b.origin.x + (b.size.width - size.width) / 2,
                                          b.origin.y + (b.size.height - size.height) / 2,
                                          size.width, size.height));
}

std::shared_ptr<ZQAlertContainerView> ZQAlertController::containerView() const {
  return unshownContainer_ ? unshownContainer_ : containerView_.lock();
}

void ZQAlertController::takeDownContainer() {
  auto container = containerView();
  if (!container)
    return;
  if (container->view)
    container->view->removeFromSuperview();
  container->view.reset();
  container->controller.reset();
  container->removeFromSuperview();
}

void ZQAlertController::setAlertView(std::shared_ptr<platform::ui::View> alertView) {
  takeDownContainer();
  alertView_ = std::move(alertView);
  unshownContainer_ = std::make_shared<ZQAlertContainerView>();
  containerView_ = unshownContainer_;
  unshownContainer_->view = alertView_;
  if (alertView_)
    unshownContainer_->addSubview(alertView_);
}

void ZQAlertController::showAnimated(bool animated) {
  // After dismiss() the container is gone, so a new one is built around the kept alert view.
  if (!containerView())
    setAlertView(alertView_);
  auto container = containerView();
  auto window = platform::ui::Application::shared().keyWindow();
  // The container stays owned here, so a later call can try again.
  if (!window)
    return;
  container->controller = shared_from_this();
  container->setFrame(window->bounds());
  container->setAlpha(0);
  window->addSubview(container);
  // Released only now that the window holds the container; keeping it would leave controller and
  // container owning each other.
  unshownContainer_.reset();
  container->setNeedsLayout();
  if (animated)
    platform::ui::View::animate(0.3, [container] { container->setAlpha(1); });
  else
    container->setAlpha(1);
}

void ZQAlertController::dismiss() {
  // Taking down the container may drop the last other reference to this controller, and members
  // are still written afterwards.
  auto keep = shared_from_this();
  takeDownContainer();
  unshownContainer_.reset();
  containerView_.reset();
}

}  // namespace ritmova
