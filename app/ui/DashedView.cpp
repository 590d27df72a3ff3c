/*
 * Draws its line again from both layout and theme changes through themeChangeAction(), and takes
 * its design-time values by key.
 */
#include "ui/DashedView.h"

#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

void DashedView::layoutSubviews() {
  View::layoutSubviews();
  themeChangeAction();
}

void DashedView::themeChangeAction() {
  drawDashedLine(*this, *platform::graphics::Color::fromHex("#E5EFF7"), false);
}

bool DashedView::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "viewCornerRadius" || key == "viewBorderWidth") {
    (key == "viewCornerRadius" ? viewCornerRadius : viewBorderWidth) = value.doubleValue();
    return true;
  }
  if (key == "viewBorderColor") {
    // A value that gives no colour leaves the old one in place, yet the key still counts as
    // handled.
    if (auto color = themedviews::colorValue(value))
      viewBorderColor = *color;
    return true;
  }
  return View::setInspectableValue(key, value);
}

}  // namespace vantaline
