/*
 * Two self-sizing buttons that keep their title, colour and image name in fields and rebuild
 * themselves from these in configureButton(). Each setter stores its value and runs that rebuild;
 * the public fields, such as offsetWidth or navigationBarTitleWidth, are plain data, so a change
 * to one shows only after the next configureButton(). The rebuild sets title, font and image first
 * and measures last, because the frame's width comes from the finished content. An image right of
 * the title is had by mirroring the whole button and mirroring its label and image back.
 */
#include "ui/BarButtons.h"

#include "platform/foundation/Value.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/LabelTextHelpers.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::graphics::Color;
using platform::ui::AffineTransform;
using themedviews::hex;

namespace barbuttons {

// Drops the constraints the view itself holds, so that they do not compete with the frame set at
// the end of configureButton(). The loop walks a local list, which removing a constraint from the
// view leaves intact.
void removeHeldConstraints(platform::ui::View& view) {
  auto held = view.constraints();
  for (auto& c : held)
    view.removeConstraint(c.get());
}

// A flip about the vertical axis. Applied to a button and again to its label and image view it
// cancels out for them: their places swap sides, yet the text still reads normally.
AffineTransform horizontalMirror() {
  return AffineTransform::scale(-1, 1);
}

}  // namespace barbuttons

CustomBarButton::CustomBarButton() : CustomBarButton(platform::ui::Rect()) {}

CustomBarButton::CustomBarButton(platform::ui::Rect frame)
    : ThemeObservingView(frame), titleColor_(hex("#2967AF")) {
  configureButton();
}

void CustomBarButton::setTitle(std::string title) {
  title_ = std::move(title);
  configureButton();
}

void CustomBarButton::setTitleColor(Color color) {
  titleColor_ = color;
  configureButton();
}

void CustomBarButton::setImage(std::optional<std::string> name) {
  image_ = std::move(name);
  configureButton();
}

void CustomBarButton::setContentRightToLeft(bool on) {
  contentRightToLeft_ = on;
  configureButton();
}

void CustomBarButton::setContentCenter(bool on) {
  contentCenter_ = on;
  configureButton();
}

// Measures with a throwaway label of the button's height, so only text that fits both width and
// height counts. With "Edit profile" and 5 visible characters the result is "Edit ", a line break
// and "profile"; an empty title comes back as it is.
std::string CustomBarButton::wrappedTitle(const std::string& title, double width) const {
  platform::ui::Rect f = frame();
  platform::ui::Label label(platform::ui::Rect(f.origin.x, f.origin.y, width, height));
  // A plain label keeps its default line-break mode, so the break falls between words.
  label.setText(title);
  size_t n = visibleTextLength(label);
  if (n >= title.size())
    return title;
  return title.substr(0, n) + "\n" + title.substr(n);
}

void CustomBarButton::configureButton() {
  barbuttons::removeHeldConstraints(*this);
  auto label = titleLabel();
  // A navigation colour takes precedence over titleColor_, which is then stored but not shown.
  if (navigationRightBarButtonColor) {
    Button::setTitleColor(navigationRightBarButtonColor);
    // Without the navigation title's width there is nothing to wrap around: the title stays whole.
    if (navigationBarTitleWidth) {
      // Half of what the screen title leaves free, as that title sits in the middle, plus
      // offsetWidth. A screen 390 wide with a title of 150 gives (390 - 150) * 0.5 + 20 = 140.
      double width =
          (platform::ui::Screen::main().bounds().size.width - *navigationBarTitleWidth) * 0.5 +
          offsetWidth;
      Button::setTitle(wrappedTitle(title_, width));
    } else {
      Button::setTitle(title_);
    }
    label->setNumberOfLines(2);
    label->setTextAlignment(platform::ui::TextAlignment::center);
  } else {
    Button::setTitle(title_);
    Button::setTitleColor(titleColor_);
  }
  // The font has to be in place before the title's width is measured below.
  label->setFont(fontNamed("Lato-Bold", contentRightToLeft_ ? 14 : 12));
  double contentWidth = 0;
  std::optional<platform::graphics::Image> picture;
  if (image_)
    picture = platform::ui::imageNamed(*image_);
  if (picture) {
    // Stays 0 when no image is named or the name finds none, so the width then comes from the
    // title and the offset alone.
    contentWidth = picture->size().width;
    if (*image_ == "Share" && themedviews::appearanceIsRightToLeft())
      picture = themedviews::horizontallyFlipped(*picture);
    Button::setImage(picture);
    // As a template the picture takes the button's tint, which is how the colour set in
    // applyTheme() reaches it.
    imageView()->isTemplate = true;
    if (contentRightToLeft_) {
      setTransform(barbuttons::horizontalMirror());
      label->setTransform(barbuttons::horizontalMirror());
      imageView()->setTransform(barbuttons::horizontalMirror());
      layer()->borderWidth = 0;
    } else {
      // Image and title share the one inset d, on the sides that face each other. The sign turns
      // for right to left, and a centred button uses 0.
      double d = contentCenter_ ? 0 : themedviews::appearanceIsRightToLeft() ? -5 : 5;
      imageEdgeInsets = {0, 0, 0, d};
      titleEdgeInsets = {0, d, 0, 0};
    }
  }
  // Measures currentTitle() rather than title_, since the title shown may contain the line break
  // added above.
  contentWidth += themedviews::textWidth(currentTitle(), label->font());
  platform::ui::Rect f = frame();
  // The origin is kept and only the size replaced. An image 16 wide and a title 60 wide give 16 +
  // 60 + 20 = 96 by 28, or 86 wide when centred.
  setFrame(platform::ui::Rect(
      f.origin.x, f.origin.y,
      contentWidth + (contentCenter_ ? offsetWidthForCenteredButton : offsetWidth), height));
}

