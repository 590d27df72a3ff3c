#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/NaturalAlignment.h"

namespace platform::ui {

namespace {
Font defaultFont() {
  return graphics::FontRegistry::shared().systemFont(17);
}
constexpr double kHuge = std::numeric_limits<double>::infinity();
// How much wider than its label a single line may come out and still count as fitting: glyph
// advances round differently at each size.
constexpr double kWidthSlack = 0.5;
// How much taller than its label a text may come out and still count as fitting: glyphs stay
// inside a line a little shorter than the font's line height.
constexpr double kHeightSlack = 2;
}  // namespace

Label::Label() : Label(Rect()) {}

Label::Label(Rect frame) : View(frame), font_(defaultFont()) {
  setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
  text_ = std::move(text);
  attributed_.reset();
  setNeedsLayout();
  if (auto s = superview())
    s->setNeedsLayout();
  setNeedsDisplayIfRetained();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  attributed_ = std::move(text);
  text_ = attributed_ ? attributed_->string() : std::string();
  if (auto s = superview())
    s->setNeedsLayout();
  setNeedsDisplayIfRetained();
}

void Label::setFont(Font font) {
  font_ = std::move(font);
  if (auto s = superview())
    s->setNeedsLayout();
  setNeedsDisplayIfRetained();
}

void Label::setTextColor(Color c) {
  textColor_ = c;
  setNeedsDisplayIfRetained();
}

void Label::setTextAlignment(TextAlignment a) {
  alignment_ = a;
  setNeedsDisplayIfRetained();
}

void Label::setLineBreakMode(LineBreakMode m) {
  lineBreak_ = m;
  setNeedsDisplayIfRetained();
}

void Label::setNumberOfLines(int n) {
  lines_ = std::max(0, n);
  if (auto s = superview())
    s->setNeedsLayout();
  setNeedsDisplayIfRetained();
}

AttributedString Label::attributedText() const {
  if (attributed_)
    return *attributed_;
  return AttributedString(text_, {font_, textColor_});
}

AttributedString Label::drawn(double scale) const {
  graphics::ParagraphStyle style;
  style.alignment = resolvedTextAlignment(alignment_, *this);
  if (lines_ == 1) {
    style.lineBreakMode =
        lineBreak_ == LineBreakMode::byWordWrapping || lineBreak_ == LineBreakMode::byCharWrapping
            ? LineBreakMode::byTruncatingTail
            : lineBreak_;
  } else {
    // Wrapped on at most its number of lines; truncating its tail, the last line drawn ends
    // with an ellipsis where the text goes on past it.
    style.lineBreakMode = lineBreak_ == LineBreakMode::byCharWrapping
                              ? LineBreakMode::byCharWrapping
                              : LineBreakMode::byWordWrapping;
    style.maximumNumberOfLines = lines_;
    style.truncatesLastVisibleLine = lineBreak_ == LineBreakMode::byTruncatingTail;
  }
  AttributedString out;
  if (attributed_) {
    // The text's own indents and tab stops stay; alignment and line breaks are the label's.
    const graphics::ParagraphStyle& own = attributed_->paragraphStyle();
    style.firstLineHeadIndent = own.firstLineHeadIndent * scale;
    style.headIndent = own.headIndent * scale;
    style.defaultTabInterval = own.defaultTabInterval * scale;
    for (double stop : own.tabStops)
      style.tabStops.push_back(stop * scale);
    for (auto& run : attributed_->runs()) {
      auto attrs = run.attributes;
      Font f = attrs.font ? *attrs.font : font_;
      attrs.font = f.withSize(f.pointSize() * scale);
      if (!attrs.foregroundColor)
        attrs.foregroundColor = textColor_;
      out.append(run.text, attrs);
    }
  } else {
    out.append(text_, {font_.withSize(font_.pointSize() * scale), textColor_});
  }
  out.setParagraphStyle(style);
  return out;
}

double Label::fontScaleForWidth(double width) const {
  if (!adjustsFontSizeToFitWidth || lines_ != 1 || width <= 0)
    return 1;
  double natural = drawn(1).size().width;
  if (natural <= width)
    return 1;
  double floor = minimumScaleFactor > 0 ? minimumScaleFactor : 0;
  // Glyphs do not all scale with the font's size (their advances are rounded at each size), so
  // the text at width / natural can still come out a little wider than the width and be cut
  // with an ellipsis: a few steps smaller until it fits.
  double scale = std::max(floor, width / natural);
  for (int step = 0; step < 8 && scale > floor && drawn(scale).size().width > width; ++step)
    scale = std::max(floor, scale * 0.98);
  return scale;
}

Size Label::measure(double width) const {
  if (text_.empty())
    return {0, 0};
  double scale = std::isfinite(width) ? fontScaleForWidth(width) : 1;
  AttributedString s = drawn(scale);
  if (lines_ == 1) {
    // As tall as the line is laid out: a line of a fallback font's script (Arabic) runs taller
    // than the label's font's line height.
    Size sz = s.size();
    return {std::ceil(std::min(sz.width, width)), std::ceil(sz.height)};
  }
  // At most `lines_` lines, as tall as they are laid out: a line of a fallback font's script
  // (Arabic) runs taller than the label's font's line height.
  Size sz = s.boundingSize({width, kHuge});
  return {std::ceil(sz.width), std::ceil(sz.height)};
}

Size Label::intrinsicContentSize() const {
  double width = kHuge;
  if (lines_ != 1)
    width = preferredMaxLayoutWidth > 0 ? preferredMaxLayoutWidth
                                        : (frame().size.width > 0 ? frame().size.width : kHuge);
  return measure(width);
}

Size Label::sizeThatFits(Size size) const {
  double w = size.width > 0 ? size.width : kHuge;
  return measure(lines_ == 1 ? kHuge : w);
}

Rect Label::textRect(const Rect& rect, const AttributedString& drawnText) const {
  // A text that counts as fitting (textIsCut) but stands taller than the label is drawn whole,
  // centred on the label's middle: lines at most kHeightSlack taller than the label (the last was
  // left out), or one line of the label's font whose letters come from a taller face (Arabic).
  Size used = drawnText.boundingSize({rect.size.width, lines_ == 1 ? rect.size.height : kHuge});
  if (used.height > rect.size.height) {
    bool fits = used.height <= rect.size.height + kHeightSlack;
    if (lines_ == 1) {
      const auto& font =
          drawnText.empty() ? std::nullopt : drawnText.runs().front().attributes.font;
      fits = font && font->lineHeight() <= rect.size.height + kHeightSlack;
    }
    if (fits)
      return Rect(rect.origin.x, rect.origin.y - (used.height - rect.size.height) / 2,
                  rect.size.width, used.height);
    if (lines_ != 1)
      used = drawnText.boundingSize(rect.size);  // the lines that fit
  }
  double y = rect.origin.y + std::max(0.0, (rect.size.height - used.height) / 2);
  return Rect(rect.origin.x, y, rect.size.width, rect.size.height - (y - rect.origin.y));
}

void Label::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  // No width leaves no room for a letter, nor for an ellipsis: nothing is drawn.
  if (text_.empty() || !(rect.size.width > 0))
    return;
  AttributedString s = drawn(fontScaleForWidth(rect.size.width));
  Rect box = rect;
  // A line at most kWidthSlack wider than the label counts as fitting (textIsCut): it is drawn
  // whole, over that sliver on its trailing side, rather than cut short with an ellipsis.
  if (lines_ == 1) {
    const double over = s.size().width - box.size.width;
    if (over > 0 && over <= kWidthSlack) {
      const auto alignment = resolvedTextAlignment(alignment_, *this);
      const double shift = alignment == graphics::TextAlignment::right    ? over
                           : alignment == graphics::TextAlignment::center ? over / 2
                                                                          : 0;
      box = Rect(box.origin.x - shift, box.origin.y, box.size.width + over, box.size.height);
    }
  }
  ctx.drawText(s, textRect(box, s));
}

