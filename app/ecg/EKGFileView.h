// EKGFileView: a fixed, non-scrolling strip of a stored ECG recording drawn by the kit's trace
// view (its last subview, made once and redrawn for each record). The standard recording file is
// drawn in "#0168B5"; a record without a file leaves the strip empty. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "data/EKGRecord.h"
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace vantaline {

class EKGFileView : public platform::ui::View {
 public:
  static std::shared_ptr<EKGFileView> create(platform::ui::Rect frame = platform::ui::Rect());
  void configure(const EKGRecord& record, int64_t xScale = 100, int64_t yScale = 100);
  // A view of the frame holding the kit's file view (sized with it) that draws the record, as the
  // kit rebuilds it, at the scales in the colour, without scrolling. Empty when the kit cannot
  // rebuild the record.
  static std::shared_ptr<EKGFileView> make(const EKGRecord& record,
                                           int64_t xScale,
                                           int64_t yScale,
                                           const platform::graphics::Color& traceColor,
                                           platform::ui::Rect frame);
};

}  // namespace vantaline
