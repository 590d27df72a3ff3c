#include "platform/ui/Switch.h"

#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

void Switch::setOn(bool on, bool) {
  on_ = on;
}

void Switch::tapped() {
  on_ = !on_;
  sendActions(ControlEvent::valueChanged);
}

void Switch::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  Rect track(rect.origin.x, rect.midY() - 15.5, 51, 31);
  ctx.setFillColor(on_ ? onTintColor.value_or(Color::rgba(0.2, 0.78, 0.35)) : Color::white(0.9));
  ctx.fill(graphics::Path::roundedRect(track, 15.5));
  ctx.setFillColor(thumbTintColor.value_or(Color::whiteColor()));
  // The knob stands at the trailing end when on, the leading end when off; right to left the
  // two ends swap.
  const bool rightToLeft =
      effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  const bool atRight = on_ != rightToLeft;
  ctx.fillEllipse(Rect(atRight ? track.maxX() - 29 : track.minX() + 2, track.minY() + 2, 27, 27));
}

}  // namespace platform::ui
