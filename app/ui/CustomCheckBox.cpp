#include "ui/CustomCheckBox.h"

#include <algorithm>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace customcheckbox {

constexpr const char* kOutlineHex = "#0168B5";
constexpr double kMinimumOutline = 1;
constexpr double kInnerGap = 2;

}  // namespace customcheckbox

CustomCheckBox::CustomCheckBox() : CustomCheckBox(platform::ui::Rect()) {}

CustomCheckBox::CustomCheckBox(platform::ui::Rect frame)
    : Control(frame), checkedColor_(colorFromHexString(customcheckbox::kOutlineHex, 1)) {
  // Drawn as small as its box; it takes touches 44 x 44 pt.
  minimumTouchSize = {44, 44};
}

CustomCheckBox::~CustomCheckBox() {
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               notificationname::themeChange());
}

void CustomCheckBox::setStatus(CustomCheckBoxStatus status) {
  status_ = status;
  updateView();
  if (didChecked)
    didChecked(status_);
}

void CustomCheckBox::setChecked(bool on) {
  setStatus(on ? CustomCheckBoxStatus::checked : CustomCheckBoxStatus::unchecked);
}

void CustomCheckBox::setPadding(double padding) {
  padding_ = padding;
  updateView();
}

void CustomCheckBox::setCheckedCornerRadius(double radius) {
  checkedCornerRadius_ = radius;
  updateView();
}

void CustomCheckBox::setCheckedColor(platform::graphics::Color color) {
  checkedColor_ = color;
  updateView();
}

void CustomCheckBox::setUncheckedColor(platform::graphics::Color color) {
  uncheckedColor_ = color;
  updateView();
}

void CustomCheckBox::updateTapRecognizer() {
  if (!tap_) {
    std::weak_ptr<View> weakSelf = weak_from_this();
    tap_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weakSelf](platform::ui::GestureRecognizer&) {
          if (auto self = std::dynamic_pointer_cast<CustomCheckBox>(weakSelf.lock()))
            self->handleTap();
        });
    addGestureRecognizer(tap_);
  }
  tap_->setEnabled(status_ == CustomCheckBoxStatus::checked ||
                   status_ == CustomCheckBoxStatus::unchecked);
}

void CustomCheckBox::didMoveToWindow() {
  Control::didMoveToWindow();
  if (window())
    updateTapRecognizer();
}

void CustomCheckBox::updateView() {
  auto old = subviews();
  for (const auto& subview : old)
    subview->removeFromSuperview();
  setBackgroundColor(uncheckedColor_);
  // A box always shows its outline, even where its owner gave it no border of its own: an empty
  // box must still read as a box to tap.
  if (layer()->borderWidth <= 0)
    layer()->borderWidth = customcheckbox::kMinimumOutline;
  if (!layer()->borderColor)
    setBorderColor(*this, colorFromHexString(customcheckbox::kOutlineHex, 1));
  selector = std::make_shared<platform::ui::View>();
  selector->layer()->cornerRadius = checkedCornerRadius_;
  addSubview(selector);
  placeSelector();
  auto disabledGrey = colorFromHexString("#B0BECC", 1);
  switch (status_) {
    case CustomCheckBoxStatus::checked:
      selector->setBackgroundColor(checkedColor_);
      break;
    case CustomCheckBoxStatus::unchecked:
      selector->setBackgroundColor(platform::graphics::Color::clear());
      break;
    case CustomCheckBoxStatus::checkedDisabled:
      selector->setBackgroundColor(disabledGrey);
      setBorderColor(*this, disabledGrey);
      break;
    case CustomCheckBoxStatus::uncheckedDisabled:
      selector->setBackgroundColor(platform::graphics::Color::clear());
      setBorderColor(*this, disabledGrey);
      break;
  }
  updateTapRecognizer();
  setNeedsLayout();
}

void CustomCheckBox::placeSelector() {
  if (!selector)
    return;
  // The inner square keeps clear of the outline (a square filling the whole box would hide it
  // and read as a solid block, not as a ticked box).
  const double inset = std::max(padding_, layer()->borderWidth + customcheckbox::kInnerGap);
  auto b = bounds();
  selector->setFrame(platform::ui::Rect(b.origin.x + inset, b.origin.y + inset,
                                        std::max(0.0, b.size.width - 2 * inset),
                                        std::max(0.0, b.size.height - 2 * inset)));
}

void CustomCheckBox::layoutSubviews() {
  placeSelector();
  Control::layoutSubviews();
}

void CustomCheckBox::handleTap() {
  if (status_ == CustomCheckBoxStatus::checked)
    status_ = CustomCheckBoxStatus::unchecked;
  else if (status_ == CustomCheckBoxStatus::unchecked)
    status_ = CustomCheckBoxStatus::checked;
  else
    return;
  updateView();
  if (didChecked)
    didChecked(status_);
  sendActions(platform::ui::ControlEvent::valueChanged);
}

void CustomCheckBox::themeChangeAction() {
  applyDefaultBackground();
  applyDefaultUncheckedColor();
  applyDefaultBorderColor();
}

void CustomCheckBox::applyDefaultBackground() {
  setBackgroundColor(colorFromHexString("#ffffff", 1));
}

void CustomCheckBox::applyDefaultUncheckedColor() {
  uncheckedColor_ = colorFromHexString("#ffffff", 1);
  updateView();
}

void CustomCheckBox::applyDefaultBorderColor() {
  setBorderColor(*this, colorFromHexString("#0168B5", 1));
}

bool CustomCheckBox::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "checked")
    setChecked(value.boolValue());
  else if (key == "padding")
    setPadding(value.doubleValue());
  else if (key == "checkedCornerRadius")
    setCheckedCornerRadius(value.doubleValue());
  else if (key == "checkedColor")
    setCheckedColor(colorFromHexString(value.stringOr(""), 1));
  else if (key == "uncheckedColor")
    setUncheckedColor(colorFromHexString(value.stringOr(""), 1));
  else
    return Control::setInspectableValue(key, value);
  return true;
}

}  // namespace vantaline
