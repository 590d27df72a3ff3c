// The kit's images: kvq_imageNamed() finds an image by name in the kit's resource bundle
// "RitmovaKitAssets.bundle" of the application's main bundle, at the main screen's scale (nullopt
// when the image or the bundle is missing); imageWithColor() paints a plain colour into an image
// (one point by default, a stretchable background). ZQTextLayer is a text layer that draws its
// text centred in its height, raised by a tenth of the font size.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Layer.h"

namespace ritmova {

std::optional<platform::graphics::Image> kvq_imageNamed(const std::string& name);

// A bitmap of the frame's size (scale 1, not opaque) with the frame's rectangle filled: a frame
// with a non-zero origin leaves part of the image unfilled.
platform::graphics::Image imageWithColor(const platform::graphics::Color& color,
                                         const platform::graphics::Rect& frame);
platform::graphics::Image imageWithColor(const platform::graphics::Color& color);

class ZQTextLayer : public platform::ui::TextLayer {
 public:
  void drawInContext(platform::graphics::GraphicsContext& context) const override;
};

}  // namespace ritmova
