/*
 * Sets up a context on a cairo recording surface and has its Impl log drawing calls into
 * operations_, which the accessors then read or filter.
 */
#include "platform/graphics/RecordingContext.h"

#include <algorithm>

#include "platform/graphics/CairoBridge.h"

namespace platform::graphics {

namespace {
cairo_surface_t* recordingSurface(Size size) {
  cairo_rectangle_t extents{0, 0, size.width > 0 ? size.width : 0,
                            size.height > 0 ? size.height : 0};
  return cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
}
}  // namespace

RecordingContext::RecordingContext(Size size)
    : GraphicsContext(std::make_unique<Impl>(
          recordingSurface(size),
          Rect(0, 0, std::max(size.width, 0.0), std::max(size.height, 0.0)))),
      size_(size) {
  // The Impl holds a plain pointer to this member, so the vector must stay at this address while
  // drawing goes on.
  impl().log = &operations_;
}

RecordingContext::~RecordingContext() = default;

const std::vector<DrawingOperation>& RecordingContext::operations() const {
  return operations_;
}

std::vector<DrawingOperation> RecordingContext::operations(OperationKind kind) const {
  std::vector<DrawingOperation> out;
  for (const auto& op : operations_) {
    if (op.kind == kind)
      out.push_back(op);
  }
  return out;
}

void RecordingContext::clear() {
  operations_.clear();
}

}  // namespace platform::graphics
