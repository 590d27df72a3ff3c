// Pattern: a tile drawn once and repeated over whatever is filled with it. The tile is recorded
// as drawing operations, not pixels, so a PDF keeps it as a vector tiling pattern. Cells repeat
// every xStep by yStep points, starting at the user-space origin of the fill moved by the
// context's pattern phase; what the tile draws outside its bounds is cut off.
#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/Geometry.h"

namespace platform::graphics {

class GraphicsContext;
struct PatternStorage;

class Pattern {
 public:
  // drawTile draws one cell in a context whose origin is the cell's top left. Steps of zero or
  // below are replaced by the bounds' size.
  static Pattern create(const Rect& bounds,
                        double xStep,
                        double yStep,
                        const std::function<void(GraphicsContext&)>& drawTile);

  const Rect& bounds() const;
  double xStep() const;
  double yStep() const;
  const std::shared_ptr<const PatternStorage>& storage() const { return storage_; }

  friend bool operator==(const Pattern& a, const Pattern& b) {
    return a.storage_.get() == b.storage_.get();
  }

 private:
  explicit Pattern(std::shared_ptr<const PatternStorage> s) : storage_(std::move(s)) {}
  std::shared_ptr<const PatternStorage> storage_;
};

}  // namespace platform::graphics
