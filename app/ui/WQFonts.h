// WQFonts: the app's fonts by name. A font the app ships must be installed: a missing one stops
// the app (fatalError), naming the font.
#pragma once

#include "platform/graphics/Font.h"

namespace vantaline {

class WQFonts {
 public:
  static platform::graphics::Font latoRegular(double size);
};

}  // namespace vantaline
