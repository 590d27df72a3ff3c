// WelcomeCarouselView: the constants of the welcome screens' carousel: the page dots (the pages
// not shown in light grey, the page shown in white), item height = item width × 1.3125, and the
// side items' horizontal scale (full width) as the first value of the carousel's scale animation.
#pragma once

#include "platform/graphics/Color.h"

namespace vantaline {

class WelcomeCarouselView {
 public:
  static platform::graphics::Color pageIndicatorTintColor() {
    return platform::graphics::Color::white(2.0 / 3);
  }
  static platform::graphics::Color currentPageIndicatorTintColor() {
    return platform::graphics::Color::whiteColor();
  }
  static constexpr double itemAspectRatio = 1.3125;
  static constexpr double sideItemScale = 1.0;
};

}  // namespace vantaline
