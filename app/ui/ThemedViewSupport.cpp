#include "ui/ThemedViewSupport.h"

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/View.h"
#include "ui/ColorHelpers.h"
#include "ui/ComponentContext.h"

namespace vantaline::themedviews {

platform::graphics::Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

std::optional<platform::graphics::Color> colorValue(const platform::Value& value) {
  if (!value.isString())
    return std::nullopt;
  return colorFromHexString(value.stringOr(""), 1);
}

std::optional<std::string> textValue(const platform::Value& value) {
  if (!value.isString())
    return std::nullopt;
  return value.stringOr("");
}

bool appearanceIsRightToLeft() {
  return platform::ui::View::defaultSemanticContentAttribute() ==
         platform::ui::SemanticContentAttribute::forceRightToLeft;
}

platform::graphics::TextAlignment leadingTextAlignment() {
  return appearanceIsRightToLeft() ? platform::graphics::TextAlignment::right
                                   : platform::graphics::TextAlignment::left;
}

std::optional<platform::graphics::Image> nextChevron() {
  auto chevron = platform::ui::imageNamed("Next");
  if (!chevron)
    return std::nullopt;
  return chevron->imageFlippedForRightToLeftLayoutDirection();
}

std::optional<platform::graphics::Image> regionOrAppImage(const std::string& name,
                                                          RegionImageFolder folder) {
  return componentContext().image(name, folder);
}

double textWidth(const std::string& text, const platform::graphics::Font& font) {
  return platform::graphics::AttributedString(text, platform::graphics::TextAttributes(font))
      .size()
      .width;
}

platform::graphics::Image horizontallyFlipped(const platform::graphics::Image& image) {
  int w = image.pixelWidth();
  int h = image.pixelHeight();
  platform::graphics::Image flipped(w, h, image.scale());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (auto p = image.premultipliedPixel(x, y))
        flipped.setPremultipliedPixel(w - 1 - x, y, *p);
  return flipped;
}

void stopObservingThemeChange(const platform::ui::View* view) {
  platform::NotificationCenter::defaultCenter().removeObserver(view,
                                                               notificationname::themeChange());
}

}  // namespace vantaline::themedviews
