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

namespace {

// The spinner's colour for an overlay of `background`, laid over a screen that may be light:
// white where the overlay is dark enough to carry it, otherwise the system's grey.
Color spinnerColour(const std::optional<Color>& background) {
  if (!background)
    return Color::white(0.4);
  const double luminance =
      0.2126 * background->red + 0.7152 * background->green + 0.0722 * background->blue;
  // Over white, the overlay's share of the drawn grey.
  const double drawn = background->alpha * luminance + (1 - background->alpha);
  return drawn < 0.5 ? Color::whiteColor() : Color::white(0.4);
}

}  // namespace

void ActivityIndicatorOverlay::chooseSpinnerColour() {
  if (!indicator_->color || indicator_->color == chosenColour_) {
    chosenColour_ = spinnerColour(backgroundColor());
    indicator_->color = chosenColour_;
  }
}

// The overlay is drawn before its spinner: the spinner takes the colour of the background the
// overlay has now.
void ActivityIndicatorOverlay::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  chooseSpinnerColour();
}

void ActivityIndicatorOverlay::layoutSubviews() {
  chooseSpinnerColour();
  Rect b = bounds();
  indicator_->setFrame(
      Rect(b.midX() - size_.width / 2, b.midY() - size_.height / 2, size_.width, size_.height));
  View::layoutSubviews();
}

}  // namespace platform::ui
