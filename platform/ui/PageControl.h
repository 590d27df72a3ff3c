// PageControl: a row of page dots, one per page, centred in the control and read in the layout's
// direction (the first page's dot rightmost right to left), the current page's dot in its own
// colour; the current page stays within the pages. Main thread only.
#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"

namespace platform::ui {

class PageControl : public Control {
 public:
  using Control::Control;

  static constexpr double dotSize = 7;
  static constexpr double dotSpacing = 9;

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return current_; }
  void setCurrentPage(int page);
  graphics::Color pageIndicatorTintColor = graphics::Color::white(0.5);
  graphics::Color currentPageIndicatorTintColor = graphics::Color::whiteColor();

  // The dot of the page, in the control's coordinates.
  Rect dotFrame(int page) const;
  Size intrinsicContentSize() const override;
  void draw(graphics::GraphicsContext& context, const Rect& dirty) override;

 private:
  int pages_ = 0;
  int current_ = 0;
};

}  // namespace platform::ui
