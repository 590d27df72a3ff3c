// AttributedString: text made of runs, each with its own font, colour, background and underline,
// and one paragraph style (alignment, line-break mode) for the whole. It measures itself the way
// a context draws it: one line per explicit line break ("\n") when unconstrained, or wrapped or
// truncated in a box.
//
// Drawing in a rectangle: the wrapping modes (word, character) break lines at the rectangle's
// width and draw the whole lines that fit its height and the style's number of lines (always at
// least the first); where the style truncates the last visible line and lines are left out, the
// last drawn line holds the rest of its paragraph shortened at a character boundary, with no
// space before the ellipsis that ends it ("…" in the character's attributes, at the text's
// logical end, so at the left of Arabic), so that the line and the ellipsis fit the width. The
// layout queries then answer for that shortened text: the ellipsis stands for the first character
// left out, and the characters after it are not drawn. The clipping mode draws each line unbroken
// and cuts it at the rectangle's edges; the truncating modes draw each line unbroken and shorten
// a line that is too wide with an ellipsis at its head, middle or tail. Lines start at the
// rectangle's top. In a PDF the ellipsis of a truncating mode carries the words it replaces as
// its text, so copying or extracting the text gives the whole value (the one that ends a last
// visible line is a character of its own).
// Lines are set as a phone's label sets them: a line's baseline stands the largest ascender of
// its fonts under its top (the face's own, those drawing its letters in its place, such as Japanese
// or Arabic, and its inline images' tops), and the line takes their largest descender and line gap
// below it (Font::lineHeight for a line in one font); where marks of a fallback font's letters
// (Arabic in a Latin face) reach past it, the line takes the room they need to stay a tenth of a
// line clear of the next line's ink. Left and right alignment put the
// lines against that side of the box in every script; natural alignment follows the text's own
// direction (right-to-left text such as Arabic stands at the right).
//
// A run may carry a link (an address; drawing does not style it) or an inline image: an
// attachment stands in the text as one object-replacement character (U+FFFC) and is drawn in its
// bounds, which make room for it on its line. Ranges are UTF-8 byte offsets at character
// boundaries. The layout queries (line count, used rectangle, the character at a point and where a
// character is drawn) use the same layout that draws.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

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
  // Indents and left-aligned tab stops in points, as the platform gives them (kept with the text).
  double firstLineHeadIndent = 0;
  double headIndent = 0;
  double defaultTabInterval = 0;
  std::vector<double> tabStops = {};
  // At most this many lines are drawn (0: as many as the height takes).
  int maximumNumberOfLines = 0;
  // Wrapping modes: a text with lines left out ends its last drawn line with an ellipsis.
  bool truncatesLastVisibleLine = false;
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// An inline image. bounds.origin.x moves it from its character's position; bounds.origin.y is the
// height of its bottom edge above the baseline (negative: below), as the platform measures it.
struct TextAttachment {
  std::optional<Image> image;  // none or empty: nothing is drawn
  Rect bounds;
  std::string accessibilityLabel;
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
  // The address the run links to.
  std::optional<std::string> link;
  // Set on the object-replacement character of an inline image.
  std::shared_ptr<const TextAttachment> attachment;
};

class AttributedString {
 public:
  struct Run {
    std::string text;  // UTF-8
    TextAttributes attributes;
  };

  // The character an attachment stands as (U+FFFC in UTF-8).
  static constexpr std::string_view attachmentCharacter = "\xEF\xBF\xBC";

  AttributedString() = default;
  explicit AttributedString(std::string text,
                            TextAttributes attributes = {},
                            ParagraphStyle style = {});

  // Adds a run at the end; invalid UTF-8 is replaced so that layout never fails.
  AttributedString& append(std::string text, TextAttributes attributes = {});
  AttributedString& append(const AttributedString& other);
  // One attachment character with the attachment and the other attributes.
  static AttributedString withAttachment(TextAttachment attachment, TextAttributes attributes = {});
  void setParagraphStyle(ParagraphStyle style) { style_ = style; }

  const std::vector<Run>& runs() const { return runs_; }
  const ParagraphStyle& paragraphStyle() const { return style_; }
  // The plain text of every run.
  std::string string() const;
  bool empty() const;
  // In UTF-8 bytes.
  size_t length() const;

  // Edits over [location, location + length), both clamped to the text; runs are split at the
  // range's ends.
  AttributedString substring(size_t location, size_t length) const;
  void modifyAttributes(size_t location,
                        size_t length,
                        const std::function<void(TextAttributes&)>& change);
  void setAttributes(size_t location, size_t length, const TextAttributes& attributes);
  void replaceCharacters(size_t location, size_t length, const AttributedString& replacement);
  void insert(size_t location, const AttributedString& text);

  // Size of the text without a width limit: the widest line and the height of all lines.
  Size size() const;
  // Size the text takes when drawn in a rectangle of the given size (see above): the widest drawn
  // line and the bottom of the last drawn line. A non-finite or huge dimension means no limit.
  Size boundingSize(Size constraint) const;
  // Lines the text takes when wrapped (by words, or by characters when that is its mode) at
  // `width`; 0 for empty text.
  int lineCount(double width) const;
  // Characters that no installed font can draw, laid out without a width limit: each is drawn as
  // the missing-glyph box (a frame around its code) instead of its letter.
  int missingGlyphCount() const;
  // Layout in a box of `box` size, origin at its top left (a non-finite dimension: no limit):
  // the rectangle the drawn lines take; the byte offset of the character drawn at `point`
  // (nullopt outside every character); the rectangle of the character at a byte offset.
  Rect usedRect(Size box) const;
  std::optional<size_t> characterIndexAt(Point point, Size box) const;
  std::optional<Rect> characterRect(size_t index, Size box) const;
  // The baseline of the first drawn line, from the box's top; nullopt without a line.
  std::optional<double> firstBaseline(Size box) const;

 private:
  // Makes a run boundary at `offset` (clamped); answers the index of the run that starts there.
  size_t splitAt(size_t offset);

  std::vector<Run> runs_;
  ParagraphStyle style_;
};

}  // namespace platform::graphics
