// CustomLineLabel: a label that screens use as a coloured line. Its day colour is its background
// colour: setting it paints the background at once (setting none leaves the background as it is),
// and the interface-file and theme steps (awakeFromNib, prepareForInterfaceBuilder,
// themeChangeAction) paint it again when it is set. The night colour is only kept (the app shows
// the day theme), so a label with only a night colour keeps the background it was given.
// The theming code registers the label for "themeChange" through observeThemeChange(); the label
// stops observing when it goes away.
#pragma once

#include <optional>

#include "platform/ui/Label.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class CustomLineLabel : public platform::ui::Label, public ThemeChangeObserver {
 public:
  CustomLineLabel();
  explicit CustomLineLabel(platform::graphics::Rect frame);
  ~CustomLineLabel() override;

  const std::optional<platform::graphics::Color>& dayColor() const { return dayColor_; }
  void setDayColor(std::optional<platform::graphics::Color> color);
  const std::optional<platform::graphics::Color>& nightColor() const { return nightColor_; }
  void setNightColor(std::optional<platform::graphics::Color> color);

  void awakeFromNib() override;
  void prepareForInterfaceBuilder();
  void themeChangeAction() override;
  // Calls themeChangeAction on every "themeChange" post of the default centre; once per label.
  void observeThemeChange();

 private:
  void applyDayColor();

  std::optional<platform::graphics::Color> dayColor_;
  std::optional<platform::graphics::Color> nightColor_;
};

}  // namespace vantaline
