// Small drawing steps the chart kinds share: straight lines with a dash pattern, and the text of
// a value drawn above a point.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {
class GraphicsContext;
}

namespace platform::charts {

void strokeLine(graphics::GraphicsContext& context,
                graphics::Point from,
                graphics::Point to,
                const graphics::Color& color,
                double width,
                const std::vector<double>& dashLengths = {},
                double dashPhase = 0);

// The value with one decimal, centred on x with its bottom at `bottom`.
void drawValueText(graphics::GraphicsContext& context,
                   double value,
                   double x,
                   double bottom,
                   const graphics::Font& font,
                   const graphics::Color& color);

}  // namespace platform::charts
