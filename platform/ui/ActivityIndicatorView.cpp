/*
 * Starting and stopping flip a flag and the view's visibility, while drawing paints the same ring
 * of eight dots each time, sized to the rectangle it is given.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>

#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped)
    setHidden(true);
}

void ActivityIndicatorView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  Color c = color.value_or(Color::white(0.4));
  double r = std::min(rect.size.width, rect.size.height) / 2;
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    Point p{rect.midX() + std::cos(a) * r * 0.7, rect.midY() + std::sin(a) * r * 0.7};
    // Opacity climbs around the ring: dot 0 gets 0.3, dot 4 gets 0.65 and dot 7 about 0.91.
    ctx.setFillColor(c.withAlpha(0.3 + 0.7 * i / 8.0));
    ctx.fillEllipse(Rect(p.x - r * 0.15, p.y - r * 0.15, r * 0.3, r * 0.3));
  }
}

}  // namespace platform::ui