std::optional<size_t> Label::characterIndexAt(Point point) const {
  if (text_.empty())
    return std::nullopt;
  Rect b = bounds();
  AttributedString s = drawn(fontScaleForWidth(b.size.width));
  Rect r = textRect(b, s);
  return s.characterIndexAt({point.x - r.origin.x, point.y - r.origin.y}, r.size);
}

std::vector<Rect> Label::textRangeRects(size_t location, size_t length) const {
  std::vector<Rect> rects;
  if (text_.empty() || length == 0)
    return rects;
  Rect b = bounds();
  AttributedString s = drawn(fontScaleForWidth(b.size.width));
  Rect r = textRect(b, s);
  const std::string all = s.string();
  const size_t end = std::min(all.size(), location + length);
  for (size_t i = location; i < end; ++i) {
    // The first byte of each character only.
    if ((static_cast<unsigned char>(all[i]) & 0xC0) == 0x80)
      continue;
    auto glyph = s.characterRect(i, r.size);
    if (!glyph || glyph->size.width <= 0)
      continue;
    Rect placed(r.origin.x + glyph->origin.x, r.origin.y + glyph->origin.y, glyph->size.width,
                glyph->size.height);
    // Outside the bounds (lines cut off below the label) nothing is drawn.
    if (placed.origin.y >= b.maxY())
      continue;
    if (!rects.empty() && rects.back().origin.y == placed.origin.y) {
      Rect& line = rects.back();
      const double left = std::min(line.minX(), placed.minX());
      const double right = std::max(line.maxX(), placed.maxX());
      line =
          Rect(left, line.origin.y, right - left, std::max(line.size.height, placed.size.height));
    } else {
      rects.push_back(placed);
    }
  }
  return rects;
}

std::optional<double> Label::firstBaseline() const {
  if (text_.empty())
    return std::nullopt;
  Rect b = bounds();
  AttributedString s = drawn(fontScaleForWidth(b.size.width));
  Rect r = textRect(b, s);
  auto baseline = s.firstBaseline(r.size);
  if (!baseline)
    return std::nullopt;
  return r.origin.y + *baseline;
}

Rect Label::drawnTextRect() const {
  if (text_.empty())
    return Rect();
  Rect b = bounds();
  AttributedString s = drawn(fontScaleForWidth(b.size.width));
  Rect r = textRect(b, s);
  Rect used = s.usedRect(r.size);
  // Lines under the label are not drawn; a text drawn whole over a sliver past it is.
  return Rect(r.origin.x + used.origin.x, r.origin.y + used.origin.y, used.size.width,
              std::min(used.size.height, std::max(0.0, std::max(b.maxY(), r.maxY()) - r.origin.y)));
}

bool Label::textIsCut() const {
  if (text_.empty())
    return false;
  Size box = bounds().size;
  if (box.width <= 0 || box.height <= 0)
    return true;
  const double scale = fontScaleForWidth(box.width);
  AttributedString s = drawn(scale);
  if (lines_ == 1) {
    Size whole = s.size();
    double lineHeight = std::min(whole.height, font_.lineHeight() * scale);
    return whole.width > box.width + kWidthSlack || lineHeight > box.height + kHeightSlack;
  }
  if (lines_ > 0 && s.lineCount(box.width) > lines_)
    return true;
  return s.boundingSize({box.width, kHuge}).height > box.height + kHeightSlack;
}

}  // namespace platform::ui
