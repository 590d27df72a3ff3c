#include "ui/WQFonts.h"

#include "platform/graphics/FontRegistry.h"
#include "ui/FatalError.h"

namespace vantaline {

platform::graphics::Font WQFonts::latoRegular(double size) {
  auto font = platform::graphics::FontRegistry::shared().font("Lato-Regular", size);
  if (!font)
    fatalError(
        "Failed to load the \"Lato-Regular\" font.\nMake sure the font file is included in the "
        "project and the font name is spelled correctly.");
  return *font;
}

}  // namespace vantaline
