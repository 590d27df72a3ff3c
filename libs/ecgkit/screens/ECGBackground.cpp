#include "screens/ECGBackground.h"

#include "ui/ZQImage.h"

namespace ritmova {

namespace {

// The shared grid, made once its image can be read (until then a white stand-in each time).
std::shared_ptr<ECGBackground> sharedGrid(std::shared_ptr<ECGBackground>& slot, const char* name) {
  if (slot)
    return slot;
  auto image = kvq_imageNamed(name);
  if (!image)
    return std::make_shared<ECGBackground>(platform::graphics::Color::whiteColor());
  slot = std::make_shared<ECGBackground>(platform::graphics::Color::patternImage(*image));
  return slot;
}

}  // namespace

std::shared_ptr<ECGBackground> ECGBackground::ecgBackgroundWithStandardGrid() {
  static std::shared_ptr<ECGBackground> grid;
  return sharedGrid(grid, "ecggrid.png");
}

std::shared_ptr<ECGBackground> ECGBackground::ecgBackgroundWithLightGrid() {
  static std::shared_ptr<ECGBackground> grid;
  return sharedGrid(grid, "ecggrid-light.png");
}

std::shared_ptr<ECGBackground> ECGBackground::ecgBackgroundWithColor(
    platform::graphics::Color color) {
  return std::make_shared<ECGBackground>(std::move(color));
}

}  // namespace ritmova
