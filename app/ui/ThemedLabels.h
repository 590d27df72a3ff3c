// The themed labels that screens are built from. Each styles itself when its scene wakes it, when
// one of its design-time properties is set and on "themeChange" (the theme registers it while its
// screen shows; it stops observing when it goes away). The day look is the only one: properties
// named after the night are kept, never shown.
//  - DefaultLabel: setupLabel() shows the translation of its text (a key; a key without one stays
//    as it is) in "#0A1F44" and turns any alignment but centred into left (right under a forced
//    right-to-left appearance); "themeChange" and stringColor set the colour only.
//  - PaddingLabel: on a tablet draws and sizes itself inside `padding`; on a phone inside
//    `defaultPadding`, and answers a size-that-fits query with the proposal itself.
//  - UnderStandingYourReadingLabel: takes "themeChange" only while isThemeEnable.
//  - LocalizedLabel: shows its key's translation when woken; colour on every "themeChange".
//  - CustomLabel, DayBlueNightGreyLabel, DayWhiteNightBlackLabel, DayBlackNightWhiteLabel,
//    DayBlueNightGreyBackgroundLabel: one colour each, as their names' day half says.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class DefaultLabel : public ThemeObservingView<platform::ui::Label> {
 public:
  DefaultLabel();
  explicit DefaultLabel(platform::ui::Rect frame);

  platform::graphics::Color stringColor() const { return stringColor_; }
  void setStringColor(platform::graphics::Color color);

  void setupLabel();
  void awakeFromNib() override;
  void prepareForInterfaceBuilder();
  void themeChangeAction() override;
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  platform::graphics::Color stringColor_ = platform::graphics::Color::whiteColor();
};

class PaddingLabel : public DefaultLabel {
 public:
  using DefaultLabel::DefaultLabel;

  platform::ui::EdgeInsets padding{0, 20, 0, 0};
  platform::ui::EdgeInsets defaultPadding;

  // `padding` on a tablet, `defaultPadding` on a phone.
  platform::ui::EdgeInsets insetsInForce() const;
  void draw(platform::graphics::GraphicsContext& context, const platform::ui::Rect& rect) override;
  platform::ui::Size intrinsicContentSize() const override;
  platform::ui::Size sizeThatFits(platform::ui::Size size) const override;
};

class UnderStandingYourReadingLabel : public DefaultLabel {
 public:
  using DefaultLabel::DefaultLabel;
  bool isThemeEnable = true;
  void themeChangeAction() override;
};

class LocalizedLabel : public ThemeObservingView<platform::ui::Label> {
 public:
  LocalizedLabel();
  explicit LocalizedLabel(platform::ui::Rect frame);

  std::optional<std::string> localizeStringKey;
  std::optional<std::string> localizeStringComment;
  // Reading answers the label's current text.
  std::string localizeKey() const { return text(); }
  void setLocalizeKey(std::optional<std::string> key);
  std::string localizeComment() const { return text(); }
  void setLocalizeComment(std::optional<std::string> comment);
  bool needThemeChange() const { return needThemeChange_; }
  void setNeedThemeChange(bool on);

  void awakeFromNib() override;
  void themeChangeAction() override;
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  bool needThemeChange_ = true;
};

class CustomLabel : public ThemeObservingView<platform::ui::Label> {
 public:
  using ThemeObservingView::ThemeObservingView;

  const std::optional<platform::graphics::Color>& dayTextColor() const { return day_; }
  void setDayTextColor(std::optional<platform::graphics::Color> color);
  const std::optional<platform::graphics::Color>& nightTextColor() const { return night_; }
  void setNightTextColor(std::optional<platform::graphics::Color> color);

  void applyTheme();
  void awakeFromNib() override { applyTheme(); }
  void prepareForInterfaceBuilder() { applyTheme(); }
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::optional<platform::graphics::Color> day_;
  std::optional<platform::graphics::Color> night_;
};

class DayBlueNightGreyLabel : public ThemeObservingView<platform::ui::Label> {
 public:
  using ThemeObservingView::ThemeObservingView;

  platform::graphics::Color stringColor() const { return stringColor_; }
  void setStringColor(platform::graphics::Color color);
  // The translation of the text in "#0168B5", underlined when asked; no font of its own.
  void applyTheme(bool underline);
  void themeChangeAction() override { applyTheme(true); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  platform::graphics::Color stringColor_ = platform::graphics::Color::whiteColor();
};

// White or black text (`White` true: white); stringColor is kept.
template <bool White>
class DayTextColorLabel : public ThemeObservingView<platform::ui::Label> {
 public:
  DayTextColorLabel() : DayTextColorLabel(platform::ui::Rect()) {}
  explicit DayTextColorLabel(platform::ui::Rect frame);

  platform::graphics::Color stringColor() const { return stringColor_; }
  void setStringColor(platform::graphics::Color color);
  void applyTheme();
  void awakeFromNib() override { applyTheme(); }
  void prepareForInterfaceBuilder() { applyTheme(); }
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  platform::graphics::Color stringColor_ = platform::graphics::Color::whiteColor();
};

class DayWhiteNightBlackLabel : public DayTextColorLabel<true> {
 public:
  using DayTextColorLabel<true>::DayTextColorLabel;
};

class DayBlackNightWhiteLabel : public DayTextColorLabel<false> {
 public:
  using DayTextColorLabel<false>::DayTextColorLabel;
};

class DayBlueNightGreyBackgroundLabel : public ThemeObservingView<platform::ui::Label> {
 public:
  using ThemeObservingView::ThemeObservingView;

  platform::graphics::Color labelBackGroundColor() const { return background_; }
  void setLabelBackGroundColor(platform::graphics::Color color);
  void applyTheme();
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  platform::graphics::Color background_ = platform::graphics::Color::whiteColor();
};

}  // namespace vantaline
