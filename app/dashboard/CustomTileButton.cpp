#include "dashboard/CustomTileButton.h"

#include "platform/ui/GestureRecognizer.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace tilebutton {

using platform::graphics::Color;

// Every tile draws its icon in a square of this side, whatever size its image comes in, so the
// icons of the bar line up at one size.
constexpr double kIconSide = 24;
// The icon's top and the title's sides and bottom keep these distances to the tile's edges.
constexpr double kIconTop = 12;
constexpr double kTitleInset = 6;
constexpr double kTitleBottom = 4;
constexpr double kTitleSize = 13;
constexpr double kSmallestTitleSize = 10;

// Text colour of a tile that is off.
Color offTextColor() {
  return Color::rgba(0.04, 0.12, 0.27, 1);
}

}  // namespace tilebutton

CustomTileButton::CustomTileButton() : CustomTileButton(platform::ui::Rect()) {}

CustomTileButton::CustomTileButton(platform::ui::Rect frame)
    : Control(frame),
      selectedColor_(platform::graphics::Color::white(1.0 / 3.0)),
      deselectedColor_(platform::graphics::Color::whiteColor()) {}

void CustomTileButton::setTitle(std::string title) {
  title_ = std::move(title);
  setupView();
}

void CustomTileButton::setSelectedImage(std::optional<platform::graphics::Image> image) {
  selectedImage_ = std::move(image);
  setupView();
}

void CustomTileButton::setDeselectedImage(std::optional<platform::graphics::Image> image) {
  deselectedImage_ = std::move(image);
  setupView();
}

void CustomTileButton::setIsOn(bool on) {
  isOn_ = on;
  setupView();
}

void CustomTileButton::setIsDisabled(bool disabled) {
  isDisabled_ = disabled;
  setupView();
}

void CustomTileButton::setSelectedColor(platform::graphics::Color color) {
  selectedColor_ = color;
  setupView();
}

void CustomTileButton::setDeselectedColor(platform::graphics::Color color) {
  deselectedColor_ = color;
  setupView();
}

void CustomTileButton::setupView() {
  using platform::graphics::Color;
  for (const auto& subview : std::vector<std::shared_ptr<platform::ui::View>>(subviews()))
    subview->removeFromSuperview();
  imageView_ = std::make_shared<platform::ui::ImageView>();
  imageView_->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  label_ = std::make_shared<platform::ui::Label>();
  label_->setText(title_);
  label_->accessibilityLabel = title_ + localized("def_button");
  label_->setNumberOfLines(2);
  label_->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
  label_->setTextAlignment(platform::ui::TextAlignment::center);
  label_->isAccessibilityElement = true;
  label_->setFont(fontNamed("Lato-Bold", tilebutton::kTitleSize));

  if (isOn_) {
    imageView_->setImage(selectedImage_);
    label_->setTextColor(Color::whiteColor());
    setBackgroundColor(selectedColor_);
    layer()->borderColor = Color::clear();
  } else {
    imageView_->setImage(deselectedImage_);
    label_->setTextColor(tilebutton::offTextColor());
    setBackgroundColor(deselectedColor_);
    layer()->borderColor = selectedColor_;
  }
  setAlpha(isDisabled_ ? 0.5 : 1);
  setClipsToBounds(true);
  addSubview(imageView_);
  addSubview(label_);
  addTapRecognizer();
  setNeedsLayout();
}

void CustomTileButton::addTapRecognizer() {
  // One recogniser for the button's life: a tap flips the tile once whatever the redraws.
  if (hasTapRecognizer_)
    return;
  hasTapRecognizer_ = true;
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = std::dynamic_pointer_cast<CustomTileButton>(weak.lock()))
          self->handleTap();
      }));
}

void CustomTileButton::handleTap() {
  isOn_ = !isOn_;
  setupView();
  sendActions(platform::ui::ControlEvent::touchUpInside);
}

void CustomTileButton::layoutSubviews() {
  Control::layoutSubviews();
  if (!label_ || !imageView_)
    return;
  namespace tb = tilebutton;
  // The icon stands at the same place in every tile; the title owns the room of two lines below
  // it and is centred there, so a one-line and a two-line title leave their icons level.
  const platform::ui::Rect bounds = this->bounds();
  const double width = std::max(0.0, bounds.size.width - 2 * tb::kTitleInset);
  imageView_->setFrame(platform::ui::Rect((bounds.size.width - tb::kIconSide) / 2, tb::kIconTop,
                                          tb::kIconSide, tb::kIconSide));
  const double titleTop = tb::kIconTop + tb::kIconSide + 2;
  // A title too long for two lines (longer words in some languages) is set smaller until it fits.
  const double titleRoom = std::max(0.0, bounds.size.height - tb::kTitleBottom - titleTop);
  label_->setFrame(platform::ui::Rect(tb::kTitleInset, titleTop, width, titleRoom));
  const auto font = fontNamed("Lato-Bold", tb::kTitleSize);
  for (double size = tb::kTitleSize; size >= tb::kSmallestTitleSize; size -= 0.5) {
    label_->setFont(font.withSize(size));
    if (!label_->textIsCut())
      break;
  }
}

}  // namespace vantaline
