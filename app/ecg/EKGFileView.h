// EKGFileView: a fixed, non-scrolling strip of a stored ECG recording drawn by the kit's trace
// view (its last subview, made once and redrawn for each record). The kit draws the enhanced file
// for filter type 1 and the standard one otherwise, in "#0168B5"; without a record the kit can
// rebuild, the strip stays empty. Nothing is drawn outside the strip: where the strip is too low
// for a swing of 1.5 mV either side of its baseline at the vertical scale asked for, the scale is
// lowered until it fits, so no R wave is cut. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "data/EKGRecord.h"
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace vantaline {

class EKGFileView : public platform::ui::View {
 public:
  // Loads the nib "EKGFileView" as its first layer.
  static std::shared_ptr<EKGFileView> create(platform::ui::Rect frame = platform::ui::Rect());
  void configure(const EKGRecord& record, int64_t xScale = 100, int64_t yScale = 100);
  // A view of the frame holding the kit's file view (of the same frame, no constraints) that draws
  // the record at the scales in the colour, without scrolling. No trace when the kit cannot
  // rebuild the record.
  static std::shared_ptr<EKGFileView> makeStrip(const EKGRecord& record,
                                                int64_t xScale,
                                                int64_t yScale,
                                                const platform::graphics::Color& traceColor,
                                                platform::ui::Rect frame);

  // The vertical scale (percent of 10 mm/mV) at most `yScale` at which 1.5 mV either side of the
  // baseline fits a strip of the height; `yScale` itself for a strip without a height.
  static int64_t verticalScaleFitting(double stripHeight, int64_t yScale);

  // Adds the nib named after the class as the view's first layer, sized with it.
  static void loadContent(platform::ui::View& view, const std::string& nibName);
  // Adds `child` to `parent` pinned to its four edges by constraints.
  static void addPinned(platform::ui::View& parent,
                        const std::shared_ptr<platform::ui::View>& child);
};

}  // namespace vantaline
