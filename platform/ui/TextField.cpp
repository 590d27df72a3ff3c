/*
 * Keeps the text, the selection and an editing flag of a one-line field in step. Becoming first
 * responder raises the flag and resigning lowers it; the delegate can refuse either, and hears of
 * it along with the keyboard code and the action targets once it has happened. A person's edits
 * ask the delegate, change text and selection together, request a redraw and then send the event.
 * Measuring and drawing only read this state.
 */
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardAvoidanceManager.h"
#include "platform/ui/NaturalAlignment.h"
#include "platform/ui/Window.h"

namespace platform::ui {

TextField::TextField() : TextField(Rect()) {}

TextField::TextField(Rect frame)
    : Control(frame), font_(graphics::FontRegistry::shared().systemFont(17)) {}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  selection_ = {text_.size(), 0};
  setNeedsDisplayIfRetained();
}

void TextField::setSelectedRange(TextRange range) {
  // The location is clamped first so the unsigned subtraction for the length cannot wrap. In a
  // 5-byte text {3, 10} becomes {3, 2} and {9, 4} becomes {5, 0}.
  range.location = std::min(range.location, text_.size());
  range.length = std::min(range.length, text_.size() - range.location);
  selection_ = range;
}

bool TextField::becomeFirstResponder() {
  if (editing_)
    return true;
  if (!window() || !canBecomeFirstResponder())
    return false;
  // Holds the field while callbacks run, since one of them may drop the last other reference. The
  // field must therefore be owned by a shared_ptr.
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this))
    return false;
  if (!window()->makeFirstResponder(keep))
    return false;
  // Raised only once the window has accepted, and before the callbacks, so a nested call from one
  // of them returns true at the top.
  editing_ = true;
  if (!inputView) {
    KeyboardAvoidanceManager::shared().editingWillBegin(*this);
    postKeyboardNotification(true);
  }
  if (auto d = delegate())
    d->textFieldDidBeginEditing(*this);
  if (!inputView)
    KeyboardAvoidanceManager::shared().editingBegan(*this);
  sendActions(ControlEvent::editingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!editing_)
    return Control::resignFirstResponder();
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this))
    return false;
  // Lowered before the base call and the callbacks: a nested resign then takes the base path and
  // does not ask the delegate again.
  editing_ = false;
  Control::resignFirstResponder();
  if (!inputView) {
    postKeyboardNotification(false);
    KeyboardAvoidanceManager::shared().editingEnded(*this);
  }
  if (auto d = delegate())
    d->textFieldDidEndEditing(*this);
  sendActions(ControlEvent::editingDidEnd);
  return true;
}

bool TextField::replaceCharacters(TextRange range, const std::string& replacement) {
  // Comparing with the remaining length avoids the overflow that location + length could have.
  // With 5 bytes, {5, 0} is a valid insertion at the end and {3, 3} is refused.
  if (range.location > text_.size() || range.length > text_.size() - range.location)
    return false;
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldChangeCharactersIn(*this, range, replacement))
    return false;
  // The delegate may have changed the text itself: the change applies to what is there now.
  range.location = std::min(range.location, text_.size());
  // If the delegate cut "hello" to "he", a range of {4, 1} becomes {2, 0} and the replacement is
  // appended.
  range.length = std::min(range.length, text_.size() - range.location);
  text_.replace(range.location, range.length, replacement);
  selection_ = {range.location + replacement.size(), 0};
  // The field draws its text itself: a kept drawing would go on showing the text before the edit.
  setNeedsDisplayIfRetained();
  sendActions(ControlEvent::editingChanged);
  return true;
}

void TextField::pressReturn() {
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldReturn(*this))
    return;
  sendActions(ControlEvent::editingDidEndOnExit);
}

bool TextField::pressClearButton() {
  const bool shown = clearButtonMode == TextFieldViewMode::always ||
                     (clearButtonMode == TextFieldViewMode::whileEditing && editing_) ||
                     (clearButtonMode == TextFieldViewMode::unlessEditing && !editing_);
  if (!shown)
    return false;
  auto keep = shared_from_this();
  if (auto d = delegate(); d && !d->textFieldShouldClear(*this))
    return false;
  text_.clear();
  selection_ = {0, 0};
  setNeedsDisplayIfRetained();
  sendActions(ControlEvent::editingChanged);
  return true;
}

Size TextField::intrinsicContentSize() const {
  // Rounded up to a whole height: a line height of 20.3 gives 29. The width is left open.
  return {noIntrinsicMetric, std::ceil(font_.lineHeight() + 8)};
}

Rect TextField::textRect() const {
  // A filled box shows its edges as a border does.
  const auto fill = backgroundColor();
  const bool framed = borderStyle != TextBorderStyle::none || layer()->borderWidth > 0 ||
                      (fill && fill->alpha > 0.01);
  const double frameInset = framed ? framedTextInset : 0;
  // A side view's width replaces the inset. A framed field 200 wide with a 30-wide left view
  // leaves 200 - 30 - 12 = 158 for text.
  double left = leftView ? leftView->frame().size.width : frameInset;
  double right = rightView ? rightView->frame().size.width : frameInset;
  // The left view stands at the leading side: the right one in a right-to-left field.
  if (effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft &&
      (leftView || rightView))
    std::swap(left, right);
  const Rect b = bounds();
  return Rect(b.origin.x + left, b.origin.y, std::max(0.0, b.size.width - left - right),
              b.size.height);
}

void TextField::draw(graphics::GraphicsContext& ctx, const Rect&) {
  const Rect inner = textRect();
  AttributedString s;
  if (!text_.empty()) {
    std::string shown = isSecureTextEntry ? std::string() : text_;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, giving one mark per code point, so a
    // two-byte letter shows one.
    if (isSecureTextEntry)
      for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80)
          shown += "\xE2\x80\xA2";
    s = AttributedString(shown, {font_, textColor});
  } else if (attributedPlaceholder) {
    s = *attributedPlaceholder;
  } else if (!placeholder_.empty()) {
    s = AttributedString(placeholder_, {font_, Color::white(0.7)});
  } else {
    return;
  }
  s.setParagraphStyle(
      {resolvedTextAlignment(textAlignment, *this), LineBreakMode::byTruncatingTail});
  // Centres one line of the field's own font, even for an attributed placeholder: a 20-high line
  // in a 44-high field starts 12 down.
  double h = font_.lineHeight();
  ctx.drawText(s, Rect(inner.origin.x, inner.midY() - h / 2, inner.size.width, h));
}

}  // namespace platform::ui
