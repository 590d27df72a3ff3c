/*
 * Reads colours from hexadecimal text, chooses a text colour that stands out on a fill, and paints
 * top-to-bottom gradients for use as pattern colours. Input that cannot be used leads to a
 * substitute colour or an empty optional, not an error. gradientColor() builds on gradientImage()
 * and falls back to a plain colour when there is no picture.
 */
#include "ui/ColorHelpers.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/foundation/Graphemes.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Gradient.h"

namespace vantaline {

namespace colorhelpers {

using platform::graphics::Color;

bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Trims ASCII white space and the common Unicode spaces and line separators (no-break space,
// line and paragraph separators, next line).
std::string_view trimmedText(std::string_view text) {
  // Answers how many bytes the leading space takes in UTF-8; 0 means none and ends the trimming
  // loop below.
  auto spaceAtStart = [](std::string_view t) -> size_t {
    if (t.empty())
      return 0;
    if (isBlank(static_cast<unsigned char>(t[0])))
      return 1;
    if (t.size() >= 2 && t.substr(0, 2) == "\xC2\xA0")
      return 2;
    if (t.size() >= 2 && t.substr(0, 2) == "\xC2\x85")
      return 2;
    if (t.size() >= 3 && (t.substr(0, 3) == "\xE2\x80\xA8" || t.substr(0, 3) == "\xE2\x80\xA9"))
      return 3;
    return 0;
  };
  auto spaceAtEnd = [](std::string_view t) -> size_t {
    if (t.empty())
      return 0;
    if (isBlank(static_cast<unsigned char>(t.back())))
      return 1;
    // These sequences begin with a UTF-8 lead byte, so a match at the end cannot be the tail of
    // some longer character.
    if (t.size() >= 2 &&
        (t.substr(t.size() - 2) == "\xC2\xA0" || t.substr(t.size() - 2) == "\xC2\x85"))
      return 2;
    if (t.size() >= 3 &&
        (t.substr(t.size() - 3) == "\xE2\x80\xA8" || t.substr(t.size() - 3) == "\xE2\x80\xA9"))
      return 3;
    return 0;
  };
  while (size_t n = spaceAtStart(text))
    text.remove_prefix(n);
  while (size_t n = spaceAtEnd(text))
    text.remove_suffix(n);
  // The result points into the caller's text and is valid only as long as that is.
  return text;
}

Color systemGray() {
  return Color(0.5, 0.5, 0.5, 1);
}

// Relative luminance of an sRGB colour.
double luminance(const Color& colour) {
  auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

}  // namespace colorhelpers

platform::graphics::Color textColourOnFill(const platform::graphics::Color& fill) {
  // The contrast ratio against white, whose luminance is 1: (1 + 0.05) / (fill + 0.05). Mid grey
  // (0.5 per channel) has a luminance of about 0.21 and a ratio near 4, so the text is white; pure
  // yellow, at about 0.93, gives 1.07 and the dark colour. The fill's alpha plays no part.
  const double onWhite = 1.05 / (colorhelpers::luminance(fill) + 0.05);
  return onWhite >= 3 ? platform::graphics::Color::whiteColor() : colorFromHexString("#0A1F44", 1);
}

platform::graphics::Color colorFromHexString(std::string_view text, double alpha) {
  std::string upper(colorhelpers::trimmedText(text));
  for (char& c : upper)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  std::string_view digits = upper;
  if (!digits.empty() && digits.front() == '#')
    digits.remove_prefix(1);
  // Counts characters, not bytes. A character outside ASCII passes here but stops the loop below
  // at its first byte.
  if (platform::codePointCount(digits) != 6)
    return colorhelpers::systemGray();
  uint32_t value = 0;
  for (char c : digits) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                            : -1;
    if (digit < 0)
      break;
    // Digits enter from the right, so a text cut short fills the low bits: "12G456" leaves 0x12,
    // which is red 0, green 0, blue 18.
    value = value * 16 + uint32_t(digit);
  }
  return platform::graphics::Color::rgba(
      ((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha);
}

std::optional<platform::graphics::Image> gradientImage(
    const std::vector<platform::graphics::Color>& colors,
    const platform::graphics::Rect& frame) {
  using namespace platform::graphics;
  // Written as a negated comparison so that a NaN size is refused too.
  if (colors.empty() || !(frame.size.width > 0) || !(frame.size.height > 0))
    return std::nullopt;
  auto context = BitmapContext::create(frame.size, 1);
  if (!context)
    return std::nullopt;
  // Drawn from the origin: only the frame's size counts, not its position.
  Rect area(Point(), frame.size);
  if (colors.size() == 1) {
    (*context)->setFillColor(colors.front());
    (*context)->fillRect(area);
  } else {
    (*context)->drawLinearGradient(Gradient::evenly(colors), Point{area.midX(), 0},
                                   Point{area.midX(), area.size.height});
  }
  return (*context)->image();
}

platform::graphics::Color gradientColor(const std::vector<platform::graphics::Color>& colors,
                                        const platform::graphics::Rect& frame) {
  using namespace platform::graphics;
  if (auto image = gradientImage(colors, frame))
    return Color::patternImage(*image);
  // Also reached when the bitmap could not be created, not just for an empty rectangle.
  return colors.empty() ? Color::whiteColor() : colors.front();
}

}  // namespace vantaline
