// The ECG report's drawing components: VXQPDFComponentProtocol, what the header and footer answer
// (they draw themselves into a rectangle of the page and know the height they need), and
// VXQPDFComponents, the report's three fonts (Arial bold 8.5, Arial 8.5 and Arial 7 points) with
// their text attributes. Also the report's unit: one millimetre of paper is 72 / 25.4 points,
// 25.4 held in single precision as the drawing has always used it.
#pragma once

#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {
class GraphicsContext;
}

namespace ritmova {

// Points per millimetre: 2.834645711863446.
inline constexpr double kPdfPointsPerMillimetre = 72.0 / static_cast<double>(25.4f);
inline constexpr double pdfMillimetres(double mm) {
  return mm * kPdfPointsPerMillimetre;
}

// A font with a paragraph style: what a text of the report is drawn and measured with.
struct VXQPDFTextAttributes {
  platform::graphics::Font font;
  platform::graphics::ParagraphStyle paragraphStyle;

  platform::graphics::AttributedString string(const std::string& text) const;
  // The text on one line, without a width limit.
  platform::graphics::Size sizeOf(const std::string& text) const;
  double widthOf(const std::string& text) const { return sizeOf(text).width; }
  // The height of one line, whatever the text.
  double lineHeight() const { return font.lineHeight(); }
};

class VXQPDFComponentProtocol {
 public:
  virtual ~VXQPDFComponentProtocol() = default;
  virtual void drawInRect(const platform::graphics::Rect& rect,
                          platform::graphics::GraphicsContext& context) = 0;
  virtual double defaultHeight() const = 0;
};

class VXQPDFComponents {
 public:
  static platform::graphics::Font titleFont();
  static platform::graphics::Font regularFont();
  static platform::graphics::Font smallFont();
  // The fonts with truncation at the tail.
  static VXQPDFTextAttributes titleFontAttributes();
  static VXQPDFTextAttributes regularFontAttributes();
  static VXQPDFTextAttributes smallFontAttributes();
  static VXQPDFTextAttributes textAttributesForFont(const platform::graphics::Font& font,
                                                    platform::graphics::LineBreakMode mode);
};

}  // namespace ritmova
