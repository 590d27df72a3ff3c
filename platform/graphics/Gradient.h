// Gradient: colour stops along a line, for GraphicsContext::drawLinearGradient. Locations run
// from 0 (the start point) to 1 (the end point); stops are used in the order given.
#pragma once

#include <vector>

#include "platform/graphics/Color.h"

namespace platform::graphics {

struct Gradient {
  struct Stop {
    double location = 0;
    Color color;
  };
  std::vector<Stop> stops;

  // Evenly spaced stops from the first colour to the last.
  static Gradient evenly(const std::vector<Color>& colors) {
    Gradient g;
    for (size_t i = 0; i < colors.size(); ++i)
      g.stops.push_back(
          {colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1), colors[i]});
    return g;
  }
};

// Whether the end colours go on beyond the start and the end point.
struct GradientOptions {
  bool drawsBeforeStart = false;
  bool drawsAfterEnd = false;
};

}  // namespace platform::graphics
