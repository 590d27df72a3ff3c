/*
 * Paints the label's background with its day colour. The colour setters, the two interface-loading
 * hooks and the theme notification all end in applyDayColor, so that is the one place where the
 * background changes. observing_ links observeThemeChange to the destructor: it stops a second
 * registration and tells the destructor whether there is one to remove.
 */
#include "shell/CustomLineLabel.h"

#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

namespace customlinelabel {
constexpr const char* kThemeChange = "themeChange";
}

CustomLineLabel::CustomLineLabel() : CustomLineLabel(platform::graphics::Rect()) {}

CustomLineLabel::CustomLineLabel(platform::graphics::Rect frame) : Label(frame) {}

CustomLineLabel::~CustomLineLabel() {
  if (observing_)
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void CustomLineLabel::applyDayColor() {
  // Without a day colour the background stays as it was, so setting an empty colour does not clear
  // an earlier one.
  if (dayColor_)
    setBackgroundColor(*dayColor_);
}

void CustomLineLabel::setDayColor(std::optional<platform::graphics::Color> color) {
  dayColor_ = std::move(color);
  applyDayColor();
}

void CustomLineLabel::setNightColor(std::optional<platform::graphics::Color> color) {
  nightColor_ = std::move(color);
  applyDayColor();
}

void CustomLineLabel::awakeFromNib() {
  applyDayColor();
}

void CustomLineLabel::prepareForInterfaceBuilder() {
  applyDayColor();
}

void CustomLineLabel::themeChangeAction() {
  applyDayColor();
}

void CustomLineLabel::observeThemeChange() {
  if (observing_)
    return;
  observing_ = true;
  // The label must already be owned by a shared_ptr here. Called from a constructor, this pointer
  // would be empty, the callback would do nothing, and observing_ would turn away a later attempt.
  std::weak_ptr<View> weakSelf = weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, customlinelabel::kThemeChange, platform::Value(), nullptr,
      [weakSelf](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<CustomLineLabel>(weakSelf.lock()))
          self->themeChangeAction();
      });
}

}  // namespace vantaline
