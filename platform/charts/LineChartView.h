// LineChartView: a chart of LineData. Each line set is drawn, in set order, as its fill (colour
// or gradient, down to the axis minimum or to zero), its line (linear, stepped, horizontal
// Bézier with both control points at the middle x, or cubic Bézier of the set's intensity), in
// one colour, one colour per segment, or the colours of a picture by height, solid or dashed,
// then its circles (per-entry colours, with a hole) and icons, which are not clipped to the plot:
// those of the entries whose centre lies in the plot (within a point) show whole at its edges.
// Highlights draw the set's highlight lines through the entry.
#pragma once

#include "platform/charts/ChartViewBase.h"

namespace platform::charts {

class LineChartView : public ChartViewBase {
 public:
  explicit LineChartView(Rect frame = {}) : ChartViewBase(frame) {}
  std::shared_ptr<LineData> lineData() const { return std::dynamic_pointer_cast<LineData>(data()); }

 protected:
  void drawData(graphics::GraphicsContext& context, double fromX, double toX) override;
  void drawValues(graphics::GraphicsContext& context, double fromX, double toX) override;
  void drawHighlighted(graphics::GraphicsContext& context) override;
  void drawExtras(graphics::GraphicsContext& context, double fromX, double toX) override;

 private:
  void drawLineSet(graphics::GraphicsContext& context,
                   const LineDataSet& set,
                   double fromX,
                   double toX);
};

}  // namespace platform::charts
