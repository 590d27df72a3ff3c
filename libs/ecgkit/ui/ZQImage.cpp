/*
 * Loads the kit's bundled images, paints plain-colour bitmaps and shifts a text layer's drawing to
 * centre it vertically.
 */
#include "ui/ZQImage.h"

#include "platform/foundation/Bundle.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/ImageAsset.h"

namespace ritmova {

std::optional<platform::graphics::Image> kvq_imageNamed(const std::string& name) {
  if (!platform::Bundle::main().pathForResource("RitmovaKitAssets", "bundle"))
    return std::nullopt;
  return platform::ui::imageNamed("RitmovaKitAssets.bundle/" + name);
}

platform::graphics::Image imageWithColor(const platform::graphics::Color& color,
                                         const platform::graphics::Rect& frame) {
  auto context = platform::graphics::BitmapContext::create(frame.size, 1, false);
  if (!context)
    return platform::graphics::Image();
  (*context)->setFillColor(color);
  (*context)->fillRect(frame);
  return (*context)->image();
}

platform::graphics::Image imageWithColor(const platform::graphics::Color& color) {
  return imageWithColor(color, platform::graphics::Rect(0, 0, 1, 1));
}

// The shift is applied before the base class draws and undone afterwards, so the caller's context
// keeps its transform. With a height of 40 and a font size of 20 it is 10 - 2 = 8; a layer lower
// than its font size gets a negative shift.
void ZQTextLayer::drawInContext(platform::graphics::GraphicsContext& context) const {
  context.saveGState();
  double size = fontSize;
  context.translateBy(0, (frame.size.height - size) * 0.5 - size / 10);
  TextLayer::drawInContext(context);
  context.restoreGState();
}

}  // namespace ritmova
