/*
 * Shows, hides and lays out a progress overlay that fills its host, with a spinner or custom view
 * above two texts in a centred bezel. attach() sizes the overlay to the host, adds it and shows
 * it; hideAnimated() hides it and, on request, takes it off again. Mode and custom view are only
 * stored when set, and layoutSubviews() later turns them, the colours and the texts into frames.
 */
#include "platform/ui/ProgressHud.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"

namespace platform::ui {

ProgressHud::ProgressHud()
    : bezel_(std::make_shared<View>()),
      indicator_(std::make_shared<ActivityIndicatorView>()),
      label_(std::make_shared<Label>()),
      detailsLabel_(std::make_shared<Label>()) {
  bezel_->setBackgroundColor(Color::white(0.8, 0.6));
  bezel_->layer()->cornerRadius = 5;
  label_->setTextAlignment(TextAlignment::center);
  label_->setFont(
      graphics::FontRegistry::shared().systemFont(16, graphics::SystemFontWeight::bold));
  detailsLabel_->setTextAlignment(TextAlignment::center);
  detailsLabel_->setNumberOfLines(0);
  detailsLabel_->setFont(
      graphics::FontRegistry::shared().systemFont(12, graphics::SystemFontWeight::bold));
  addSubview(bezel_);
  bezel_->addSubview(indicator_);
  bezel_->addSubview(label_);
  bezel_->addSubview(detailsLabel_);
  setHidden(true);
}

std::shared_ptr<ProgressHud> ProgressHud::hudForView(const std::shared_ptr<View>& host) {
  if (!host)
    return nullptr;
  const auto& subs = host->subviews();
  // Searched from the back, so the last overlay in the subview list wins; a hidden one still on
  // the host counts too.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (auto hud = std::dynamic_pointer_cast<ProgressHud>(*it))
      return hud;
  return nullptr;
}

bool ProgressHud::hideHUDForView(const std::shared_ptr<View>& host) {
  auto hud = hudForView(host);
  if (!hud)
    return false;
  hud->removeFromSuperViewOnHide = true;
  hud->hideAnimated(false);
  return true;
}

void ProgressHud::setMode(ProgressHudMode mode) {
  mode_ = mode;
  setNeedsLayout();
}

void ProgressHud::setCustomView(std::shared_ptr<View> view) {
  if (customView_ && customView_ != view)
    customView_->removeFromSuperview();
  customView_ = std::move(view);
  setNeedsLayout();
}

void ProgressHud::attach(const std::shared_ptr<View>& host) {
  if (!host)
    return;
  setFrame(host->bounds());
  setAutoresizingMask(flexibleWidth | flexibleHeight);
  // shared_from_this() needs a shared_ptr to own the overlay already.
  host->addSubview(shared_from_this());
  showAnimated(false);
}

void ProgressHud::showAnimated(bool) {
  shown_ = true;
  setHidden(false);
  indicator_->startAnimating();
  setNeedsLayout();
}

void ProgressHud::hideAnimated(bool) {
  shown_ = false;
  indicator_->stopAnimating();
  setHidden(true);
  // Removal comes last: the host's list may hold the only reference, and no member is touched
  // afterwards.
  if (removeFromSuperViewOnHide)
    removeFromSuperview();
}

std::shared_ptr<View> ProgressHud::hitTest(Point point) {
  auto hit = View::hitTest(point);
  // Only a hit on the bare overlay passes through; the bezel and its contents still take theirs.
  if (passesTouchesThrough && hit.get() == this)
    return nullptr;
  return hit;
}

void ProgressHud::layoutSubviews() {
  if (contentColor) {
    indicator_->color = contentColor;
    label_->setTextColor(*contentColor);
    detailsLabel_->setTextColor(*contentColor);
  }
  std::shared_ptr<View> top = indicator_;
  indicator_->setHidden(mode_ != ProgressHudMode::indeterminate || !indicator_->isAnimating());
  if (mode_ == ProgressHudMode::customView && customView_) {
    if (customView_->superview() != bezel_)
      bezel_->addSubview(customView_);
    top = customView_;
  } else if (mode_ != ProgressHudMode::indeterminate) {
    top = nullptr;
  }
  Size b = bounds().size;
  double maxWidth = std::max(0.0, b.width - 40);
  Size topSize = top ? top->intrinsicContentSize() : Size{};
  // A negative side means the view has no size of its own, so both sides come from its current
  // frame.
  if (top && (topSize.width < 0 || topSize.height < 0))
    topSize = top->frame().size;
  Size l = label_->text().empty() ? Size{} : label_->sizeThatFits({maxWidth - 40, 0});
  Size d = detailsLabel_->text().empty() ? Size{} : detailsLabel_->sizeThatFits({maxWidth - 40, 0});
  // For a 320 x 568 host, a 40 x 40 top view, a 100 x 20 label and no details, maxWidth is 280, w
  // is 140, h is 20 + 40 + 8 + 20 + 20 = 108 and the bezel lands at (90, 230).
  double w = std::min(maxWidth, std::max({topSize.width, l.width, d.width}) + 40);
  double h = 20 + topSize.height + (l.height > 0 ? 8 + l.height : 0) +
             (d.height > 0 ? 4 + d.height : 0) + 20;
  // Keeps the bezel at least as wide as it is tall, as far as maxWidth allows.
  w = std::max(w, std::min(maxWidth, h));
  bezel_->setFrame(Rect((b.width - w) / 2, (b.height - h) / 2, w, h));
  double y = 20;
  if (top) {
    top->setFrame(Rect((w - topSize.width) / 2, y, topSize.width, topSize.height));
    y += topSize.height;
  }
  if (l.height > 0) {
    y += 8;
    label_->setFrame(Rect(20, y, w - 40, l.height));
    y += l.height;
  }
  if (d.height > 0) {
    detailsLabel_->setFrame(Rect(20, y + 4, w - 40, d.height));
  }
  View::layoutSubviews();
}

}  // namespace platform::ui
