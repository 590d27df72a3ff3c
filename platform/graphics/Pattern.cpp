/*
 * Records one cell of a repeating tile and keeps it with its steps in a shared PatternStorage.
 * create settles the steps, sizes the recording to whole units, then runs drawTile once through a
 * TileContext. The accessors read the stored values afterwards.
 */
#include "platform/graphics/Pattern.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/CairoBridge.h"

namespace platform::graphics {

namespace {
// Draws one cell; the recording it leaves behind becomes the tile.
class TileContext : public GraphicsContext {
 public:
  TileContext(cairo_surface_t* tile, Size size)
      : GraphicsContext(
            std::make_unique<Impl>(cairo_surface_reference(tile), Rect(Point(), size))) {}
};

// A zero, negative, infinite or NaN step becomes the bounds' size, and 1 if that is no better, so
// the divisions in create never divide by zero.
double step(double s, double fallback) {
  if (std::isfinite(s) && s > 0)
    return s;
  return std::isfinite(fallback) && fallback > 0 ? fallback : 1;
}
}  // namespace

Pattern Pattern::create(const Rect& bounds,
                        double xStep,
                        double yStep,
                        const std::function<void(GraphicsContext&)>& drawTile) {
  auto storage = std::make_shared<PatternStorage>();
  storage->bounds = bounds.standardized();
  storage->drawTile = drawTile;
  storage->xStep = step(xStep, storage->bounds.width());
  storage->yStep = step(yStep, storage->bounds.height());
  // The recording is a whole number of units wide: a step of 10.5 gives 11 and a scale of 11 /
  // 10.5, about 1.048. Subtracting 1e-9 keeps a step of 10.0000000001 at 10.
  const double tileWidth = std::max(1.0, std::ceil(storage->xStep - 1e-9));
  const double tileHeight = std::max(1.0, std::ceil(storage->yStep - 1e-9));
  storage->tileScaleX = tileWidth / storage->xStep;
  storage->tileScaleY = tileHeight / storage->yStep;
  cairo_rectangle_t extents{0, 0, tileWidth, tileHeight};
  storage->tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  {
    TileContext context(storage->tile, {tileWidth, tileHeight});
    context.scaleBy(storage->tileScaleX, storage->tileScaleY);
    // Clipping after the scale lets the bounds be given in the pattern's own points.
    context.clipToRect(storage->bounds);
    if (drawTile)
      drawTile(context);
  }
  return Pattern(std::move(storage));
}

const Rect& Pattern::bounds() const {
  return storage_->bounds;
}

double Pattern::xStep() const {
  return storage_->xStep;
}

double Pattern::yStep() const {
  return storage_->yStep;
}

}  // namespace platform::graphics
