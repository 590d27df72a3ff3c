/*
 * Shows a row of equally wide buttons, one for each user, and keeps the list of chosen user
 * numbers. Setters store a value and rebuild the whole row in setupButtons(), which reads the
 * titles, font and registered users as they stand at that moment. A tap goes to buttonTapped(),
 * which changes the choice, restyles the existing buttons and sends one event from the control
 * itself. User numbers start at 1, so the button at index 0 is user 1.
 */
#include "devices/pairing/CustomUserSelection.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"

namespace vantaline {
namespace userselection {

using platform::graphics::Color;

Color lightGrey() {
  return Color::white(2.0 / 3.0);
}

}  // namespace userselection

namespace us = userselection;
using platform::ui::Button;
using platform::ui::ControlState;

// Builds no buttons: setupButtons() calls shared_from_this(), which needs a shared_ptr that
// already owns the control. The setters have the same need.
CustomUserSelection::CustomUserSelection()
    : font(platform::graphics::FontRegistry::shared().systemFont(17)),
      buttonBorderColor_(us::lightGrey()),
      textColor_(Color::white(0.5)),
      textSelectedColor_(Color::whiteColor()) {}

void CustomUserSelection::setNumberOfUsers(int count) {
  // A negative count is taken as 0, which leaves an empty row.
  numberOfUsers_ = std::max(0, count);
  setupButtons();
}
void CustomUserSelection::setBorderRadius(double radius) {
  borderRadius_ = radius;
  setupButtons();
}
void CustomUserSelection::setButtonBorderWidth(double width) {
  buttonBorderWidth_ = width;
  setupButtons();
}
void CustomUserSelection::setButtonBorderColor(Color color) {
  buttonBorderColor_ = color;
  setupButtons();
}
void CustomUserSelection::setSpacing(double spacing) {
  spacing_ = spacing;
  setupButtons();
}
void CustomUserSelection::setTextColor(Color color) {
  textColor_ = color;
  setupButtons();
}
void CustomUserSelection::setTextSelectedColor(Color color) {
  textSelectedColor_ = color;
  setupButtons();
}
void CustomUserSelection::setImage(std::optional<std::string> name) {
  image_ = std::move(name);
  setupButtons();
}
void CustomUserSelection::setColor(std::optional<Color> color) {
  color_ = color;
  setupButtons();
}

bool CustomUserSelection::isRegistered(int userNumber) const {
  return std::find(registeredUsers.begin(), registeredUsers.end(), userNumber) !=
         registeredUsers.end();
}

// Discards the old buttons and stack view and makes new ones, so a button pointer kept from before
// a rebuild is no longer part of the row.
void CustomUserSelection::setupButtons() {
  buttons.clear();
  // Loops over a copy, since removing a child changes the list of subviews.
  for (const auto& child : std::vector<std::shared_ptr<platform::ui::View>>(subviews()))
    child->removeFromSuperview();
  stackView.reset();
  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  std::weak_ptr<CustomUserSelection> weak =
      std::static_pointer_cast<CustomUserSelection>(shared_from_this());
  for (int index = 0; index < numberOfUsers_; ++index) {
    const int userNumber = index + 1;
    auto button = std::make_shared<Button>();
    // Users beyond the end of buttonTitles show their number: with two titles and three users, the
    // third button reads "3".
    const bool titled = buttonTitles && static_cast<size_t>(index) < buttonTitles->size();
    button->setTitle(titled ? (*buttonTitles)[index] : std::to_string(userNumber));
    button->setTitleColor(textColor_);
    button->titleLabel()->setFont(font);
    button->setBackgroundColor(color_);
    double height = 0;
    // A name that finds no picture is treated like no picture, and the button keeps its plain
    // title layout.
    const auto shown = image_ ? platform::ui::imageNamed(*image_) : std::nullopt;
    if (shown) {
      button->setImage(*shown);
      // The picture stands centred above the number: each part moves across by half the other's
      // width and up or down by half the other's height, whatever wide the buttons come out.
      const platform::ui::Size title = button->titleLabel()->intrinsicContentSize();
      const double tw = std::max(0.0, title.width), th = std::max(0.0, title.height);
      const double iw = shown->size().width, ih = shown->size().height;
      // Take a title of 10 by 20 and a picture of 24 by 24, left to right. The picture gets -20 at
      // the top and -10 at the right, moving it 10 up and 5 right; the title gets -24 at the left
      // and bottom, moving it 12 left and 12 down. Right to left mirrors the sides.
      button->imageEdgeInsets = rightToLeft ? platform::ui::EdgeInsets{-th, -tw, 0, 0}
                                            : platform::ui::EdgeInsets{-th, 0, 0, -tw};
      button->titleEdgeInsets = rightToLeft ? platform::ui::EdgeInsets{0, 0, -ih, -iw}
                                            : platform::ui::EdgeInsets{0, -iw, -ih, 0};
      button->contentEdgeInsets = platform::ui::EdgeInsets{0, 0, 10, 0};
      height = ih;
    }
    // The height is one text line plus the picture's height if there is one, and it goes to the
    // control's own frame, not to the button's.
    height += font.lineHeight();
    auto bounds = frame();
    bounds.size = {width, height};
    setFrame(bounds);
    // The button keeps this closure, so holding the button or the control strongly in it would
    // make a cycle.
    std::weak_ptr<Button> weakButton = button;
    button->addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [weak, weakButton](platform::ui::Control&) {
          auto self = weak.lock();
          auto tapped = weakButton.lock();
          if (self && tapped)
            self->buttonTapped(*tapped);
        },
        "buttonTappedWithButton:");
    setBorderWidth(*button, buttonBorderWidth_);
    setCornerRadius(*button, borderRadius_);
    setBorderColor(*button, buttonBorderColor_);
    // Comes after the general styling because it replaces the fill, border colour and title colour
    // set above.
    if (isRegistered(userNumber))
      updateViewForUnavailableSpot(*button);
    buttons.push_back(button);
  }
  stackView = std::make_shared<platform::ui::StackView>();
  for (const auto& button : buttons)
    stackView->addArrangedSubview(button);
  stackView->axis = platform::ui::LayoutConstraintAxis::horizontal;
  stackView->alignment = platform::ui::StackViewAlignment::fill;
  stackView->distribution = platform::ui::StackViewDistribution::fillEqually;
  stackView->spacing = spacing_;
  // Must be off for the four edge constraints below to decide the stack's frame without
  // conflicting with automatic ones.
  stackView->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(stackView);
  using platform::ui::LayoutAttribute;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> pins;
  auto self = shared_from_this();
  for (LayoutAttribute edge : {LayoutAttribute::top, LayoutAttribute::bottom, LayoutAttribute::left,
                               LayoutAttribute::right})
    pins.push_back(platform::ui::LayoutConstraint::create(
        stackView, edge, platform::ui::LayoutRelation::equal,
        std::static_pointer_cast<platform::ui::View>(self), edge));
  platform::ui::LayoutConstraint::activate(pins);
}

