// A view laid over the whole window for the screen beneath it (a tutorial's overlay): the screen
// takes it away with its observers.
#pragma once

namespace vantaline {

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
};

}  // namespace vantaline
