// Color: an RGBA colour of the sRGB space, each component a double from 0 to 1, alpha not
// premultiplied. Made from components or from hex text; text that is not a colour answers nullopt.
// A pattern colour paints with an image repeated from the origin of what is filled (its
// components are opaque black and stand for it where only a plain colour can be used).
#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/Pattern.h"

namespace platform::graphics {

class Image;

struct Color {
  constexpr Color() = default;
  constexpr Color(double red, double green, double blue, double alpha = 1)
      : red(red), green(green), blue(blue), alpha(alpha) {}

  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  // Set for a pattern colour.
  std::optional<Pattern> pattern;

  // Components are clamped to [0, 1]; NaN counts as 0.
  static Color rgba(double red, double green, double blue, double alpha = 1);
  static Color white(double white, double alpha = 1) { return rgba(white, white, white, alpha); }
  // Reads "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "RRGGBBAA" (hex digits of either case). Any other
  // text (wrong length, a non-hex character, blanks) answers nullopt.
  static std::optional<Color> fromHex(std::string_view text);

  static Color black() { return {0, 0, 0, 1}; }
  static Color whiteColor() { return {1, 1, 1, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }

  Color withAlpha(double alpha) const { return rgba(red, green, blue, alpha); }
  // The image tiled at its size in points, from the fill's origin.
  static Color patternImage(const Image& image);

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform::graphics
