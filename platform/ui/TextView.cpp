#include "platform/ui/TextView.h"

#include <cmath>
#include <limits>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

namespace {
size_t utf8Length(unsigned char c) {
  return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

// The attributed text cut to its first `bytes` bytes.
AttributedString prefix(const AttributedString& s, size_t bytes) {
  AttributedString out;
  out.setParagraphStyle(s.paragraphStyle());
  for (auto& run : s.runs()) {
    if (bytes == 0)
      break;
    size_t take = std::min(bytes, run.text.size());
    out.append(run.text.substr(0, take), run.attributes);
    bytes -= take;
  }
  return out;
}

// The part between two byte offsets, drawn unbroken.
AttributedString slice(const AttributedString& s, size_t from, size_t to) {
  AttributedString out;
  graphics::ParagraphStyle style = s.paragraphStyle();
  style.lineBreakMode = LineBreakMode::byClipping;
  out.setParagraphStyle(style);
  size_t at = 0;
  for (auto& run : s.runs()) {
    size_t a = std::max(from, at), b = std::min(to, at + run.text.size());
    if (a < b)
      out.append(run.text.substr(a - at, b - a), run.attributes);
    at += run.text.size();
  }
  return out;
}
}  // namespace

TextView::TextView() : TextView(Rect()) {}

TextView::TextView(Rect frame)
    : ScrollView(frame), font_(graphics::FontRegistry::shared().systemFont(12)) {}

void TextView::setText(std::string text) {
  text_ = std::move(text);
  attributed_.reset();
  links_.clear();
}

void TextView::setAttributedText(std::optional<AttributedString> text) {
  attributed_ = std::move(text);
  text_ = attributed_ ? attributed_->string() : std::string();
  links_.clear();
}

AttributedString TextView::attributedText() const {
  AttributedString s = attributed_ ? *attributed_ : AttributedString(text_, {font_, textColor});
  graphics::ParagraphStyle style = s.paragraphStyle();
  style.lineBreakMode = LineBreakMode::byWordWrapping;
  if (!attributed_)
    style.alignment = textAlignment;
  s.setParagraphStyle(style);
  return s;
}

void TextView::addLink(TextRange range, std::string url) {
  if (range.location > text_.size() || range.length > text_.size() - range.location)
    return;
  links_.push_back({range, std::move(url)});
}

Rect TextView::textRect() const {
  return insetRect(Rect(Point{}, frame().size), textContainerInset).insetBy(5, 0);
}

std::vector<TextView::Glyph> TextView::layoutGlyphs() const {
  // Lines are found by measuring growing prefixes at the container's width: a character whose
  // prefix needs more height than the one before starts a new line. Widths within a line come
  // from the line's text drawn unbroken.
  std::vector<Glyph> glyphs;
  AttributedString all = attributedText();
  Rect r = textRect();
  double inf = std::numeric_limits<double>::infinity();
  size_t lineStart = 0;
  double lineTop = 0, lineBottom = 0;
  for (size_t i = 0; i < text_.size();) {
    size_t len = utf8Length(static_cast<unsigned char>(text_[i]));
    if (text_[i] == '\n') {
      i += len;
      continue;
    }
    double bottom = prefix(all, i + len).boundingSize({r.size.width, inf}).height;
    if (bottom > lineBottom + 0.5) {
      // A new line; a word moved down by wrapping brings its start with it.
      size_t start = i;
      while (start > lineStart && text_[start - 1] != ' ' && text_[start - 1] != '\n')
        --start;
      if (lineBottom > 0) {
        while (!glyphs.empty() && glyphs.back().offset >= start)
          glyphs.pop_back();
        lineStart = start;
        i = start;
        lineTop = lineBottom;
        lineBottom = bottom;
        continue;
      }
      lineTop = lineBottom;
      lineBottom = bottom;
      lineStart = i;
    }
    double x0 = slice(all, lineStart, i).size().width;
    double x1 = slice(all, lineStart, i + len).size().width;
    glyphs.push_back(
        {i, len, Rect(r.origin.x + x0, r.origin.y + lineTop, x1 - x0, lineBottom - lineTop)});
    i += len;
  }
  return glyphs;
}

std::optional<size_t> TextView::characterIndexAt(Point point) const {
  // View coordinates are the text's (the bounds' origin is the scroll offset).
  const Point& p = point;
  for (auto& g : layoutGlyphs())
    if (p.x >= g.box.minX() && p.x < g.box.maxX() && p.y >= g.box.minY() && p.y < g.box.maxY())
      return g.offset;
  return std::nullopt;
}

std::optional<Point> TextView::pointOfCharacter(size_t index) const {
  for (auto& g : layoutGlyphs())
    if (g.offset == index)
      return Point{g.box.midX(), g.box.midY()};
  return std::nullopt;
}

std::optional<std::string> TextView::tapAt(Point point) {
  if (!isSelectable)
    return std::nullopt;
  auto index = characterIndexAt(point);
  if (!index)
    return std::nullopt;
  for (auto& link : links_)
    if (*index >= link.range.location && *index < link.range.location + link.range.length) {
      auto d = delegate_.lock();
      if (d && !d->shouldInteractWithURL(*this, link.url, link.range))
        return std::nullopt;
      opened_.push_back(link.url);
      return link.url;
    }
  return std::nullopt;
}

bool TextView::replaceCharacters(TextRange range, const std::string& replacement) {
  if (!isEditable || range.location > text_.size() || range.length > text_.size() - range.location)
    return false;
  auto d = delegate_.lock();
  if (d && !d->shouldChangeTextIn(*this, range, replacement))
    return false;
  text_.replace(range.location, range.length, replacement);
  attributed_.reset();
  if (d)
    d->textViewDidChange(*this);
  return true;
}

void TextView::draw(graphics::GraphicsContext& ctx, const Rect&) {
  Rect r = textRect();
  ctx.drawText(attributedText(), Rect(r.origin.x, r.origin.y, r.size.width, 1e6));
}

}  // namespace platform::ui
