// ECGBackground: the ECG paper as a background colour: a pattern colour made from the kit image
// "ecggrid.png" (the standard grid, a 30-point box in 6-point lines) or "ecggrid-light.png"
// (the light grid). The two shared grids are made on first request and kept for the process;
// a grid whose image is missing from the kit bundle falls back to plain white.
#pragma once

#include <memory>

#include "platform/graphics/Color.h"

namespace ritmova {

class ECGBackground {
 public:
  explicit ECGBackground(platform::graphics::Color color) : color_(std::move(color)) {}

  static std::shared_ptr<ECGBackground> ecgBackgroundWithStandardGrid();
  static std::shared_ptr<ECGBackground> ecgBackgroundWithLightGrid();
  static std::shared_ptr<ECGBackground> ecgBackgroundWithColor(platform::graphics::Color color);

  const platform::graphics::Color& color() const { return color_; }

 private:
  platform::graphics::Color color_;
};

}  // namespace ritmova
