// ECGAnnotation: the beat mark the live trace puts under a detected beat: a layer of its own
// that draws a 2-point black tick rising 5 points from its bottom edge at its horizontal middle.
// The mark never animates its moves or its visibility; the trace view reuses hidden marks.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Layer.h"

namespace ritmova {

class ECGAnnotation {
 public:
  ECGAnnotation();
  ~ECGAnnotation();
  ECGAnnotation(const ECGAnnotation&) = delete;
  ECGAnnotation& operator=(const ECGAnnotation&) = delete;

  const std::shared_ptr<platform::ui::Layer>& layer() const { return layer_; }
  uint64_t ecgsample = 0;
  int64_t type = 0;

 private:
  std::shared_ptr<platform::ui::Layer> layer_;
};

}  // namespace ritmova
