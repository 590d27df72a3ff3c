#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

void ProgressView::setProgress(double p, bool) {
  progress_ = std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
}

void ProgressView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  ctx.setFillColor(trackTintColor.value_or(Color::white(0.85)));
  ctx.fillRect(rect);
  ctx.setFillColor(progressTintColor.value_or(tintColor()));
  ctx.fillRect(Rect(rect.origin.x, rect.origin.y, rect.size.width * progress_, rect.size.height));
}

}  // namespace platform::ui
