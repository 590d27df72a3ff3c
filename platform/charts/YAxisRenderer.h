// YAxisRenderer: draws a y axis's labels beside the content. A chart holds one per y axis and
// can be given another (setLeftYAxisRenderer) that replaces renderAxisLabels; it is made with the
// chart's view port (the content rectangle), the axis and the axis's transformer (values to
// points), and the axis's entries and label texts are those of the frame being drawn.
#pragma once

#include <memory>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/charts/ViewPort.h"
#include "platform/graphics/AttributedString.h"

namespace platform::graphics {
class GraphicsContext;
}

namespace platform::charts {

class YAxisRenderer {
 public:
  YAxisRenderer(std::shared_ptr<const ViewPort> viewPort,
                std::shared_ptr<YAxis> axis,
                std::shared_ptr<const Transformer> transformer);
  virtual ~YAxisRenderer() = default;

  const std::shared_ptr<const ViewPort>& viewPortHandler() const { return viewPort_; }
  const std::shared_ptr<YAxis>& axis() const { return axis_; }
  const std::shared_ptr<const Transformer>& transformer() const { return transformer_; }

  // Draws the labels: right-aligned left of the content for a left axis outside the chart, and
  // so on for the other positions.
  virtual void renderAxisLabels(graphics::GraphicsContext& context);

 protected:
  // Where each of the axis's entries lies, in chart points (x is the content's left edge).
  std::vector<Point> transformedPositions() const;
  // Draws the axis's label texts at (fixedX, position y + offset), aligned to fixedX as asked,
  // skipping the bottom or top entry when the axis says so.
  void drawYLabels(graphics::GraphicsContext& context,
                   double fixedX,
                   const std::vector<Point>& positions,
                   double offset,
                   graphics::TextAlignment alignment);

 private:
  std::shared_ptr<const ViewPort> viewPort_;
  std::shared_ptr<YAxis> axis_;
  std::shared_ptr<const Transformer> transformer_;
};

// Draws text with its top left corner, top centre or top right corner at `at`, lines under each
// other; answers the size drawn. Shared by the chart's axis, limit-line and value texts.
graphics::Size drawChartText(graphics::GraphicsContext& context,
                             const std::string& text,
                             Point at,
                             graphics::TextAlignment alignment,
                             const graphics::Font& font,
                             const graphics::Color& color);

}  // namespace platform::charts
