// BitmapContext: an offscreen RGBA bitmap to draw into, of a size in points at a scale (pixels
// per point), transparent at first (or white when opaque). Its image comes out as an Image or as
// PNG bytes.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::graphics {

class BitmapContext : public GraphicsContext {
 public:
  // Fails for a size that gives no pixels, or more than 32767 pixels a side.
  static Result<std::unique_ptr<BitmapContext>> create(Size size,
                                                       double scale = 1,
                                                       bool opaque = false);
  ~BitmapContext() override;

  Size size() const { return size_; }
  double scale() const { return scale_; }
  // A copy of what has been drawn so far, with the context's scale.
  Image image();
  Result<Data> pngData();
  Result<void> writePNG(const std::filesystem::path& path);

 private:
  BitmapContext(std::unique_ptr<Impl> impl, Size size, double scale);
  Size size_;
  double scale_;
};

}  // namespace platform::graphics
