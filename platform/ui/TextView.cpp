/*
 * Holds text with links, lays it out inside the padded frame, and answers taps and edits. Setting
 * plain or attributed text replaces the other kind and drops the links, so links are added after
 * the text. Drawing, tap lookup and character positions all go through textRect and
 * attributedText, which keeps a tapped point in step with what is drawn. Gaining or losing first
 * responder status posts the keyboard notification and informs the avoidance manager.
 */
#include "platform/ui/TextView.h"

#include <cmath>
#include <limits>
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardAvoidanceManager.h"

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/NaturalAlignment.h"

namespace platform::ui {

TextView::TextView() : TextView(Rect()) {}

TextView::TextView(Rect frame)
    : ScrollView(frame), font_(graphics::FontRegistry::shared().systemFont(12)) {}

void TextView::setText(std::string text) {
  text_ = std::move(text);
  attributed_.reset();
  links_.clear();
}

// Passing nullopt empties the text as well, rather than going back to the earlier plain text.
void TextView::setAttributedText(std::optional<AttributedString> text) {
  attributed_ = std::move(text);
  text_ = attributed_ ? attributed_->string() : std::string();
  links_.clear();
}

AttributedString TextView::attributedText() const {
  AttributedString s = attributed_ ? *attributed_ : AttributedString(text_, {font_, textColor});
  graphics::ParagraphStyle style = s.paragraphStyle();
  style.lineBreakMode = LineBreakMode::byWordWrapping;
  // Only plain text takes the view's textAlignment; an attributed text keeps the one in its own
  // paragraph style.
  if (!attributed_)
    style.alignment = textAlignment;
  style.alignment = resolvedTextAlignment(style.alignment, *this);
  s.setParagraphStyle(style);
  return s;
}

void TextView::addLink(TextRange range, std::string url) {
  // Subtracting instead of adding keeps a huge length from wrapping round: with 10 bytes of text,
  // location 8 and length 3, 3 > 2 rejects the link.
  if (range.location > text_.size() || range.length > text_.size() - range.location)
    return;
  links_.push_back({range, std::move(url)});
}

Rect TextView::textRect() const {
  return insetRect(Rect(Point{}, frame().size), textContainerInset).insetBy(lineFragmentPadding, 0);
}

std::optional<size_t> TextView::characterIndexAt(Point point) const {
  // View coordinates are the text's (the bounds' origin is the scroll offset).
  Rect r = textRect();
  return attributedText().characterIndexAt({point.x - r.origin.x, point.y - r.origin.y},
                                           {r.size.width, std::numeric_limits<double>::infinity()});
}

std::optional<Point> TextView::pointOfCharacter(size_t index) const {
  Rect r = textRect();
  auto box = attributedText().characterRect(
      index, {r.size.width, std::numeric_limits<double>::infinity()});
  if (!box)
    return std::nullopt;
  return Point{r.origin.x + box->midX(), r.origin.y + box->midY()};
}

std::optional<std::string> TextView::tapAt(Point point) {
  if (!isSelectable)
    return std::nullopt;
  auto index = characterIndexAt(point);
  if (!index)
    return std::nullopt;
  // The first link added wins where ranges overlap; a range is half open, so location 4 with
  // length 3 covers bytes 4, 5 and 6.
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

bool TextView::becomeFirstResponder() {
  // Read before the base call changes it, so that a view already editing does not notify the
  // keyboard side or its delegate a second time.
  const bool editing = isFirstResponder();
  if (!View::becomeFirstResponder())
    return false;
  if (!editing) {
    KeyboardAvoidanceManager::shared().editingWillBegin(*this);
    postKeyboardNotification(true);
    if (auto d = delegate_.lock())
      d->textViewDidBeginEditing(*this);
    KeyboardAvoidanceManager::shared().editingBegan(*this);
  }
  return true;
}

bool TextView::resignFirstResponder() {
  const bool editing = isFirstResponder();
  View::resignFirstResponder();
  if (editing) {
    postKeyboardNotification(false);
    KeyboardAvoidanceManager::shared().editingEnded(*this);
  }
  return true;
}

}  // namespace platform::ui
