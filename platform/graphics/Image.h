// Image: a bitmap of 8-bit RGBA pixels with a scale (pixels per point), kept in the layout the
// drawing surfaces use (premultiplied alpha). Decodes PNG and JPEG, encodes PNG and JPEG (JPEG
// with the JFIF header: the bytes start ff d8 ff e0 00 10), and reads and writes single pixels,
// unpacking the premultiplied storage explicitly. Bytes that are not a PNG or JPEG image answer
// an error. An image is a value: copies share pixels until one of them is changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {

struct Pixel {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// How a view draws the image: as it is decided by its place (automatic), in its own colours, or
// as a template: its shape in the view's tint colour.
enum class ImageRenderingMode { automatic = 0, alwaysOriginal = 1, alwaysTemplate = 2 };

struct ImageStorage;
namespace bridge {
struct ImageAccess;
}

class Image {
 public:
  // An empty image (no pixels).
  Image();
  // A transparent image of width x height pixels; sizes of zero or below, or beyond 32767 pixels,
  // give an empty image.
  Image(int pixelWidth, int pixelHeight, double scale = 1);

  // PNG or JPEG, told apart by their signatures.
  static Result<Image> decode(const Data& bytes, double scale = 1);
  static Result<Image> fromPNG(const Data& bytes, double scale = 1);
  static Result<Image> fromJPEG(const Data& bytes, double scale = 1);

  Result<Data> pngData() const;
  // quality from 0 to 1. Pixels are written as they are stored, so translucent pixels come out
  // as if over black (JPEG has no alpha).
  Result<Data> jpegData(double quality) const;

  bool isEmpty() const;
  int pixelWidth() const;
  int pixelHeight() const;
  double scale() const { return scale_; }
  // Size in points: pixels divided by the scale.
  Size size() const;

  // The pixel at (x, y) with alpha taken out (straight RGBA); nullopt outside the image.
  std::optional<Pixel> pixel(int x, int y) const;
  // The pixel as stored: colour components already multiplied by alpha.
  std::optional<Pixel> premultipliedPixel(int x, int y) const;
  // Stores a straight RGBA pixel (multiplying by alpha); false outside the image.
  bool setPixel(int x, int y, Pixel p);
  // Stores a premultiplied pixel; components above alpha are lowered to alpha. False outside.
  bool setPremultipliedPixel(int x, int y, Pixel p);

  // The pixels of rect (in pixels, clipped to the image); nullopt when nothing is left.
  std::optional<Image> cropped(int x, int y, int width, int height) const;
  // The image's shape in one colour: every pixel takes the colour, with the pixel's alpha times
  // the colour's alpha.
  Image tinted(const Color& color) const;

  ImageRenderingMode renderingMode() const { return renderingMode_; }
  // The same pixels drawn in another rendering mode.
  Image withRenderingMode(ImageRenderingMode mode) const {
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
  }

  // A picture that points a way (a back arrow): views of a right-to-left layout draw it mirrored
  // left to right; its pixels stay as they are.
  bool flipsForRightToLeftLayoutDirection() const { return flipsForRightToLeft_; }
  Image imageFlippedForRightToLeftLayoutDirection() const {
    Image copy = *this;
    copy.flipsForRightToLeft_ = true;
    return copy;
  }

 private:
  friend struct bridge::ImageAccess;
  explicit Image(std::shared_ptr<ImageStorage> storage, double scale);
  void makeUnique();

  std::shared_ptr<ImageStorage> storage_;
  double scale_ = 1;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::automatic;
  bool flipsForRightToLeft_ = false;
};

}  // namespace platform::graphics
