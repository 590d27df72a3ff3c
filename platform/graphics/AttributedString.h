// AttributedString: text made of runs, each with its own font, colour, background and underline,
// and one paragraph style (alignment, line-break mode) for the whole. It measures itself the way
// a context draws it: one line per explicit line break ("\n") when unconstrained, or wrapped or
// truncated in a box.
//
// Drawing in a rectangle: the wrapping modes (word, character) break lines at the rectangle's
// width and draw the whole lines that fit its height (always at least the first); the clipping
// mode draws each line unbroken and cuts it at the rectangle's edges; the truncating modes draw
// each line unbroken and shorten a line that is too wide with an ellipsis at its head, middle or
// tail. Lines start at the rectangle's top. In a PDF the ellipsis carries the words it replaces as
// its text, so copying or extracting the text gives the whole value.
// Line height is the face's ascender plus descender, without the font's line gap.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace platform::graphics {

// Values as the platform numbers them.
enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };
enum class LineBreakMode {
  byWordWrapping = 0,
  byCharWrapping = 1,
  byClipping = 2,
  byTruncatingHead = 3,
  byTruncatingTail = 4,
  byTruncatingMiddle = 5,
};

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::natural;
  LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

struct TextAttributes {
  TextAttributes() = default;
  TextAttributes(std::optional<Font> font, std::optional<Color> foregroundColor = std::nullopt)
      : font(std::move(font)), foregroundColor(foregroundColor) {}
  TextAttributes& withUnderline(bool on = true) {
    underline = on;
    return *this;
  }
  TextAttributes& withBackground(const Color& color) {
    backgroundColor = color;
    return *this;
  }

  // Absent: the system font at 12 points.
  std::optional<Font> font;
  // Absent: black.
  std::optional<Color> foregroundColor;
  // Absent: no background.
  std::optional<Color> backgroundColor;
  bool underline = false;
};

// An inline image of the text: the image's resource name, its bounds in points (x and y relative
// to the start of its place on the baseline, y upwards) and the label read out for it. It stands
// in the text as U+FFFC and takes the room of its bounds in layout; drawing leaves that room blank.
struct TextAttachment {
  std::string imageName;
  Rect bounds;
  std::string accessibilityLabel;
  friend bool operator==(const TextAttachment&, const TextAttachment&) = default;
};

class AttributedString {
 public:
  struct Run {
    std::string text;  // UTF-8
    TextAttributes attributes;
    std::optional<TextAttachment> attachment;
  };

  // The text of an attachment run.
  static constexpr const char* attachmentCharacter = "\xEF\xBF\xBC";

  AttributedString() = default;
  explicit AttributedString(std::string text,
                            TextAttributes attributes = {},
                            ParagraphStyle style = {});

  // Adds a run at the end; invalid UTF-8 is replaced so that layout never fails.
  AttributedString& append(std::string text, TextAttributes attributes = {});
  AttributedString& append(const AttributedString& other);
  // Adds an attachment run.
  AttributedString& appendAttachment(TextAttachment attachment, TextAttributes attributes = {});
  void setParagraphStyle(ParagraphStyle style) { style_ = style; }

  const std::vector<Run>& runs() const { return runs_; }
  const ParagraphStyle& paragraphStyle() const { return style_; }
  // The plain text of every run.
  std::string string() const;
  bool empty() const;

  // Size of the text without a width limit: the widest line and the height of all lines.
  Size size() const;
  // Size the text takes when drawn in a rectangle of the given size (see above): the widest drawn
  // line and the bottom of the last drawn line. A non-finite or huge dimension means no limit.
  Size boundingSize(Size constraint) const;

 private:
  std::vector<Run> runs_;
  ParagraphStyle style_;
};

}  // namespace platform::graphics
