// Image helpers: small images drawn in code from others, for the history graphs' point markers,
// the instruction cells and the image uploads. Each answers a new image; the receiver is not
// changed. Drawing happens in a transparent offscreen bitmap at the scale each operation names.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace vantaline {

// The centred square of the image (side: its smaller pixel dimension) clipped to a circle and
// ringed in the colour, on a canvas of side + 2 x ring width points at the image's scale;
// nullopt for an empty image.
std::optional<platform::graphics::Image> circularImage(const platform::graphics::Image& image,
                                                       const platform::graphics::Color& borderColor,
                                                       double borderWidth);
// The image's shape in the colour, at the main screen's scale.
platform::graphics::Image tinted(const platform::graphics::Image& image,
                                 const platform::graphics::Color& color);
// Pixels whose stored green, blue and alpha are each below 100 become opaque white; otherwise
// pixels whose red is below 100 get green, blue and alpha 255; the others stay. nullopt for an
// empty image.
std::optional<platform::graphics::Image> replacingDarkPixelsWithWhite(
    const platform::graphics::Image& image);
// The background with the image drawn over it 3 points in from every edge.
platform::graphics::Image overlaid(const platform::graphics::Image& image,
                                   const platform::graphics::Image& background);
// The image with the text drawn from the point, in the system font of 12 points, medium weight,
// black on white.
platform::graphics::Image drawingText(const platform::graphics::Image& image,
                                      const std::string& text,
                                      platform::graphics::Point at);
// A square of that side with a filled upward triangle in the colour.
platform::graphics::Image triangle(const platform::graphics::Color& color, double side);
// The image's JPEG encoding (quality 0.5) starts with the file-interchange header
// ff d8 ff e0 00 10; false when it cannot be encoded or is shorter.
bool hasJpegHeader(const platform::graphics::Image& image);

}  // namespace vantaline
