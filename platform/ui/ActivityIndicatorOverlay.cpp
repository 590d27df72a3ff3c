#include "platform/ui/ActivityIndicatorOverlay.h"

namespace platform::ui {

std::shared_ptr<ActivityIndicatorOverlay> ActivityIndicatorOverlay::overlayOn(
    const std::shared_ptr<View>& host) {
  if (!host)
    return nullptr;
  for (auto& s : host->subviews())
    if (auto o = std::dynamic_pointer_cast<ActivityIndicatorOverlay>(s))
      return o;
  return nullptr;
}

std::shared_ptr<ActivityIndicatorOverlay> ActivityIndicatorOverlay::show(
    const std::shared_ptr<View>& host,
    Size size) {
  if (!host)
    return nullptr;
  if (auto existing = overlayOn(host)) {
    host->bringSubviewToFront(existing.get());
    return existing;
  }
  auto o = std::make_shared<ActivityIndicatorOverlay>();
  o->size_ = size;
  o->setBackgroundColor(Color::white(0, 0.2));
  o->setAutoresizingMask(flexibleWidth | flexibleHeight);
  o->setFrame(host->bounds());
  o->indicator_ = std::make_shared<ActivityIndicatorView>();
  o->addSubview(o->indicator_);
  o->indicator_->startAnimating();
  host->addSubview(o);
  return o;
}

bool ActivityIndicatorOverlay::hide(const std::shared_ptr<View>& host) {
  auto o = overlayOn(host);
  if (!o)
    return false;
  o->indicator_->stopAnimating();
  o->removeFromSuperview();
  return true;
}

void ActivityIndicatorOverlay::layoutSubviews() {
  Rect b = bounds();
  indicator_->setFrame(
      Rect(b.midX() - size_.width / 2, b.midY() - size_.height / 2, size_.width, size_.height));
  View::layoutSubviews();
}

}  // namespace platform::ui
