/*
 * Draws a horizontal progress bar from back to front: track, filled part with stripes and gloss, a
 * highlight line, then the percentage text. The stored fraction, kept within 0 to 1, sets both the
 * fill's width and the number shown, so draw() needs no range checks of its own.
 */
#include "platform/ui/StripedProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

StripedProgressBar::StripedProgressBar() : StripedProgressBar(Rect()) {}

StripedProgressBar::StripedProgressBar(Rect frame) : View(frame) {}

void StripedProgressBar::setProgress(double progress, bool) {
  // NaN is tested first because std::clamp would pass it through, its comparisons all being false.
  progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
}

void StripedProgressBar::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  double radius = barType == 0 ? rect.size.height / 2 : 0;
  auto shape = [radius](const Rect& r) {
    // The radius is capped at half the width for short fills: a 6-wide fill in a 20-high bar gets
    // 3, not 10.
    return radius > 0 ? graphics::Path::roundedRect(r, std::min(radius, r.size.width / 2))
                      : graphics::Path::rect(r);
  };
  ctx.setFillColor(trackColor);
  ctx.fill(shape(rect));
  // The fill grows from the leading side: the right one in a right-to-left layout.
  const double fillWidth = rect.size.width * progress_;
  const bool rightToLeft =
      effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  Rect filled(rightToLeft ? rect.maxX() - fillWidth : rect.origin.x, rect.origin.y, fillWidth,
              rect.size.height);
  if (filled.size.width > 0) {
    ctx.saveGState();
    // Stripes overrun the fill's ends and the gloss is a plain rectangle, so this clip gives them
    // their outline; it must be restored before the highlight and text.
    ctx.clip(shape(filled));
    ctx.setFillColor(progressColor);
    ctx.fillRect(filled);
    // A zero width would leave the loop's step at zero and never end.
    if (stripeWidth > 0) {
      ctx.setFillColor(stripeColor);
      double h = filled.size.height;
      // Starting one height early lets the slanted stripes cover the left end: with height 20,
      // width 10 and a fill from 0 to 50, x is -20, 0, 20, 40.
      for (double x = filled.origin.x - h; x < filled.maxX(); x += 2 * stripeWidth) {
        graphics::Path stripe;
        stripe.moveTo({x, filled.maxY()});
        stripe.lineTo({x + stripeWidth, filled.maxY()});
        stripe.lineTo({x + stripeWidth + h, filled.origin.y});
        stripe.lineTo({x + h, filled.origin.y});
        stripe.closePath();
        ctx.fill(stripe);
      }
    }
    if (!hidesGloss) {
      Rect upper(filled.origin.x, filled.origin.y, filled.size.width, filled.size.height / 2);
      ctx.setFillColor(Color::white(1, 0.25));
      ctx.fillRect(upper);
    }
    ctx.restoreGState();
  }
  if (!hidesInnerShadow) {
    ctx.setFillColor(Color::white(1, 0.5));
    ctx.fillRect(Rect(rect.origin.x + radius, rect.origin.y, rect.size.width - 2 * radius, 1));
  }
  if (indicatorTextDisplayMode != 0) {
    graphics::TextAttributes attributes(std::nullopt, Color::white(1));
    // Rounds to the nearest percent, so 0.996 already reads 100%.
    graphics::AttributedString text(std::to_string(int(std::lround(progress_ * 100))) + "%",
                                    attributes);
    graphics::Size size = text.size();
    ctx.drawText(text, Rect(rect.midX() - size.width / 2, rect.midY() - size.height / 2, size.width,
                            size.height));
  }
}

}  // namespace platform::ui
