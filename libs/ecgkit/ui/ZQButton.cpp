#include "ui/ZQButton.h"

#include "platform/graphics/FontRegistry.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"
#include "ui/ZQImage.h"

namespace ritmova {

using platform::graphics::AffineTransform;
using platform::graphics::FontRegistry;
using platform::graphics::LineBreakMode;
using platform::graphics::SystemFontWeight;
using platform::ui::ControlEvent;
using platform::ui::EdgeInsets;

namespace {

constexpr ControlState kNormal = ControlState::normal;
constexpr ControlState kHighlighted = ControlState::highlighted;
constexpr ControlState kDisabled = ControlState::disabled;

std::shared_ptr<SizeableButton> makeButton(ButtonAction action = nullptr) {
  auto b = SizeableButton::buttonWithType(0);
  b->titleLabel()->setLineBreakMode(LineBreakMode::byTruncatingTail);
  if (action)
    b->addTarget(ControlEvent::touchUpInside, std::move(action), "action");
  return b;
}

void setFont(SizeableButton& b, const std::optional<platform::graphics::Font>& font) {
  if (font)
    b.titleLabel()->setFont(*font);
}

void backgrounds(SizeableButton& b,
                 const Color& normal,
                 const Color& highlighted,
                 const Color& disabled) {
  ZQAppearance::zq_setBackgroundColor(b, normal, kNormal);
  ZQAppearance::zq_setBackgroundColor(b, highlighted, kHighlighted);
  ZQAppearance::zq_setBackgroundColor(b, disabled, kDisabled);
}

void tints(SizeableButton& b,
           const std::optional<Color>& normal,
           const std::optional<Color>& highlighted,
           const std::optional<Color>& disabled) {
  b.setTintColor(normal, kNormal);
  b.setTintColor(highlighted, kHighlighted);
  b.setTintColor(disabled, kDisabled);
}

void imageAndTitle(SizeableButton& b,
                   const std::optional<Color>& normal,
                   const std::optional<Color>& highlighted,
                   const std::optional<Color>& disabled) {
  b.setImageAndTitleColor(normal, kNormal);
  b.setImageAndTitleColor(highlighted, kHighlighted);
  b.setImageAndTitleColor(disabled, kDisabled);
}

// A primary shape: background per state, white image, clipped corners, 200 x 40 at least.
std::shared_ptr<SizeableButton> primary(const std::optional<platform::graphics::Font>& font,
                                        const Color& normal,
                                        const Color& highlighted,
                                        const Color& disabled,
                                        double cornerRadius,
                                        const std::optional<Image>& image,
                                        double imageGap,
                                        ButtonAction action) {
  auto b = makeButton(std::move(action));
  setFont(*b, font);
  backgrounds(*b, normal, highlighted, disabled);
  b->setImageColor(Color::whiteColor(), kNormal);
  b->setImageColor(Color::whiteColor(), kHighlighted);
  b->layer()->cornerRadius = cornerRadius;
  b->setClipsToBounds(true);
  if (image)
    b->setImage(image, kNormal);
  b->imageEdgeInsets = image ? EdgeInsets{0, 0, 0, imageGap} : EdgeInsets{};
  b->titleEdgeInsets = {6, 24, 6, 24};
  b->minimumSize = {200, 40};
  return b;
}

// A secondary outline: corner radius, 2-point border, clipped, 96 x 32 at least.
std::shared_ptr<SizeableButton> secondary(const std::optional<platform::graphics::Font>& font,
                                          double cornerRadius) {
  auto b = makeButton();
  setFont(*b, font);
  b->layer()->cornerRadius = cornerRadius;
  b->layer()->borderWidth = 2;
  b->setClipsToBounds(true);
  b->adjustsImageWhenHighlighted = false;
  b->minimumSize = {96, 32};
  return b;
}

Color darker(const Color& c) {
  return zq_darker(c, 0.2).value_or(c);
}

Color lighter(const Color& c) {
  return zq_lighter(c, 0.2).value_or(c);
}

}  // namespace

std::shared_ptr<SizeableButton> ZQButton::primaryButtonWithImage(std::optional<Image> image,
                                                                 ButtonAction action) {
  return primary(ZQFont::h2(), ZQColor::teal(), *Color::fromHex("288776"),
                 *Color::fromHex("C5D4D0"), 4, image, 8, std::move(action));
}

std::shared_ptr<SizeableButton> ZQButton::secondaryButtonBase() {
  return secondary(ZQFont::am(), 2);
}

std::shared_ptr<SizeableButton> ZQButton::secondaryButtonStyle(long style,
                                                               std::optional<Image> image,
                                                               ButtonAction action) {
  auto b = secondaryButtonBase();
  if (action)
    b->addTarget(ControlEvent::touchUpInside, std::move(action), "action");
  Color normal;
  if (style == 1) {
    normal = ZQColor::blue();
    tints(*b, normal, ZQColor::lightBlue(), ZQColor::greyThree());
    Color background = ZQColor::greyOne().withAlpha(0.1);
    backgrounds(*b, background, background, background);
  } else {
    normal = ZQColor::teal();
    tints(*b, normal, *Color::fromHex("288776"), ZQColor::greyOne());
    backgrounds(*b, Color::whiteColor(), Color::whiteColor(), Color::whiteColor());
  }
  b->layer()->borderColor = normal;
  if (image)
    b->setImage(image, kNormal);
  b->titleEdgeInsets = {0, 24, 0, 24};
  return b;
}

std::shared_ptr<SizeableButton> ZQButton::tertiaryButtonWithImage(std::optional<Image> image,
                                                                  ButtonAction action) {
  auto b = makeButton(std::move(action));
  setFont(*b, ZQFont::am());
  imageAndTitle(*b, ZQColor::teal(), *Color::fromHex("288776"), *Color::fromHex("C5D4D0"));
  if (image) {
    b->setImage(image, kNormal);
    b->imageEdgeInsets = {0, 0, 0, 4};
    b->titleEdgeInsets = {6, 24, 6, 24};
  }
  return b;
}

std::shared_ptr<SizeableButton> ZQButton::dropdownButton(ButtonAction action) {
  auto b = makeButton(std::move(action));
  b->setImageColor(ZQColor::teal(), kNormal);
  b->setImageColor(darker(ZQColor::teal()), kHighlighted);
  b->setImage(kvq_imageNamed("Dropdown"), kNormal);
  return b;
}

std::shared_ptr<SizeableButton> ZQButtons::zqPrimaryButton() {
  return zqPrimaryButtonWithImage(std::nullopt);
}

std::shared_ptr<SizeableButton> ZQButtons::zqPrimaryButtonWithImage(std::optional<Image> image) {
  return zqPrimaryButtonWithColor(ZQColors::teal(), std::move(image));
}

std::shared_ptr<SizeableButton> ZQButtons::zqPrimaryButtonWithColor(const Color& color) {
  return zqPrimaryButtonWithColor(color, std::nullopt);
}

std::shared_ptr<SizeableButton> ZQButtons::zqPrimaryButtonWithColor(const Color& color,
                                                                    std::optional<Image> image) {
  return zqPrimaryButtonWithColor(color, std::move(image), 4);
}

std::shared_ptr<SizeableButton> ZQButtons::zqPrimaryButtonWithColor(const Color& color,
                                                                    std::optional<Image> image,
                                                                    double cornerRadius) {
  return primary(ZQFonts::fontWithName("HelveticaNeue-Medium", 16), color, darker(color),
                 ZQColors::greyLightColor(), cornerRadius, image, ZQSpace::s2(), nullptr);
}

std::shared_ptr<SizeableButton> ZQButtons::zqPrimaryButtonSquareCornersWithColor(
    const Color& color) {
  return zqPrimaryButtonWithColor(color, std::nullopt, 0);
}

std::shared_ptr<SizeableButton> ZQButtons::zqSecondaryButtonBase() {
  return secondary(ZQFonts::fontWithName("HelveticaNeue-Medium", 14), 4);
}

std::shared_ptr<SizeableButton> ZQButtons::zqSecondaryButtonLight() {
  return zqSecondaryButtonLightWithImage(std::nullopt);
}

std::shared_ptr<SizeableButton> ZQButtons::zqSecondaryButtonLightWithImage(
    std::optional<Image> image) {
  auto b = zqSecondaryButtonBase();
  tints(*b, ZQColors::teal(), darker(ZQColors::teal()), ZQColors::greyDark());
  b->setBackgroundColor(Color(1, 1, 1, 0.2));
  b->layer()->borderColor = ZQColors::teal();
  if (image)
    b->setImage(image, kNormal);
  b->titleEdgeInsets = {0, 24, 0, 24};
  return b;
}

std::shared_ptr<SizeableButton> ZQButtons::zqSecondaryButtonDark() {
  auto b = secondary(ZQFonts::fontWithName("HelveticaNeue-Medium", 14), 4);
  b->adjustsImageWhenHighlighted = true;
  tints(*b, ZQColor::teal(), ZQColor::teal(), lighter(ZQColor::teal()));
  b->setBackgroundColor(Color(1, 1, 1, 0.2));
  b->setAlpha(0.8);
  b->titleEdgeInsets = {0, 24, 0, 24};
  return b;
}

std::shared_ptr<SizeableButton> ZQButtons::zqTextOnlyButtonWithColor(const Color& color,
                                                                     std::optional<Image> image) {
  auto b = makeButton();
  setFont(*b, ZQFonts::fontWithName("HelveticaNeue-Medium", 14));
  imageAndTitle(*b, color, darker(color), ZQColor::greyTwo());
  if (image) {
    b->setImage(image, kNormal);
    b->imageEdgeInsets = {0, 0, 0, ZQSpace::s0()};
    b->titleEdgeInsets = {6, 4, 6, 24};
  }
  return b;
}

std::shared_ptr<SizeableButton> ZQButtons::zqTextOnlyPulsorBlueButton() {
  return zqTextOnlyPulsorBlueButtonWithImage(std::nullopt);
}

std::shared_ptr<SizeableButton> ZQButtons::zqTextOnlyPulsorBlueButtonWithImage(
    std::optional<Image> image) {
  return zqTextOnlyButtonWithColor(ZQColors::bluePulsorNormal(), std::move(image));
}

std::shared_ptr<SizeableButton> ZQButtons::zqDropdownButton() {
  auto b = makeButton();
  b->setImageColor(ZQColors::bluePulsorNormal(), kNormal);
  b->setImageColor(ZQColors::bluePulsorHighlighted(), kHighlighted);
  b->setImage(kvq_imageNamed("Dropdown"), kNormal);
  return b;
}

std::shared_ptr<SizeableButton> ZQButtons::buttonWithTitle(const std::string& title,
                                                           std::optional<Image> image,
                                                           bool imageOnRight,
                                                           ButtonAction action) {
  auto b = ZQButton::tertiaryButtonWithImage(std::move(image), std::move(action));
  b->titleLabel()->setFont(FontRegistry::shared().systemFont(14, SystemFontWeight::bold));
  b->setTitle(title, kNormal);
  imageAndTitle(*b, Color::black(), Color::white(1.0 / 3), Color::white(2.0 / 3));
  if (imageOnRight) {
    auto mirror = AffineTransform::scale(-1, 1);
    b->titleLabel()->setTransform(mirror);
    b->imageView()->setTransform(mirror);
    b->setTransform(mirror);
  }
  return b;
}

std::shared_ptr<SizeableButton> ZQButtons::buttonWithTitle(const std::string& title,
                                                           ButtonAction action) {
  return buttonWithTitle(title, std::nullopt, false, std::move(action));
}

void ZQAppearance::zq_setBackgroundColor(platform::ui::Button& button,
                                         const Color& color,
                                         ControlState state) {
  button.setBackgroundImage(imageWithColor(color), state);
}

Size ZQAppearance::zqSizeThatFits(const platform::ui::Button& button, Size size) {
  Size s = button.sizeThatFits(size);
  const auto& in = button.titleEdgeInsets;
  return {s.width + in.left + in.right, s.height + in.top + in.bottom};
}

std::shared_ptr<platform::ui::PickerView> ZQPickerView::pickerViewWithDelegate(
    std::weak_ptr<platform::ui::PickerViewDelegate> delegate,
    std::weak_ptr<platform::ui::PickerViewDataSource> dataSource) {
  auto picker = std::make_shared<platform::ui::PickerView>();
  picker->setBackgroundColor(ZQColor::greyOne());
  picker->setDelegate(std::move(delegate));
  picker->setDataSource(std::move(dataSource));
  return picker;
}

}  // namespace ritmova
