// The kit's colours: the older palette (ZQColors), the newer one (ZQColor), colours read from
// hexadecimal strings ("2D9F86", upper or lower case, "#" stripped from both ends; what does not
// scan is black) and brighter or darker variants of a colour. Each of the two hex readers keeps
// its own process-wide cache, seeded with white and black: ZQColor's caches the opaque colour and
// answers the requested alpha; UIColorHex's caches the colour as first asked, alpha included, and
// answers it for every later request of the same string. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Color.h"

namespace ritmova {

using platform::graphics::Color;

class ZQColor {
 public:
  static Color teal();
  static Color lightTeal();
  static Color blue();
  static Color lightBlue();
  static Color navy();
  static Color greyOne();
  static Color greyTwo();
  static Color greyThree();
  static Color purple();
  static Color green();
  static Color yellow();
  static Color red();
  static Color redTwo();
  static Color orange();
  static Color caribbeanGreen();
  static Color snow();
  static Color tropicalRainForest();

  static Color colorWithHex(const std::string& hex, double alpha);
  // "#RRGGBB" of the colour's red, green and blue; alpha is not written.
  static std::string hexStringFromColor(const Color& color);
};

// The hex reader of the older palette.
class UIColorHex {
 public:
  static Color colorWithHex(const std::string& hex, double alpha);
};

// The older palette.
class ZQColors {
 public:
  static Color EventBlue();
  static Color EventGray();
  static Color EventMediumGray();
  static Color EventDarkGray();
  static Color EventBlack();
  static Color HrGrayColor();
  static Color EventYellow();
  static Color MenuBackgroundBlue();
  static Color MenuSelected();
  static Color JournalLightGray();
  static Color JournalMediumGray();
  static Color JournalEditGray();
  static Color JournalWaveformGray();
  static Color JournalDarkGray();
  static Color noiseLabelColor();
  static Color bluePulsorNormal();
  static Color bluePulsorHighlighted();
  static Color blueDark();
  static Color blueDarker();
  static Color greyLighter();
  static Color greyLightest();
  static Color greyLightColor();
  static Color greyDark();
  static Color greyDarker();
  static Color blackPulsor();
  static Color blackPulsorTransparent();
  static Color undeterminedLabelColor();
  static Color whitePulsorNormal();
  static Color whitePulsorHighlighted();
  static Color whitePulsorBackgroundNormal();
  static Color whitePulsorBackgroundHighlighted();
  static Color blueLightColor();
  static Color blueLighter();
  static Color pulsorGreen();
  static Color pulsorOrange();
  static Color pulsorYellow();
  static Color pulsorRed();
  static Color greyOne();
  static Color teal();
  static Color baseBackground();
};

// Red, green and blue multiplied by the factor (above 1 they are passed on as they are), alpha
// kept; nullopt for a pattern colour.
std::optional<Color> colorWithBrightness(const Color& color, double factor);
// Brightness 1 - amount and 1 + amount; nullopt for amounts outside 0 to 1.
std::optional<Color> zq_darker(const Color& color, double amount);
std::optional<Color> zq_lighter(const Color& color, double amount);

}  // namespace ritmova
