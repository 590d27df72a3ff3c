/*
 * Each helper sets its own stroke, font and colour per call, so a caller need not prepare the
 * context first.
 */
#include "platform/charts/ChartDrawing.h"

#include <cstdio>

#include "platform/charts/YAxisRenderer.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::charts {

void strokeLine(graphics::GraphicsContext& context,
                graphics::Point from,
                graphics::Point to,
                const graphics::Color& color,
                double width,
                const std::vector<double>& dashLengths,
                double dashPhase) {
  graphics::Path p;
  p.moveTo(from);
  p.lineTo(to);
  context.setStrokeColor(color);
  context.setLineWidth(width);
  // Set even for an empty list: the dash stays on the context, so a solid line would otherwise
  // take the pattern of a dashed one before it.
  context.setLineDash(dashPhase, dashLengths);
  context.stroke(p);
}

void drawValueText(graphics::GraphicsContext& context,
                   double value,
                   double x,
                   double bottom,
                   const graphics::Font& font,
                   const graphics::Color& color) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", value);
  // With the bottom at 100 and a line height of 12, the text starts at 88.
  drawChartText(context, text, {x, bottom - font.lineHeight()}, graphics::TextAlignment::center,
                font, color);
}

}  // namespace platform::charts
