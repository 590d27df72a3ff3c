/*
 * Makes small images by drawing into an offscreen bitmap, and also rewrites pixels or checks
 * encoded bytes. The drawing operations share one template that creates the canvas, runs the given
 * steps on it and takes the picture. Within those steps order matters, since clip, colour and
 * blend mode affect only what is drawn after them. Without a canvas the result is an empty image,
 * which the ring operation turns into nullopt and the other drawing operations return as it is.
 */
#include "ui/ImageHelpers.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Screen.h"

namespace vantaline {

namespace imagehelpers {

using platform::graphics::BitmapContext;
using platform::graphics::Image;
using platform::graphics::Rect;
using platform::graphics::Size;

double screenScale() {
  return platform::ui::Screen::main().scale();
}

// Draws into a fresh transparent canvas; an empty image when none can be made.
template <class Draw>
Image render(Size size, double scale, Draw draw) {
  auto context = BitmapContext::create(size, scale);
  if (!context)
    return Image();
  draw(**context);
  return (*context)->image();
}

}  // namespace imagehelpers

std::optional<platform::graphics::Image> circularImage(const platform::graphics::Image& image,
                                                       const platform::graphics::Color& borderColor,
                                                       double borderWidth) {
  using namespace imagehelpers;
  if (image.isEmpty())
    return std::nullopt;
  // The crop is reckoned in pixels: for 100 x 60 the side is 60, x is 20 and y is 0. An odd
  // difference rounds down, so 101 x 60 also starts at 20.
  int width = image.pixelWidth(), height = image.pixelHeight();
  int side = std::min(width, height);
  int x = width > height ? (width - height) / 2 : 0;
  int y = height > width ? (height - width) / 2 : 0;
  auto square = image.cropped(x, y, side, side);
  if (!square)
    return std::nullopt;
  Image cropped = *square;  // its pixels drawn as points
  double canvas = side + 2 * borderWidth;
  Image drawn = render({canvas, canvas}, image.scale(), [&](BitmapContext& context) {
    // The clip must precede the image to cut off the square's corners. With side 60 and border 4
    // the clip circle is 68 across, so image parts between radius 30 and 34 remain until the ring,
    // drawn last, covers them.
    context.clip(platform::graphics::Path::ellipse(Rect(0, 0, canvas, canvas)));
    context.drawImage(cropped, Rect(borderWidth, borderWidth, side, side));
    context.setStrokeColor(borderColor);
    context.setLineWidth(borderWidth);
    // A stroke straddles its path, so the path lies half a border inside the canvas: with border 4
    // it starts at 2 and the ring covers 0 to 4.
    context.stroke(platform::graphics::Path::ellipse(
        Rect(borderWidth / 2, borderWidth / 2, side + borderWidth, side + borderWidth)));
  });
  if (drawn.isEmpty())
    return std::nullopt;
  return drawn;
}

platform::graphics::Image tinted(const platform::graphics::Image& image,
                                 const platform::graphics::Color& color) {
  using namespace imagehelpers;
  Size size = image.size();
  return render(size, screenScale(), [&](BitmapContext& context) {
    Rect all(platform::graphics::Point(), size);
    context.setFillColor(color);
    context.setBlendMode(platform::graphics::BlendMode::colorBurn);
    context.drawImage(image, all);
    // On a transparent canvas the first draw leaves the image itself, whose alpha serves as a
    // mask: source-in keeps the fill only where something is already drawn, instead of colouring
    // the whole rectangle.
    context.setBlendMode(platform::graphics::BlendMode::sourceIn);
    context.fillRect(all);
  });
}

std::optional<platform::graphics::Image> replacingDarkPixelsWithWhite(
    const platform::graphics::Image& image) {
  if (image.isEmpty())
    return std::nullopt;
  platform::graphics::Image result = image;
  for (int y = 0; y < result.pixelHeight(); ++y) {
    for (int x = 0; x < result.pixelWidth(); ++x) {
      auto p = result.premultipliedPixel(x, y);
      if (!p)
        continue;
      // Tested first because such a pixel can also have red below 100; a fully transparent one,
      // stored as four zeros, ends up here.
      if (p->green < 100 && p->blue < 100 && p->alpha < 100)
        result.setPremultipliedPixel(x, y, {255, 255, 255, 255});
      else if (p->red < 100)
        result.setPremultipliedPixel(x, y, {p->red, 255, 255, 255});
    }
  }
  return result;
}

platform::graphics::Image overlaid(const platform::graphics::Image& image,
                                   const platform::graphics::Image& background) {
  using namespace imagehelpers;
  Size size = background.size();
  return render(size, screenScale(), [&](BitmapContext& context) {
    Rect all(platform::graphics::Point(), size);
    context.drawImage(background, all);
    context.drawImage(image, all.insetBy(3, 3));
  });
}

platform::graphics::Image drawingText(const platform::graphics::Image& image,
                                      const std::string& text,
                                      platform::graphics::Point at) {
  using namespace imagehelpers;
  Size size = image.size();
  return render(size, screenScale(), [&](BitmapContext& context) {
    context.drawImage(image, Rect(platform::graphics::Point(), size));
    platform::graphics::TextAttributes attributes(
        platform::graphics::FontRegistry::shared().systemFont(
            12, platform::graphics::SystemFontWeight::medium),
        platform::graphics::Color::black());
    attributes.withBackground(platform::graphics::Color::whiteColor());
    context.drawText(platform::graphics::AttributedString(text, attributes), Rect(at, size));
  });
}

platform::graphics::Image triangle(const platform::graphics::Color& color, double side) {
  using namespace imagehelpers;
  return render({side, side}, screenScale(), [&](BitmapContext& context) {
    platform::graphics::Path path;
    // The y axis points down, so y = 0 puts the apex on the top edge.
    path.moveTo({side / 2, 0});
    path.lineTo({side, side});
    path.lineTo({0, side});
    path.closePath();
    context.setFillColor(color);
    context.fill(path);
  });
}

bool hasJpegHeader(const platform::graphics::Image& image) {
  auto encoded = image.jpegData(0.5);
  // The image is encoded afresh, so the answer concerns this encoder's output, not any file the
  // image came from.
  if (!encoded || encoded->size() < 6)
    return false;
  auto head = encoded->slice(0, 6);
  return head && head->hex() == "ffd8ffe00010";
}

}  // namespace vantaline
