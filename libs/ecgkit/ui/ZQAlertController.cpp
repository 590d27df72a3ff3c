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
  view->setFrame(platform::graphics::Rect(b.origin.x + (b.size.width - size.width) / 2,
                                          b.origin.y + (b.size.height - size.height) / 2,
                                          size.width, size.height));
}

void ZQAlertController::takeDownContainer() {
  if (!containerView_)
    return;
  if (containerView_->view)
    containerView_->view->removeFromSuperview();
  containerView_->view.reset();
  containerView_->controller.reset();
  containerView_->removeFromSuperview();
}

void ZQAlertController::setAlertView(std::shared_ptr<platform::ui::View> alertView) {
  takeDownContainer();
  alertView_ = std::move(alertView);
  containerView_ = std::make_shared<ZQAlertContainerView>();
  containerView_->view = alertView_;
  if (alertView_)
    containerView_->addSubview(alertView_);
}

void ZQAlertController::showAnimated(bool animated) {
  if (!containerView_)
    setAlertView(alertView_);
  auto container = containerView_;
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  container->controller = shared_from_this();
  container->setFrame(window->bounds());
  container->setAlpha(0);
  window->addSubview(container);
  container->setNeedsLayout();
  if (animated)
    platform::ui::View::animate(0.3, [container] { container->setAlpha(1); });
  else
    container->setAlpha(1);
}

void ZQAlertController::dismiss() {
  auto keep = shared_from_this();
  takeDownContainer();
  containerView_.reset();
}

}  // namespace ritmova
