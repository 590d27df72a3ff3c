// RecordingContext: a context of a given size that keeps every drawing call as a
// DrawingOperation, in order, with the geometry it covers in device space. It draws nothing
// visible; tests use it to check what a view or report drew.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/GraphicsContext.h"

namespace platform::graphics {

class RecordingContext : public GraphicsContext {
 public:
  explicit RecordingContext(Size size);
  ~RecordingContext() override;

  Size size() const { return size_; }
  const std::vector<DrawingOperation>& operations() const;
  // The operations of one kind, in order.
  std::vector<DrawingOperation> operations(OperationKind kind) const;
  void clear();

 private:
  Size size_;
  std::vector<DrawingOperation> operations_;
};

}  // namespace platform::graphics