// Replaces a title colour set earlier by a caller. The colour is stored before configureButton()
// runs, because that is what passes it to the button.
void CustomBarButton::applyTheme() {
  titleColor_ = hex("#2967AF");
  configureButton();
  setTintColor(hex("#2967AF"));
  setBorderColor(*this, hex("#2967AF"));
}

// Returns true for each key handled here, even when a colour value cannot be read and the present
// colour stays. Other keys go on to the base button.
bool CustomBarButton::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "title")
    setTitle(value.stringOr(""));
  else if (key == "titleColor") {
    if (auto color = themedviews::colorValue(value))
      setTitleColor(*color);
  } else if (key == "image")
    setImage(themedviews::textValue(value));
  else if (key == "contentRightToLeft")
    setContentRightToLeft(value.boolValue());
  else if (key == "contentCenter")
    setContentCenter(value.boolValue());
  else
    return Button::setInspectableValue(key, value);
  return true;
}

CustomRightImageBarButton::CustomRightImageBarButton()
    : CustomRightImageBarButton(platform::ui::Rect()) {}

CustomRightImageBarButton::CustomRightImageBarButton(platform::ui::Rect frame)
    : ThemeObservingView(frame), titleColor_(hex("#0A1F44")) {
  configureButton();
}

void CustomRightImageBarButton::setTitle(std::string title) {
  title_ = std::move(title);
  configureButton();
}

void CustomRightImageBarButton::setTitleColor(Color color) {
  titleColor_ = color;
  configureButton();
}

// Shows the named picture until the next applyTheme(), which changes shownImage_ alone; image()
// goes on returning the name given here.
void CustomRightImageBarButton::setImage(std::optional<std::string> name) {
  image_ = std::move(name);
  shownImage_ = image_;
  configureButton();
}

void CustomRightImageBarButton::configureButton() {
  barbuttons::removeHeldConstraints(*this);
  layer()->borderColor = Color::clear();
  Button::setTitle(title_);
  Button::setTitleColor(titleColor_);
  auto label = titleLabel();
  label->setFont(fontNamed("Lato-Bold", 15));
  double contentWidth = 0;
  std::optional<platform::graphics::Image> picture;
  if (shownImage_)
    picture = platform::ui::imageNamed(*shownImage_);
  if (picture) {
    contentWidth = picture->size().width;
    // The link's arrow points the way its reader reads, as the share picture's does: right to
    // left it is mirrored (the button's own mirroring is undone by its image view's).
    if (themedviews::appearanceIsRightToLeft())
      picture = themedviews::horizontallyFlipped(*picture);
    Button::setImage(picture);
    // A gap of 5 between title and picture: right to left the picture stands on the title's
    // other side, so the insets turn round.
    const double d = themedviews::appearanceIsRightToLeft() ? -5 : 5;
    imageEdgeInsets = {0, 0, 0, d};
    titleEdgeInsets = {0, d, 0, 0};
  }
  contentWidth += themedviews::textWidth(currentTitle(), label->font());
  // Mirrored with or without a picture, unlike CustomBarButton, which does so only for
  // contentRightToLeft with a picture found.
  setTransform(barbuttons::horizontalMirror());
  label->setTransform(barbuttons::horizontalMirror());
  imageView()->setTransform(barbuttons::horizontalMirror());
  platform::ui::Rect f = frame();
  setFrame(platform::ui::Rect(f.origin.x, f.origin.y, contentWidth + offsetWidth, height));
}

// Both fields are set before the rebuild, so one configureButton() call shows the dimmed title and
// the new picture together.
void CustomRightImageBarButton::applyTheme() {
  titleColor_ = hex("#0A1F44").withAlpha(0.6);
  // The external-link picture is sized and spaced like one set by name, so that the title keeps
  // its gap to it and the button its width.
  shownImage_ = std::string("ExternalLink");
  configureButton();
}

bool CustomRightImageBarButton::setInspectableValue(const std::string& key,
                                                    const platform::Value& value) {
  if (key == "title")
    setTitle(value.stringOr(""));
  else if (key == "titleColor") {
    if (auto color = themedviews::colorValue(value))
      setTitleColor(*color);
  } else if (key == "image")
    setImage(themedviews::textValue(value));
  else
    return Button::setInspectableValue(key, value);
  return true;
}

}  // namespace vantaline
