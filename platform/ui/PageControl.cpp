#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  setCurrentPage(current_);
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
  setNeedsDisplay();
}

Rect PageControl::dotFrame(int page) const {
  const double row = pages_ * dotSize + std::max(0, pages_ - 1) * dotSpacing;
  const Rect b = bounds();
  // The dots read in the layout's direction: right to left the first page's dot is the rightmost.
  const int place =
      effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft
          ? pages_ - 1 - page
          : page;
  return Rect(b.midX() - row / 2 + place * (dotSize + dotSpacing), b.midY() - dotSize / 2, dotSize,
              dotSize);
}

Size PageControl::intrinsicContentSize() const {
  return {pages_ * dotSize + std::max(0, pages_ - 1) * dotSpacing + 2 * dotSpacing, 26};
}

void PageControl::draw(graphics::GraphicsContext& context, const Rect&) {
  for (int page = 0; page < pages_; ++page) {
    context.setFillColor(page == current_ ? currentPageIndicatorTintColor : pageIndicatorTintColor);
    context.fillEllipse(dotFrame(page));
  }
}

}  // namespace platform::ui
