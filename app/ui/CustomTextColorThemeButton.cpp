#include "ui/CustomTextColorThemeButton.h"

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/AttributedString.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

CustomTextColorThemeButton::CustomTextColorThemeButton()
    : CustomTextColorThemeButton(platform::graphics::Rect()) {}

CustomTextColorThemeButton::CustomTextColorThemeButton(platform::graphics::Rect frame)
    : Button(frame) {
  applyTitle();
}

CustomTextColorThemeButton::~CustomTextColorThemeButton() {
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               notificationname::themeChange());
}

void CustomTextColorThemeButton::setDayColor(std::optional<platform::graphics::Color> color) {
  dayColor_ = color;
  applyTitle();
}

void CustomTextColorThemeButton::setNightColor(std::optional<platform::graphics::Color> color) {
  nightColor_ = color;
  applyTitle();
}

void CustomTextColorThemeButton::themeChangeAction() {
  applyTitle();
}

void CustomTextColorThemeButton::applyTitle() {
  std::string key = currentTitle();
  if (key.empty())
    return;
  platform::graphics::TextAttributes link(fontNamed("Lato-Bold", 13),
                                          colorFromHexString("#0168B5", 1));
  link.withUnderline();
  std::string text = localized(key);
  setAttributedTitle(platform::graphics::AttributedString(text, link));
}

bool CustomTextColorThemeButton::setInspectableValue(const std::string& key,
                                                     const platform::Value& value) {
  if (key == "dayColor")
    setDayColor(colorFromHexString(value.stringOr(""), 1));
  else if (key == "nightColor")
    setNightColor(colorFromHexString(value.stringOr(""), 1));
  else
    return Button::setInspectableValue(key, value);
  return true;
}

}  // namespace vantaline
