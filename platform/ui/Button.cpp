/*
 * Keeps titles, colours and images in maps keyed by control state and shows the ones for the
 * current state in a label and an image view. A setter that changes what these two show stores its
 * value and runs refresh(), which pushes text, colour, image and dimming and asks for layout;
 * layoutSubviews() then places both parts, on a tab bar's slot or within the content area.
 * Background images take no part in that: draw() looks them up when it paints. Sizing and layout
 * both measure the title through titleSize().
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/TabBarController.h"

namespace platform::ui {

Button::Button() : Button(Rect()) {}

Button::Button(Rect frame)
    : Control(frame),
      titleLabel_(std::make_shared<Label>()),
      imageView_(std::make_shared<ImageView>()) {
  titleLabel_->setFont(graphics::FontRegistry::shared().systemFont(15));
  titleLabel_->setTextAlignment(TextAlignment::center);
  imageView_->setContentMode(ContentMode::center);
}

Button::Button(ButtonType type) : Button(Rect()) {
  type_ = type;
  refresh();
}

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& m, unsigned state) const {
  // The exact combination is tried first, then a combination with the selected bit takes the
  // selected entry, then normal. A button both selected and disabled, with one entry for each
  // state alone, therefore gets the selected one.
  auto it = m.find(state);
  if (it != m.end())
    return it->second;
  // Selected and highlighted together fall back to selected, then to normal.
  if (state & static_cast<unsigned>(ControlState::selected)) {
    it = m.find(static_cast<unsigned>(ControlState::selected));
    if (it != m.end())
      return it->second;
  }
  it = m.find(0);
  if (it != m.end())
    return it->second;
  return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  // Without a value the entry is removed and the state falls back again; an empty string is kept
  // as an entry and hides the normal title for that state.
  if (title)
    titles_[static_cast<unsigned>(state)] = *title;
  else
    titles_.erase(static_cast<unsigned>(state));
  refresh();
}

std::optional<std::string> Button::titleForState(ControlState state) const {
  return lookup(titles_, static_cast<unsigned>(state));
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
  if (title)
    attributedTitles_[static_cast<unsigned>(state)] = *title;
  else
    attributedTitles_.erase(static_cast<unsigned>(state));
  refresh();
}

std::optional<AttributedString> Button::attributedTitleForState(ControlState state) const {
  return lookup(attributedTitles_, static_cast<unsigned>(state));
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  if (color)
    titleColors_[static_cast<unsigned>(state)] = *color;
  else
    titleColors_.erase(static_cast<unsigned>(state));
  refresh();
}

Color Button::titleColorForState(ControlState state) const {
  // A colour set for normal is found for disabled too, so the 0.35 fade below is reached only when
  // neither state has a colour.
  if (auto c = lookup(titleColors_, static_cast<unsigned>(state)))
    return *c;
  if (type_ == ButtonType::custom)
    return Color::whiteColor();
  Color tint = tintColor();
  return state == ControlState::disabled ? tint.withAlpha(0.35) : tint;
}

void Button::setImage(std::optional<Image> image, ControlState state) {
  if (image)
    images_[static_cast<unsigned>(state)] = *image;
  else
    images_.erase(static_cast<unsigned>(state));
  refresh();
}

std::optional<Image> Button::imageForState(ControlState state) const {
  return lookup(images_, static_cast<unsigned>(state));
}

std::optional<Image> Button::imageSetForState(ControlState state) const {
  auto it = images_.find(static_cast<unsigned>(state));
  return it == images_.end() ? std::nullopt : std::optional<Image>(it->second);
}

void Button::setBackgroundImage(std::optional<Image> image, ControlState state) {
  if (image)
    backgrounds_[static_cast<unsigned>(state)] = *image;
  else
    backgrounds_.erase(static_cast<unsigned>(state));
}

std::optional<Image> Button::backgroundImageForState(ControlState state) const {
  return lookup(backgrounds_, static_cast<unsigned>(state));
}

std::string Button::currentTitle() const {
  // An attributed title wins even through fallback: one set for normal hides a plain title set for
  // selected.
  if (auto a = lookup(attributedTitles_, state()))
    return a->string();
  return lookup(titles_, state()).value_or("");
}

std::optional<Image> Button::currentImage() const {
  return lookup(images_, state());
}

const std::shared_ptr<Label>& Button::titleLabel() {
  // Attached on first use, and again if it was taken out; refresh() comes through here, so a
  // removed label returns with the next state change.
  if (!titleLabel_->superview())
    addSubview(titleLabel_);
  return titleLabel_;
}

const std::shared_ptr<ImageView>& Button::imageView() {
  if (!imageView_->superview())
    insertSubview(imageView_, 0);
  return imageView_;
}

void Button::setEnabled(bool on) {
  // The base class must take the new value first: refresh() reads state() and would otherwise show
  // the old one.
  Control::setEnabled(on);
  refresh();
}

void Button::setSelected(bool on) {
  Control::setSelected(on);
  refresh();
}

void Button::setHighlighted(bool on) {
  Control::setHighlighted(on);
  refresh();
}

void Button::refresh() {
  auto& label = titleLabel();
  auto& image = imageView();
  unsigned s = state();
  if (auto a = lookup(attributedTitles_, s))
    label->setAttributedText(*a);
  else
    label->setText(lookup(titles_, s).value_or(""));
  label->setTextColor(titleColorForState(static_cast<ControlState>(
      s & static_cast<unsigned>(ControlState::disabled) ? 2u : (s & 4u ? 4u : 0u))));
  image->setImage(lookup(images_, s));
  // Alpha is written on each refresh, so it returns to 1 once the button is neither highlighted
  // nor disabled; without an image nothing is dimmed.
  bool dimmed = (isHighlighted() && adjustsImageWhenHighlighted) ||
                (!isEnabled() && adjustsImageWhenDisabled);
  image->setAlpha(dimmed && image->image() ? 0.5 : 1);
  setNeedsLayout();
  if (auto sv = superview())
    sv->setNeedsLayout();
}

Size Button::titleSize(double available) const {
  if (titleLabel_->text().empty())
    return {0, 0};
  // A title of several lines wraps at the width the button leaves it, once that is known.
  if (titleLabel_->numberOfLines() != 1 && available > 0)
    return titleLabel_->sizeThatFits({available, 0});
  return titleLabel_->intrinsicContentSize();
}

Size Button::intrinsicContentSize() const {
  Size i = imageView_->intrinsicContentSize();
  double iw = i.width > 0 ? i.width : 0, ih = i.height > 0 ? i.height : 0;
  // With a frame 200 wide, side insets of 10 and an image 24 wide, the title has 156. A result of
  // zero (no width yet) or less makes titleSize() measure without wrapping.
  const double available = frame().size.width > 0 ? frame().size.width - contentEdgeInsets.left -
                                                        contentEdgeInsets.right - iw
                                                  : 0;
  Size t = titleSize(available);
  double w = t.width + iw + contentEdgeInsets.left + contentEdgeInsets.right;
  // Without content insets a title keeps the platform's margin of 6 points above and below it.
  const bool bareTitle =
      t.height > 0 && contentEdgeInsets.top == 0 && contentEdgeInsets.bottom == 0;
  // A title 18 high beside an image 24 high gives max(18 + 12, 24) = 30 without insets; with top
  // and bottom insets of 5 the margin goes and it is max(18, 24) + 10 = 34.
  double h = std::max(t.height + (bareTitle ? 12 : 0), ih) + contentEdgeInsets.top +
             contentEdgeInsets.bottom;
  return {std::ceil(w), std::ceil(std::max(h, titleLabel_->text().empty() && ih == 0 ? 0.0 : h))};
}

void Button::setTabBarItemSlot(const std::shared_ptr<View>& in, Rect slot) {
  // The flag tells a slot given in the button's own coordinates from one whose view has since been
  // destroyed, as the weak pointer is empty in both cases. The second has no slot, and layout goes
  // back to the ordinary placement.
  slotView_ = in;
  slotInOwnBounds_ = !in;
  tabBarItemSlot_ = slot;
  setNeedsLayout();
}

std::optional<Rect> Button::tabBarItemSlot() const {
  if (!tabBarItemSlot_)
    return std::nullopt;
  if (slotInOwnBounds_)
    return tabBarItemSlot_;
  auto in = slotView_.lock();
  if (!in)
    return std::nullopt;
  return in->convertRectTo(*tabBarItemSlot_, this);
}

void Button::layoutSubviews() {
  if (auto slot = tabBarItemSlot()) {
    // Laid over a tab bar's slot: on the bar's item lines.
    Size i = imageView_->intrinsicContentSize();
    imageView_->setFrame(TabBarController::itemPictureFrame(
        *slot, {std::max(0.0, i.width), std::max(0.0, i.height)}));
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setFrame(TabBarController::itemTitleFrame(*slot, titleLabel_->font()));
    View::layoutSubviews();
    return;
  }
  Rect content = insetRect(bounds(), contentEdgeInsets);
  Size i = imageView_->intrinsicContentSize();
  double iw = i.width > 0 ? i.width : 0, ih = i.height > 0 ? i.height : 0;
  Size t = titleSize(std::max(0.0, content.size.width - iw));
  // The image keeps its width and the title gives way: 100 of content with an image of 30 leaves a
  // title of 90 only 70.
  double tw = std::min(t.width, std::max(0.0, content.size.width - iw));
  // Right to left the picture stands after the title, on the reading's leading (right) side.
  const bool rightToLeft =
      effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  ContentHorizontalAlignment alignment = contentHorizontalAlignment;
  if (alignment == ContentHorizontalAlignment::leading)
    alignment = rightToLeft ? ContentHorizontalAlignment::right : ContentHorizontalAlignment::left;
  else if (alignment == ContentHorizontalAlignment::trailing)
    alignment = rightToLeft ? ContentHorizontalAlignment::left : ContentHorizontalAlignment::right;
  // In 200 of content, an image of 20 and a title of 80 start at 50: image at 50 and title at 70,
  // or title at 50 and image at 130 right to left.
  double x = content.midX() - (iw + tw) / 2;
  if (alignment == ContentHorizontalAlignment::left)
    x = content.minX();
  else if (alignment == ContentHorizontalAlignment::right)
    x = content.maxX() - (iw + tw);
  // With the content centred, an edge inset moves its part by half the difference of the two
  // opposite insets and keeps its size.
  auto moved = [](Rect r, const EdgeInsets& in) {
    // Insets of left 10 and right -10 move the part by 10; left 10 alone moves it by 5.
    return Rect(r.origin.x + (in.left - in.right) / 2, r.origin.y + (in.top - in.bottom) / 2,
                r.size.width, r.size.height);
  };
  const double imageX = rightToLeft ? x + tw : x;
  const double titleX = rightToLeft ? x : x + iw;
  imageView_->setFrame(moved(Rect(imageX, content.midY() - ih / 2, iw, ih), imageEdgeInsets));
  // The title label is as high as its text, centred in the content (taller text keeps the
  // content's height), so insets computed from its height move the parts by what a line takes.
  const double th = t.height > 0 ? std::min(t.height, content.size.height) : content.size.height;
  // Read before the new frame is set. The check at the end compares the two heights, so a settled
  // height asks for no further layout and the passes come to an end.
  const double heightBefore = titleLabel_->frame().size.height;
  titleLabel_->setFrame(moved(Rect(titleX, content.midY() - th / 2, tw, th), titleEdgeInsets));
  View::layoutSubviews();
  // A wrapping title that takes another number of lines changes the height the button asks for
  // (and that constraints on the title label's height read): the layout around it runs again.
  if (titleLabel_->numberOfLines() != 1 && titleLabel_->frame().size.height != heightBefore)
    invalidateIntrinsicContentSize();
}

void Button::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  if (auto bg = lookup(backgrounds_, state()))
    ctx.drawImage(*bg, rect);
}

}  // namespace platform::ui
