/*
 * Supplies the fonts and text attributes that the header and footer measure and draw with. Each
 * font is looked up by name through reportFont, then paired with a truncation mode by
 * textAttributesForFont. Nothing is cached here, so a caller with several texts keeps the
 * attributes in a local.
 */
#include "VXQPDFComponents.h"

#include "platform/graphics/FontRegistry.h"

namespace ritmova {

using platform::graphics::Font;
using platform::graphics::FontRegistry;
using platform::graphics::LineBreakMode;

namespace {

// The named face; the system font in its place only where the face is not installed.
Font reportFont(const char* name, double size, bool bold) {
  // For an installed face the name alone carries the weight; bold matters just for the system
  // font.
  auto& fonts = FontRegistry::shared();
  if (auto font = fonts.font(name, size))
    return *font;
  return fonts.systemFont(size, bold ? platform::graphics::SystemFontWeight::bold
                                     : platform::graphics::SystemFontWeight::regular);
}

}  // namespace

platform::graphics::AttributedString VXQPDFTextAttributes::string(const std::string& text) const {
  return platform::graphics::AttributedString(text, platform::graphics::TextAttributes(font),
                                              paragraphStyle);
}

// Measured through string(), so the size comes from the same font and paragraph style as the
// drawing.
platform::graphics::Size VXQPDFTextAttributes::sizeOf(const std::string& text) const {
  return string(text).size();
}

Font VXQPDFComponents::titleFont() {
  return reportFont("Arial-BoldMT", 8.5, true);
}

Font VXQPDFComponents::regularFont() {
  return reportFont("Arial", 8.5, false);
}

Font VXQPDFComponents::smallFont() {
  return reportFont("Arial", 7, false);
}

VXQPDFTextAttributes VXQPDFComponents::titleFontAttributes() {
  return textAttributesForFont(titleFont(), LineBreakMode::byTruncatingTail);
}

VXQPDFTextAttributes VXQPDFComponents::regularFontAttributes() {
  return textAttributesForFont(regularFont(), LineBreakMode::byTruncatingTail);
}

VXQPDFTextAttributes VXQPDFComponents::smallFontAttributes() {
  return textAttributesForFont(smallFont(), LineBreakMode::byTruncatingTail);
}

// The mode decides how an overlong text is cut: the header's patient row asks for the middle, its
// other rows for the tail.
VXQPDFTextAttributes VXQPDFComponents::textAttributesForFont(const Font& font, LineBreakMode mode) {
  platform::graphics::ParagraphStyle style;
  style.lineBreakMode = mode;
  return {font, style};
}

}  // namespace ritmova
