/*
 * Gives buttons and plain views their colours, titles and pictures, mostly through applyTheme(),
 * which constructors and property setters both call. Scene properties arrive in
 * setInspectableValue(), pass through the setter that stores them and reach the screen in
 * applyTheme(). The picture buttons and the line view write only the values that are present.
 * EnableGreenDisableGreyButton works differently and takes its background from its enabled state.
 * DayGreenNightBlueButton can also be set up in one call to configure(), which installs the tap
 * handler and may fix the width.
 */
#include "ui/ThemedButtons.h"

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/Localization.h"
#include "ui/RegionImageFolder.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::graphics::Color;
using platform::ui::ControlState;
using themedviews::hex;

namespace themedbuttons {
// configure() both registers its tap action under this name and searches for it, so the two uses
// must stay the same.
constexpr const char* kCustomButtonClickedAction = "customButtonClicked:";
}

DayGreenNightBlueButton::DayGreenNightBlueButton()
    : DayGreenNightBlueButton(platform::ui::Rect()) {}

DayGreenNightBlueButton::DayGreenNightBlueButton(platform::ui::Rect frame)
    : ThemeObservingView(frame) {
  applyTheme();
}

void DayGreenNightBlueButton::applyTheme() {
  setTitleColor(Color::whiteColor());
  setBackgroundColor(hex("#009E6A"));
  titleLabel()->adjustsFontSizeToFitWidth = true;
}

// Sets only the corners and the font; the button's colours stay as they are.
void applyMainButtonLook(platform::ui::Button& button) {
  setCornerRadius(button, 4);
  button.titleLabel()->setFont(fontNamed("Lato-Bold", 15));
}

// The order of steps counts: title and font must be in place before the width is measured from
// them. A later call replaces the handler, the title and the background.
void DayGreenNightBlueButton::configure(const std::optional<std::string>& title,
                                        bool showsImage,
                                        const std::optional<platform::graphics::Image>& image,
                                        const Color& backgroundColor,
                                        std::function<void(bool)> onTap) {
  setTitle(title);
  setTitleColor(Color::whiteColor());
  setBackgroundColor(backgroundColor);
  // One action however often the button is configured, so a tap calls the handler once.
  bool targetAdded = false;
  for (auto& name : actionsForEvent(platform::ui::ControlEvent::touchUpInside))
    targetAdded = targetAdded || name == themedbuttons::kCustomButtonClickedAction;
  // The action looks up handleButtonClickCallback at the time of the tap, so the handler stored
  // below takes effect without a second target. It captures a plain pointer to the button, which
  // creates no ownership cycle.
  if (!targetAdded)
    addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [this](platform::ui::Control&) { customButtonClicked(); },
        themedbuttons::kCustomButtonClickedAction);
  handleButtonClickCallback = std::move(onTap);
  titleLabel()->setFont(fontNamed("Lato-Bold", 11));
  // A long title may shrink to half its size, from 11 to 5.5 points. This relies on
  // adjustsFontSizeToFitWidth, which applyTheme() switches on.
  titleLabel()->minimumScaleFactor = 0.5;
  // Without a picture the method ends here: the image argument is ignored, and picture, insets and
  // width constraint are left as they were.
  if (!showsImage)
    return;
  // Adds up the picture's width and the title's. The gap of 10 set in the insets is not counted,
  // so offsetWidth has to cover it along with any margin: a picture 16 wide, a title 60 wide and
  // an offset of 20 give 96.
  double width = 0;
  if (image) {
    setImage(image);
    // The gap lies between picture and title: right to left the picture stands after the title.
    imageEdgeInsets = themedviews::appearanceIsRightToLeft()
                          ? platform::ui::EdgeInsets{0, 10, 0, 0}
                          : platform::ui::EdgeInsets{0, 0, 0, 10};
    width += image->size().width;
  }
  std::string text = currentTitle();
  if (!text.empty())
    width += themedviews::textWidth(text, titleLabel()->font());
  // The width constraint of an earlier call gives way to this one.
  if (widthConstraint_)
    widthConstraint_->setActive(false);
  // shared_from_this() needs a button already owned by a shared_ptr, so configure() with
  // showsImage set cannot run from a constructor or on a button held by value.
  widthConstraint_ = platform::ui::LayoutConstraint::constant(
      std::static_pointer_cast<platform::ui::View>(shared_from_this()),
      platform::ui::LayoutAttribute::width, width + offsetWidth);
  widthConstraint_->setActive(true);
}

// The handler receives true on every tap. A button configured with an empty handler ignores the
// tap.
void DayGreenNightBlueButton::customButtonClicked() {
  if (handleButtonClickCallback)
    handleButtonClickCallback(true);
}

template <TextColorButtonStyle Style>
TextColorThemeButton<Style>::TextColorThemeButton(platform::ui::Rect frame)
    : ThemeObservingView(frame) {
  // A text link is often laid out as high as its line (32-40 pt); it takes touches 44 pt high.
  minimumTouchSize = {44, 44};
  applyTheme();
}

