// Label: read-only text, plain or attributed, in a font and colour, aligned, on a number of lines
// (0: as many as needed), broken or truncated by the line-break mode (a text of several lines
// that truncates its tail and does not fit ends its last drawn line with an ellipsis), optionally
// shrunk to fit its width down to a minimum scale. Its intrinsic size is the text measured by the
// graphics layer's layout, the same that draws it; text is centred vertically in the bounds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class Label : public View {
 public:
  Label();
  explicit Label(Rect frame);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // The attributed text when one was set, else the plain text in the label's font and colour.
  AttributedString attributedText() const;
  bool hasAttributedText() const { return attributed_.has_value(); }
  void setAttributedText(std::optional<AttributedString> text);

  const Font& font() const { return font_; }
  void setFont(Font font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color c);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a);
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int n);
  LineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(LineBreakMode m);
  bool adjustsFontSizeToFitWidth = false;
  double minimumScaleFactor = 0;
  double preferredMaxLayoutWidth = 0;

  Size intrinsicContentSize() const override;
  Size sizeThatFits(Size size) const override;
  // The text as it is drawn in `width`: the scale shrink-to-fit applies (1 when none).
  double fontScaleForWidth(double width) const;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;
  // The byte offset of the character drawn at `point` (the label's coordinates), as draw() lays
  // the text out in the bounds; nullopt where no character is drawn.
  std::optional<size_t> characterIndexAt(Point point) const;
  // The rectangles (the label's coordinates) in which draw() puts the characters of the byte
  // range [location, location + length) of the text, one for each line the range is drawn on,
  // in reading order; none for a range outside what is drawn.
  std::vector<Rect> textRangeRects(size_t location, size_t length) const;
  // The rectangle draw() fills with text in the bounds (empty for no text), and whether some of
  // the text does not fit there: cut off, or truncated with an ellipsis, at the shrink-to-fit
  // scale.
  Rect drawnTextRect() const;
  // The baseline of the first line draw() puts in the bounds (the label's coordinates); nullopt
  // for no text. Lines beside each other align on it whatever a line's pictures add above it.
  std::optional<double> firstBaseline() const;
  bool textIsCut() const;

 private:
  AttributedString drawn(double scale) const;
  // Where draw() puts the text: centred vertically in rect.
  Rect textRect(const Rect& rect, const AttributedString& drawnText) const;
  Size measure(double width) const;

  std::string text_;
  std::optional<AttributedString> attributed_;
  Font font_;
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::natural;
  int lines_ = 1;
  LineBreakMode lineBreak_ = LineBreakMode::byTruncatingTail;
};

}  // namespace platform::ui
