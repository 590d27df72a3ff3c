#include "ui/WQFonts.h"

#include "base/FatalError.h"
#include "platform/graphics/FontRegistry.h"

namespace vantaline {

platform::graphics::Font fontNamed(const std::string& name, double size) {
  auto font = platform::graphics::FontRegistry::shared().font(name, size);
  if (!font)
    fatalError("Failed to load the \"" + name +
               "\" font.\nMake sure the font file is included in the project and the font name is "
               "spelled correctly.");
  return *font;
}

platform::graphics::Font appFont(FontStyle style, double size) {
  switch (style) {
    case FontStyle::light:
      return fontNamed("Lato-Light", size);
    case FontStyle::regular:
      return fontNamed("Lato-Regular", size);
    case FontStyle::bold:
      return fontNamed("Lato-Bold", size);
    case FontStyle::black:
      return fontNamed("Lato-Black", size);
    case FontStyle::italic:
      return fontNamed("Lato-Italic", size);
  }
  return fontNamed("Lato-Regular", size);
}

platform::graphics::Font WQFonts::latoRegular15() {
  return fontNamed("Lato-Regular", 15);
}

platform::graphics::Font WQFonts::latoRegular(double size) {
  return fontNamed("Lato-Regular", size);
}

platform::graphics::Font WQFonts::latoBold12() {
  return fontNamed("Lato-Bold", 12);
}

platform::graphics::Font WQFonts::latoBold18() {
  return fontNamed("Lato-Bold", 18);
}

}  // namespace vantaline