template <TextColorButtonStyle Style>
void TextColorThemeButton<Style>::applyTheme() {
  switch (Style) {
    case TextColorButtonStyle::whiteNightBlue:
      setBackgroundColor(hex("#ffffff"));
      setTitleColor(hex("#0168B5"));
      break;
    // Only the title colour is written, so this style keeps whatever background the button has.
    case TextColorButtonStyle::blackNightWhite:
      setTitleColor(hex("0A1F44"));
      break;
    case TextColorButtonStyle::blueNightGrey: {
      // The tag is read on each run, and the constructor's run comes before a caller can set one.
      // A tag of 101 given later therefore turns title and border red only when applyTheme() runs
      // again.
      Color color = hex(tag() == 101 ? "#CF1B1B" : "#0168B5");
      setTitleColor(color);
      setBorderColor(*this, color);
      break;
    }
    case TextColorButtonStyle::blueNightWhite:
      setTitleColor(hex("#0168B5"));
      setBackgroundColor(Color::whiteColor());
      break;
  }
}

// The template's members are defined in this source file, so each style has to be instantiated
// here for other files to link against it.
template class TextColorThemeButton<TextColorButtonStyle::whiteNightBlue>;
template class TextColorThemeButton<TextColorButtonStyle::blackNightWhite>;
template class TextColorThemeButton<TextColorButtonStyle::blueNightGrey>;
template class TextColorThemeButton<TextColorButtonStyle::blueNightWhite>;

EnableGreenDisableGreyButton::EnableGreenDisableGreyButton()
    : EnableGreenDisableGreyButton(platform::ui::Rect()) {}

EnableGreenDisableGreyButton::EnableGreenDisableGreyButton(platform::ui::Rect frame)
    : Button(frame) {
  setTitleColor(hex("#ffffff"));
  titleLabel()->adjustsFontSizeToFitWidth = true;
  // Both colours are ordinary members that setEnabled() reads at each change, so a screen can
  // replace them; a new value shows at the next repaint.
  defaultBackgroundColor = hex("#009E6A");
  setBackgroundColor(defaultBackgroundColor);
  disabledBackgroundColor = hex("#A9B0BD");
}

void EnableGreenDisableGreyButton::setEnabled(bool on) {
  // The base class changes the state first, and the colour then follows isEnabled() rather than
  // the argument. With no disabled colour set, a disabled button keeps its current background.
  Button::setEnabled(on);
  if (isEnabled())
    setBackgroundColor(defaultBackgroundColor);
  else if (disabledBackgroundColor)
    setBackgroundColor(disabledBackgroundColor);
}

// The constructor painted the colour known at that time; painting again picks up a
// defaultBackgroundColor assigned since then.
void EnableGreenDisableGreyButton::awakeFromNib() {
  setBackgroundColor(defaultBackgroundColor);
}

CustomImageThemeButton::CustomImageThemeButton() : CustomImageThemeButton(platform::ui::Rect()) {}

CustomImageThemeButton::CustomImageThemeButton(platform::ui::Rect frame)
    : ThemeObservingView(frame) {
  applyTheme();
}

void CustomImageThemeButton::setDayImage(std::optional<std::string> name) {
  dayImage_ = std::move(name);
  applyTheme();
}

void CustomImageThemeButton::setDayImageSelected(std::optional<std::string> name) {
  dayImageSelected_ = std::move(name);
  applyTheme();
}

void CustomImageThemeButton::setNightImage(std::optional<std::string> name) {
  nightImage_ = std::move(name);
  applyTheme();
}

void CustomImageThemeButton::setNightImageSelected(std::optional<std::string> name) {
  nightImageSelected_ = std::move(name);
  applyTheme();
}

// An absent name is skipped, not cleared: setting dayImage back to nullopt leaves the picture
// already shown in place.
void CustomImageThemeButton::applyTheme() {
  if (dayImage_)
    setImage(themedviews::regionOrAppImage(*dayImage_, RegionImageFolder::dashboardSleep));
  if (dayImageSelected_)
    setImage(themedviews::regionOrAppImage(*dayImageSelected_, RegionImageFolder::dashboardSleep),
             ControlState::selected);
}

// Going through the setters redraws the button after each property, so a scene may supply them in
// any order. Keys not listed belong to the plain button, whose answer is returned.
bool CustomImageThemeButton::setInspectableValue(const std::string& key,
                                                 const platform::Value& value) {
  if (key == "dayImage")
    setDayImage(themedviews::textValue(value));
  else if (key == "dayImageSelected")
    setDayImageSelected(themedviews::textValue(value));
  else if (key == "nightImage")
    setNightImage(themedviews::textValue(value));
  else if (key == "nightImageSelected")
    setNightImageSelected(themedviews::textValue(value));
  else
    return Button::setInspectableValue(key, value);
  return true;
}

CustomImageTextColorThemeButton::CustomImageTextColorThemeButton()
    : CustomImageTextColorThemeButton(platform::ui::Rect()) {}

