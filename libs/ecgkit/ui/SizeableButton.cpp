/*
 * Keeps one border colour and one image tint per control state and pushes the pair that matches
 * the present state to the layer and the image view. The colour setters write a map and then push;
 * the highlight and enable overrides push again once the base class has changed the state. Tints
 * reach template images only, so storing an image colour also switches templating on. Measuring is
 * separate: it reads the title, the image and the insets and changes no colours.
 */
#include "ui/SizeableButton.h"

#include <cmath>

namespace ritmova {

using platform::graphics::ImageRenderingMode;

namespace {
unsigned key(ControlState s) {
  return static_cast<unsigned>(s);
}
}  // namespace

Color SizeableButton::defaultColor() {
  return Color::whiteColor();
}

SizeableButton::SizeableButton() {
  // Drawn as small as its title (a link one line high); it takes touches 44 x 44 pt.
  minimumTouchSize = {44, 44};
  // Each of these states starts with an entry, so the exact lookups succeed for them; 3, for
  // example, has none.
  for (unsigned s : {0u, 1u, 2u, 4u}) {
    borderColorStates[s] = defaultColor();
    imageColorStates[s] = defaultColor();
  }
}

std::shared_ptr<SizeableButton> SizeableButton::buttonWithType(int type) {
  auto b = std::make_shared<SizeableButton>();
  b->supportsImageTemplating_ = false;
  // A custom button's titles are white until a colour is set.
  if (type == 0)
    b->setTitleColor(Color::whiteColor(), ControlState::normal);
  return b;
}

void SizeableButton::setBorderColor(std::optional<Color> color, ControlState state) {
  borderColorStates[key(state)] = color.value_or(defaultColor());
  updateBorderColorForCurrentState();
}

void SizeableButton::setImageColor(std::optional<Color> color, ControlState state) {
  // Must come before the tint is pushed: it turns images already set into templates, and an image
  // in original mode would be skipped. Passing no colour switches templating on too.
  setSupportsImageTemplating(true);
  // A colour of its own for the state replaces the button's built-in image adjustment; passing
  // none brings the adjustment back.
  if (state == ControlState::highlighted)
    adjustsImageWhenHighlighted = !color.has_value();
  else if (state == ControlState::disabled)
    adjustsImageWhenDisabled = !color.has_value();
  imageColorStates[key(state)] = color.value_or(defaultColor());
  updateImageViewTintForCurrentState();
}

void SizeableButton::setImageAndTitleColor(std::optional<Color> color, ControlState state) {
  setImageColor(color, state);
  setTitleColor(color, state);
}

void SizeableButton::setTintColor(std::optional<Color> color, ControlState state) {
  setBorderColor(color, state);
  setImageColor(color, state);
  setTitleColor(color, state);
}

void SizeableButton::updateImageForState(ControlState state, ImageRenderingMode mode) {
  auto image = imageSetForState(state);
  if (!image || image->renderingMode() == mode)
    return;
  // Calls the base setter directly, so changing the mode touches neither the insets nor the tint.
  Button::setImage(image->withRenderingMode(mode), state);
}

void SizeableButton::setSupportsImageTemplating(bool on) {
  if (on == supportsImageTemplating_)
    return;
  supportsImageTemplating_ = on;
  auto mode = on ? ImageRenderingMode::alwaysTemplate : ImageRenderingMode::alwaysOriginal;
  for (auto state : {ControlState::normal, ControlState::highlighted, ControlState::disabled})
    updateImageForState(state, mode);
}

void SizeableButton::setImage(std::optional<Image> image, ControlState state) {
  if (image && supportsImageTemplating_)
    image = image->withRenderingMode(ImageRenderingMode::alwaysTemplate);
  Button::setImage(image, state);
  // Only when all four insets are zero, so a caller's own insets stay. The 8 counts towards the
  // width in sizeThatFits.
  if (imageEdgeInsets == platform::ui::EdgeInsets{})
    imageEdgeInsets.right = image ? 8 : 0;
  updateImageViewTintForCurrentState();
}

void SizeableButton::setHighlighted(bool on) {
  // The base call goes first because both updates look up state().
  Button::setHighlighted(on);
  updateBorderColorForCurrentState();
  updateImageViewTintForCurrentState();
}

void SizeableButton::setEnabled(bool on) {
  Button::setEnabled(on);
  updateBorderColorForCurrentState();
  updateImageViewTintForCurrentState();
}

void SizeableButton::updateBorderColorForCurrentState() {
  auto it = borderColorStates.find(state());
  layer()->borderColor =
      it == borderColorStates.end() ? std::nullopt : std::optional<Color>(it->second);
}

void SizeableButton::updateImageViewTintForCurrentState() {
  auto& view = imageView();
  if (!view->image() || view->image()->renderingMode() != ImageRenderingMode::alwaysTemplate)
    return;
  auto it = imageColorStates.find(state());
  view->setTintColor(it == imageColorStates.end() ? std::nullopt
                                                  : std::optional<Color>(it->second));
}

Size SizeableButton::sizeThatFits(Size size) const {
  auto* self = const_cast<SizeableButton*>(this);
  const auto& title = self->titleLabel();
  const auto& image = self->imageView();
  Size t = title->text().empty() ? Size{0, 0} : title->sizeThatFits(size);
  t = {std::ceil(t.width), std::ceil(t.height)};
  Size i = image->intrinsicContentSize();
  // A negative image size counts as zero, so it cannot make the button narrower.
  i = {std::max(i.width, 0.0), std::max(i.height, 0.0)};
  // With an image 16 wide, a title 30.2 wide (rounded up to 31) and only the right image inset of
  // 8, the width is 16 + 8 + 31 = 55; a minimum width of 60 would raise it to 60.
  double w = i.width + imageEdgeInsets.left + t.width + imageEdgeInsets.right +
             titleEdgeInsets.left + titleEdgeInsets.right;
  double h = i.height + t.height + titleEdgeInsets.top + titleEdgeInsets.bottom;
  return {std::max(w, minimumSize.width), std::max(h, minimumSize.height)};
}

}  // namespace ritmova
