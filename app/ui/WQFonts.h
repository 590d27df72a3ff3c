// WQFonts: the app's fonts. Every text is set in Lato, by style and size; a font that cannot be
// loaded ends the app at once with a message naming it ("Failed to load the "Lato-Regular" font."
// and a second line asking to check the font file and its name).
#pragma once

#include <string>

#include "platform/graphics/Font.h"

namespace vantaline {

enum class FontStyle { light, regular, bold, black, italic };

// The font of that name at that size, or the fatal error above.
platform::graphics::Font fontNamed(const std::string& name, double size);
// "Lato-Light", "Lato-Regular", "Lato-Bold", "Lato-Black" or "Lato-Italic" at the size.
platform::graphics::Font appFont(FontStyle style, double size);

class WQFonts {
 public:
  // "Lato-Regular" at 15 points.
  static platform::graphics::Font latoRegular15();
  // "Lato-Regular" at the size.
  static platform::graphics::Font latoRegular(double size);
  // "Lato-Bold" at 12 and 18 points.
  static platform::graphics::Font latoBold12();
  static platform::graphics::Font latoBold18();
};

}  // namespace vantaline