CustomImageTextColorThemeButton::CustomImageTextColorThemeButton(platform::ui::Rect frame)
    : ThemeObservingView(frame) {
  // A virtual call made here could not reach a subclass's override, as the subclass part does not
  // exist yet; the qualified name makes that plain.
  CustomImageTextColorThemeButton::applyTheme();
}

void CustomImageTextColorThemeButton::setDayColor(std::optional<Color> color) {
  dayColor_ = color;
  applyTheme();
}

void CustomImageTextColorThemeButton::setNightColor(std::optional<Color> color) {
  nightColor_ = color;
  applyTheme();
}

void CustomImageTextColorThemeButton::setDayImage(std::optional<std::string> name) {
  dayImage_ = std::move(name);
  applyTheme();
}

void CustomImageTextColorThemeButton::setNightImage(std::optional<std::string> name) {
  nightImage_ = std::move(name);
  applyTheme();
}

void CustomImageTextColorThemeButton::applyTheme() {
  // The label's current text serves as the key, so a scene can carry the key as the title. On
  // later runs, the text already shown is looked up.
  setTitle(localized(titleLabel()->text()));
  if (dayImage_)
    setImage(themedviews::regionOrAppImage(*dayImage_, RegionImageFolder::history));
  if (dayColor_)
    setTitleColor(dayColor_);
  // Insets laid out for a picture on the left would shift picture and title the wrong way when
  // mirrored, so they are dropped. Left to right, the button's own insets stay.
  if (themedviews::appearanceIsRightToLeft()) {
    titleEdgeInsets = {};
    imageEdgeInsets = {};
  }
}

bool CustomImageTextColorThemeButton::setInspectableValue(const std::string& key,
                                                          const platform::Value& value) {
  if (key == "dayColor")
    setDayColor(themedviews::colorValue(value));
  else if (key == "nightColor")
    setNightColor(themedviews::colorValue(value));
  else if (key == "dayImage")
    setDayImage(themedviews::textValue(value));
  else if (key == "nightImage")
    setNightImage(themedviews::textValue(value));
  else
    return Button::setInspectableValue(key, value);
  return true;
}

DashboardUnderlinedButton::DashboardUnderlinedButton()
    : DashboardUnderlinedButton(platform::ui::Rect()) {}

DashboardUnderlinedButton::DashboardUnderlinedButton(platform::ui::Rect frame)
    : CustomImageTextColorThemeButton(frame) {
  // The base constructor ran only its own applyTheme(), so the underlined link look has to be
  // added here.
  DashboardUnderlinedButton::applyTheme();
}

void DashboardUnderlinedButton::applyTheme() {
  // The base goes first because it puts the localised title on the label and may apply dayColor_;
  // the link colour set afterwards replaces that colour.
  CustomImageTextColorThemeButton::applyTheme();
  // The link colour is the button's title colour too, so a title a screen gives it later (plain,
  // or underlined in the screen's own font) is drawn in it as well.
  const Color linkColor = hex("#0168B5");
  setTitleColor(linkColor);
  const std::string title = localized(titleLabel()->text());
  // Without a text yet there is nothing to underline; an empty link would hide a plain title set
  // later.
  if (title.empty()) {
    // Removing the attributed title also takes away a link left from an earlier run, when the
    // label still had text.
    setAttributedTitle(std::nullopt);
    return;
  }
  platform::graphics::TextAttributes link(fontNamed("Lato-Bold", 13), linkColor);
  link.withUnderline();
  setAttributedTitle(platform::graphics::AttributedString(title, link));
}

void DayBlueNightGreyBackgroundView::setViewBackGroundColor(Color color) {
  background_ = color;
  applyTheme();
}

void DayBlueNightGreyBackgroundView::applyTheme() {
  setBackgroundColor(hex("#00589A"));
}

bool DayBlueNightGreyBackgroundView::setInspectableValue(const std::string& key,
                                                         const platform::Value& value) {
  if (key != "viewBackGroundColor")
    return View::setInspectableValue(key, value);
  // A value that yields no colour changes nothing, yet the key still counts as handled and is not
  // passed to the base view.
  if (auto color = themedviews::colorValue(value))
    setViewBackGroundColor(*color);
  return true;
}

void CustomLineView::setDayColor(std::optional<Color> color) {
  dayColor_ = color;
  applyTheme();
}

void CustomLineView::setNightColor(std::optional<Color> color) {
  nightColor_ = color;
  applyTheme();
}

// Until a day colour is given, the line keeps the background it already has.
void CustomLineView::applyTheme() {
  if (dayColor_)
    setBackgroundColor(dayColor_);
}

// A value that yields no colour reaches the setter as an absent one: the stored colour is cleared,
// while the background already painted remains.
bool CustomLineView::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "dayColor")
    setDayColor(themedviews::colorValue(value));
  else if (key == "nightColor")
    setNightColor(themedviews::colorValue(value));
  else
    return View::setInspectableValue(key, value);
  return true;
}

}  // namespace vantaline
