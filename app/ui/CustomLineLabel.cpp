#include "ui/CustomLineLabel.h"

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"

namespace vantaline {

CustomLineLabel::CustomLineLabel() : CustomLineLabel(platform::graphics::Rect()) {}

CustomLineLabel::CustomLineLabel(platform::graphics::Rect frame) : Label(frame) {}

CustomLineLabel::~CustomLineLabel() {
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               notificationname::themeChange());
}

void CustomLineLabel::applyDayColor() {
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
  auto& center = platform::NotificationCenter::defaultCenter();
  if (center.isObserving(this, notificationname::themeChange()))
    return;
  std::weak_ptr<View> weakSelf = weak_from_this();
  center.addObserver(this, notificationname::themeChange(), platform::Value(), nullptr,
                     [weakSelf](const platform::Notification&) {
                       if (auto self = std::dynamic_pointer_cast<CustomLineLabel>(weakSelf.lock()))
                         self->themeChangeAction();
                     });
}

}  // namespace vantaline
