#include "platform/graphics/BitmapContext.h"

#include <cmath>

#include "platform/foundation/Files.h"
#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/GraphicsError.h"

namespace platform::graphics {

Result<std::unique_ptr<BitmapContext>> BitmapContext::create(Size size, double scale, bool opaque) {
  double pw = std::ceil(size.width * scale), ph = std::ceil(size.height * scale);
  if (!std::isfinite(scale) || scale <= 0 || !(pw >= 1) || !(ph >= 1) || pw > 32767 || ph > 32767)
    return fail(GraphicsErrorDomain, int(GraphicsErrorCode::cannotCreateContext),
                "a bitmap of that size cannot be made");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return fail(GraphicsErrorDomain, int(GraphicsErrorCode::cannotCreateContext),
                "out of memory for a bitmap");
  }
  auto impl = std::make_unique<Impl>(surface, Rect(0, 0, pw, ph));
  if (opaque) {
    cairo_set_source_rgb(impl->cr, 1, 1, 1);
    cairo_paint(impl->cr);
  }
  cairo_scale(impl->cr, scale, scale);
  return std::unique_ptr<BitmapContext>(new BitmapContext(std::move(impl), size, scale));
}

BitmapContext::BitmapContext(std::unique_ptr<Impl> impl, Size size, double scale)
    : GraphicsContext(std::move(impl)), size_(size), scale_(scale) {}

BitmapContext::~BitmapContext() = default;

Image BitmapContext::image() {
  cairo_surface_t* surface = impl().surface;
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (bridge::keepsDrawnTexts())
    bridge::copyDrawnTexts(surface, copy);
  return bridge::ImageAccess::make(copy, scale_);
}

Result<Data> BitmapContext::pngData() {
  return image().pngData();
}

Result<void> BitmapContext::writePNG(const std::filesystem::path& path) {
  auto data = pngData();
  if (!data)
    return fail(data.error());
  return files::writeFileAtomically(path, *data);
}

}  // namespace platform::graphics
