#include "dashboard/CustomTileButton.h"

#include "platform/ui/GestureRecognizer.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace tilebutton {

using platform::graphics::Color;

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
  imageView_->setContentMode(platform::ui::ContentMode::center);
  label_ = std::make_shared<platform::ui::Label>();
  label_->setText(title_);
  label_->accessibilityLabel = title_ + localized("def_button");
  label_->setNumberOfLines(2);
  label_->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
  label_->setTextAlignment(platform::ui::TextAlignment::center);
  label_->isAccessibilityElement = true;
  label_->setFont(fontNamed("Lato-Bold", 13));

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
  const platform::ui::Rect bounds = this->bounds();
  const double width = std::max(0.0, bounds.size.width - 8);
  const double labelHeight = std::min(label_->sizeThatFits({width, bounds.size.height}).height,
                                      std::max(0.0, bounds.size.height - 4));
  const double labelTop = bounds.size.height - 4 - labelHeight;
  label_->setFrame(platform::ui::Rect(4, labelTop, width, labelHeight));
  imageView_->setFrame(platform::ui::Rect(0, 0, bounds.size.width, std::max(0.0, labelTop - 7)));
}

}  // namespace vantaline
