// BarChartView: a chart of BarData. Each entry is a bar barWidth x units wide centred on its x,
// from zero to its y, in the set's colours; sets at the same x are drawn over each other in set
// order. The x axis reaches half a bar beyond the first and last entries. A highlighted bar is
// drawn again in the set's highlight colour; a touch picks the bar nearest along x.
#pragma once

#include "platform/charts/ChartViewBase.h"

namespace platform::charts {

class BarChartView : public ChartViewBase {
 public:
  explicit BarChartView(Rect frame = {}) : ChartViewBase(frame) {}
  std::shared_ptr<BarData> barData() const { return std::dynamic_pointer_cast<BarData>(data()); }

 protected:
  void drawData(graphics::GraphicsContext& context, double fromX, double toX) override;
  void drawValues(graphics::GraphicsContext& context, double fromX, double toX) override;
  void drawHighlighted(graphics::GraphicsContext& context) override;
  double touchDistance(Point touch, Point entry) const override;
  std::pair<double, double> dataXRange() const override;

 private:
  double barWidth() const;
  Rect barRect(const ChartDataSet& set, const ChartEntry& entry) const;
};

}  // namespace platform::charts
