// CustomTextColorThemeButton: a button whose title is a localisation key shown as an underlined
// link (Lato-Bold 13, "#0168B5"), applied again when a colour is set and on every "themeChange"
// (the theme registers it); without a title nothing is applied. It stops observing when it goes
// away.
#pragma once

#include <optional>

#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class CustomTextColorThemeButton : public platform::ui::Button, public ThemeChangeObserver {
 public:
  CustomTextColorThemeButton();
  explicit CustomTextColorThemeButton(platform::graphics::Rect frame);
  ~CustomTextColorThemeButton() override;

  const std::optional<platform::graphics::Color>& dayColor() const { return dayColor_; }
  void setDayColor(std::optional<platform::graphics::Color> color);
  const std::optional<platform::graphics::Color>& nightColor() const { return nightColor_; }
  void setNightColor(std::optional<platform::graphics::Color> color);

  void themeChangeAction() override;
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  void applyTitle();

  std::optional<platform::graphics::Color> dayColor_;
  std::optional<platform::graphics::Color> nightColor_;
};

}  // namespace vantaline
