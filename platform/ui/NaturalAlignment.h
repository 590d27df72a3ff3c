// The side a view's "natural" text alignment stands for: the leading side of the view's
// effective layout direction (the right under right-to-left), whatever the text's own script, so
// that a Latin name on a right-to-left screen lines up with the Arabic texts around it. Left,
// right, centre and justified are kept.
#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/ui/View.h"

namespace platform::ui {

inline graphics::TextAlignment resolvedTextAlignment(graphics::TextAlignment alignment,
                                                     const View& view) {
  if (alignment != graphics::TextAlignment::natural)
    return alignment;
  return view.effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft
             ? graphics::TextAlignment::right
             : graphics::TextAlignment::left;
}

}  // namespace platform::ui