// A button that is not in the current row changes no choice, but the row is still restyled and the
// event sent.
void CustomUserSelection::buttonTapped(const Button& button) {
  auto found = std::find_if(buttons.begin(), buttons.end(),
                            [&](const auto& entry) { return entry.get() == &button; });
  if (found != buttons.end()) {
    const int userNumber = static_cast<int>(found - buttons.begin()) + 1;
    if (allowMultiUserSelection) {
      // A second tap takes the user out again, and new ones go to the end: from {1, 3}, tapping 1
      // gives {3} and then tapping 2 gives {3, 2}.
      auto end = std::remove(selectedUsers.begin(), selectedUsers.end(), userNumber);
      if (end != selectedUsers.end())
        selectedUsers.erase(end, selectedUsers.end());
      else
        selectedUsers.push_back(userNumber);
    } else {
      // In single choice a tap on the chosen user keeps it chosen, so a tap cannot empty the list.
      selectedUsers.clear();
      selectedUsers.push_back(userNumber);
    }
  }
  resetButtonStyles();
  for (size_t index = 0; index < buttons.size(); ++index) {
    Button& each = *buttons[index];
    each.setTitleColor(textColor_);
    const int userNumber = static_cast<int>(index) + 1;
    // Selection is tested before registration, so a registered user who is chosen gets the
    // selected look and returns to the unavailable one when no longer chosen.
    if (std::find(selectedUsers.begin(), selectedUsers.end(), userNumber) != selectedUsers.end())
      applySelectedStyle(each);
    else if (isRegistered(userNumber))
      updateViewForUnavailableSpot(each);
    else
      applyUnselectedStyle(each);
  }
  // One report per tap, whatever the choice became.
  sendActions(platform::ui::ControlEvent::touchUpInside);
}

CustomUserSelection::Color CustomUserSelection::unavailableColor() {
  return us::lightGrey();
}

// Changes the look only: the button stays enabled and a tap on it is handled like a tap on another
// button.
void CustomUserSelection::updateViewForUnavailableSpot(Button& button) {
  button.setBackgroundColor(unavailableColor());
  setBorderColor(button, Color::clear());
  if (auto white = platform::ui::imageNamed("UserWhite"))
    button.setImage(*white);
  button.setTitleColor(colorFromHexString("#ffffff", 1));
}

void CustomUserSelection::applySelectedStyle(Button& button) {
  button.setBackgroundColor(colorFromHexString("#0168B5", 1));
  setBorderColor(button, Color::clear());
  if (auto white = platform::ui::imageNamed("UserWhite"))
    button.setImage(*white);
  button.setTitleColor(textSelectedColor_);
  button.setTitleColor(colorFromHexString("#ffffff", 1));
}

// Puts back the configured fill, border colour and text colour that the other two styles replace.
void CustomUserSelection::applyUnselectedStyle(Button& button) {
  button.setBackgroundColor(color_);
  setBorderColor(button, buttonBorderColor_);
  if (image_)
    if (auto shown = platform::ui::imageNamed(*image_))
      button.setImage(*shown);
  button.setTitleColor(textColor_);
}

// Goes by registration alone and leaves selectedUsers as it is; buttonTapped() then lays the
// selected look over this base.
void CustomUserSelection::resetButtonStyles() {
  for (size_t index = 0; index < buttons.size(); ++index) {
    if (isRegistered(static_cast<int>(index) + 1))
      updateViewForUnavailableSpot(*buttons[index]);
    else
      applyUnselectedStyle(*buttons[index]);
  }
}

}  // namespace vantaline
