#include "ui/ThemedLabels.h"

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Screen.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

using platform::graphics::Color;
using themedviews::hex;

DefaultLabel::DefaultLabel() : DefaultLabel(platform::ui::Rect()) {}

DefaultLabel::DefaultLabel(platform::ui::Rect frame) : ThemeObservingView(frame) {}

void DefaultLabel::setStringColor(Color color) {
  stringColor_ = color;
  setTextColor(hex("#0A1F44"));
}

void DefaultLabel::setupLabel() {
  setText(localized(text()));
  setTextColor(hex("#0A1F44"));
  if (textAlignment() != platform::ui::TextAlignment::center)
    setLocalizedTextAlignment(*this, platform::ui::TextAlignment::left);
}

void DefaultLabel::awakeFromNib() {
  setupLabel();
}

void DefaultLabel::prepareForInterfaceBuilder() {
  setupLabel();
}

void DefaultLabel::themeChangeAction() {
  setTextColor(hex("#0A1F44"));
}

bool DefaultLabel::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key != "stringColor")
    return Label::setInspectableValue(key, value);
  if (auto color = themedviews::colorValue(value))
    setStringColor(*color);
  return true;
}

platform::ui::EdgeInsets PaddingLabel::insetsInForce() const {
  bool phone = mainScreenIsPhone();
  return phone ? defaultPadding : padding;
}

void PaddingLabel::draw(platform::graphics::GraphicsContext& context,
                        const platform::ui::Rect& rect) {
  DefaultLabel::draw(context, platform::ui::insetRect(rect, insetsInForce()));
}

platform::ui::Size PaddingLabel::intrinsicContentSize() const {
  platform::ui::Size size = DefaultLabel::intrinsicContentSize();
  if (mainScreenIsPhone())
    return size;
  return {size.width + padding.left + padding.right, size.height + padding.top + padding.bottom};
}

platform::ui::Size PaddingLabel::sizeThatFits(platform::ui::Size size) const {
  if (mainScreenIsPhone())
    return size;
  platform::ui::Size fits = DefaultLabel::sizeThatFits(size);
  return {fits.width + padding.left + padding.right, fits.height + padding.top + padding.bottom};
}

void UnderStandingYourReadingLabel::themeChangeAction() {
  if (isThemeEnable)
    DefaultLabel::themeChangeAction();
}

LocalizedLabel::LocalizedLabel() : LocalizedLabel(platform::ui::Rect()) {}

LocalizedLabel::LocalizedLabel(platform::ui::Rect frame) : ThemeObservingView(frame) {}

void LocalizedLabel::setLocalizeKey(std::optional<std::string> key) {
  localizeStringKey = std::move(key);
  setTextColor(hex("#0A1F44"));
}

void LocalizedLabel::setLocalizeComment(std::optional<std::string> comment) {
  localizeStringComment = std::move(comment);
}

void LocalizedLabel::setNeedThemeChange(bool on) {
  needThemeChange_ = on;
  setTextColor(hex("#0A1F44"));
}

void LocalizedLabel::awakeFromNib() {
  if (localizeStringKey)
    setText(localized(*localizeStringKey));
  setTextColor(hex("#0A1F44"));
}

void LocalizedLabel::themeChangeAction() {
  setTextColor(hex("#0A1F44"));
}

bool LocalizedLabel::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "localizeKey")
    setLocalizeKey(themedviews::textValue(value));
  else if (key == "localizeComment")
    setLocalizeComment(themedviews::textValue(value));
  else if (key == "needThemeChange")
    setNeedThemeChange(value.boolValue());
  else
    return Label::setInspectableValue(key, value);
  return true;
}

void CustomLabel::setDayTextColor(std::optional<Color> color) {
  day_ = color;
  applyTheme();
}

void CustomLabel::setNightTextColor(std::optional<Color> color) {
  night_ = color;
  applyTheme();
}

void CustomLabel::applyTheme() {
  if (day_)
    setTextColor(*day_);
}

bool CustomLabel::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "dayTextColor")
    setDayTextColor(themedviews::colorValue(value));
  else if (key == "nightTextColor")
    setNightTextColor(themedviews::colorValue(value));
  else
    return Label::setInspectableValue(key, value);
  return true;
}

void DayBlueNightGreyLabel::setStringColor(Color color) {
  stringColor_ = color;
  applyTheme(true);
}

void DayBlueNightGreyLabel::applyTheme(bool underline) {
  platform::graphics::TextAttributes attributes(std::nullopt, hex("#0168B5"));
  attributes.withUnderline(underline);
  setAttributedText(platform::graphics::AttributedString(localized(text()), attributes));
}

bool DayBlueNightGreyLabel::setInspectableValue(const std::string& key,
                                                const platform::Value& value) {
  if (key != "stringColor")
    return Label::setInspectableValue(key, value);
  if (auto color = themedviews::colorValue(value))
    setStringColor(*color);
  return true;
}

template <bool White>
DayTextColorLabel<White>::DayTextColorLabel(platform::ui::Rect frame) : ThemeObservingView(frame) {}

template <bool White>
void DayTextColorLabel<White>::setStringColor(Color color) {
  stringColor_ = color;
  applyTheme();
}

template <bool White>
void DayTextColorLabel<White>::applyTheme() {
  setTextColor(White ? Color::whiteColor() : Color::black());
}

template <bool White>
bool DayTextColorLabel<White>::setInspectableValue(const std::string& key,
                                                   const platform::Value& value) {
  if (key != "stringColor")
    return Label::setInspectableValue(key, value);
  if (auto color = themedviews::colorValue(value))
    setStringColor(*color);
  return true;
}

template class DayTextColorLabel<true>;
template class DayTextColorLabel<false>;

void DayBlueNightGreyBackgroundLabel::setLabelBackGroundColor(Color color) {
  background_ = color;
  applyTheme();
}

void DayBlueNightGreyBackgroundLabel::applyTheme() {
  setBackgroundColor(hex("#00589A"));
}

bool DayBlueNightGreyBackgroundLabel::setInspectableValue(const std::string& key,
                                                          const platform::Value& value) {
  if (key != "labelBackGroundColor")
    return Label::setInspectableValue(key, value);
  if (auto color = themedviews::colorValue(value))
    setLabelBackGroundColor(*color);
  return true;
}

}  // namespace vantaline
