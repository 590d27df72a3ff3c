// The themed buttons and plain views that screens place for the app's standard looks. Unless
// said otherwise each applies its style when made (in code or by a scene) and on every
// "themeChange" (the theme registers it while its screen shows; it stops observing when it goes
// away); colours are the normal state's. Properties named after the night are kept, never shown.
//  - DayGreenNightBlueButton: white on "#009E6A", the title shrinking to fit. configure() sets
//    title, colours, font and the tap handler; when the image shows, the button holds exactly
//    one width constraint of image + title + offsetWidth (a later call replaces it). A tap calls
//    the handler once with true.
//  - DayWhiteNightBlueButton, DayBlackNightWhiteTextColorButton, DayBlueNightGreyTextColorButton
//    (tag 101: red), DayBlueNightWhiteTextColorButton: fixed title, border or background colours.
//  - EnableGreenDisableGreyButton: green when made; setting the enabled flag paints it green or
//    grey. It does not follow the theme.
//  - CustomImageThemeButton, CustomImageTextColorThemeButton, DashboardUnderlinedButton: images by
//    name (the region's own picture first), a localised title, a day title colour; the last
//    shows its title as an underlined link.
//  - DayBlueNightGreyBackgroundView, CustomLineView: background colours.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "ui/PlatformUiForward.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class DayGreenNightBlueButton : public ThemeObservingView<platform::ui::Button> {
 public:
  DayGreenNightBlueButton();
  explicit DayGreenNightBlueButton(platform::ui::Rect frame);

  double offsetWidth = 40;
  std::function<void(bool)> handleButtonClickCallback;

  void configure(const std::optional<std::string>& title,
                 bool showsImage,
                 const std::optional<platform::graphics::Image>& image,
                 const platform::graphics::Color& backgroundColor,
                 std::function<void(bool)> onTap);
  void customButtonClicked();
  // The width constraint configure() holds, when the image shows.
  const std::shared_ptr<platform::ui::LayoutConstraint>& widthConstraint() const {
    return widthConstraint_;
  }

  void applyTheme();
  void themeChangeAction() override { applyTheme(); }

 private:
  std::shared_ptr<platform::ui::LayoutConstraint> widthConstraint_;
};

// The look the app's scenes give a screen's main green button: corners rounded by 4 and the
// title in Lato-Bold 15. Screens that place their DayGreenNightBlueButton in code give it this
// look, so that a flow's buttons look alike whether a scene or code made them.
void applyMainButtonLook(platform::ui::Button& button);

// A button with one fixed look: `Style` names it.
enum class TextColorButtonStyle { whiteNightBlue, blackNightWhite, blueNightGrey, blueNightWhite };

template <TextColorButtonStyle Style>
class TextColorThemeButton : public ThemeObservingView<platform::ui::Button> {
 public:
  TextColorThemeButton() : TextColorThemeButton(platform::ui::Rect()) {}
  explicit TextColorThemeButton(platform::ui::Rect frame);
  void applyTheme();
  void themeChangeAction() override { applyTheme(); }
};

class DayWhiteNightBlueButton : public TextColorThemeButton<TextColorButtonStyle::whiteNightBlue> {
 public:
  using TextColorThemeButton::TextColorThemeButton;
};
class DayBlackNightWhiteTextColorButton
    : public TextColorThemeButton<TextColorButtonStyle::blackNightWhite> {
 public:
  using TextColorThemeButton::TextColorThemeButton;
};
class DayBlueNightGreyTextColorButton
    : public TextColorThemeButton<TextColorButtonStyle::blueNightGrey> {
 public:
  using TextColorThemeButton::TextColorThemeButton;
};
class DayBlueNightWhiteTextColorButton
    : public TextColorThemeButton<TextColorButtonStyle::blueNightWhite> {
 public:
  using TextColorThemeButton::TextColorThemeButton;
};

class EnableGreenDisableGreyButton : public platform::ui::Button {
 public:
  EnableGreenDisableGreyButton();
  explicit EnableGreenDisableGreyButton(platform::ui::Rect frame);

  std::optional<platform::graphics::Color> defaultBackgroundColor;
  std::optional<platform::graphics::Color> disabledBackgroundColor;

  void setEnabled(bool on) override;
  // A scene's enabled flag is its state when made: the button stays green until the flag is
  // next set.
  void awakeFromNib() override;
};

class CustomImageThemeButton : public ThemeObservingView<platform::ui::Button> {
 public:
  CustomImageThemeButton();
  explicit CustomImageThemeButton(platform::ui::Rect frame);

  std::optional<std::string> dayImage() const { return dayImage_; }
  void setDayImage(std::optional<std::string> name);
  std::optional<std::string> dayImageSelected() const { return dayImageSelected_; }
  void setDayImageSelected(std::optional<std::string> name);
  std::optional<std::string> nightImage() const { return nightImage_; }
  void setNightImage(std::optional<std::string> name);
  std::optional<std::string> nightImageSelected() const { return nightImageSelected_; }
  void setNightImageSelected(std::optional<std::string> name);

  void applyTheme();
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::optional<std::string> dayImage_, dayImageSelected_, nightImage_, nightImageSelected_;
};

class CustomImageTextColorThemeButton : public ThemeObservingView<platform::ui::Button> {
 public:
  CustomImageTextColorThemeButton();
  explicit CustomImageTextColorThemeButton(platform::ui::Rect frame);

  const std::optional<platform::graphics::Color>& dayColor() const { return dayColor_; }
  void setDayColor(std::optional<platform::graphics::Color> color);
  const std::optional<platform::graphics::Color>& nightColor() const { return nightColor_; }
  void setNightColor(std::optional<platform::graphics::Color> color);
  std::optional<std::string> dayImage() const { return dayImage_; }
  void setDayImage(std::optional<std::string> name);
  std::optional<std::string> nightImage() const { return nightImage_; }
  void setNightImage(std::optional<std::string> name);

  virtual void applyTheme();
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;
  // A scene's title is a key: the style runs again once the scene has set it.
  void awakeFromNib() override { applyTheme(); }

 private:
  std::optional<platform::graphics::Color> dayColor_, nightColor_;
  std::optional<std::string> dayImage_, nightImage_;
};

class DashboardUnderlinedButton : public CustomImageTextColorThemeButton {
 public:
  DashboardUnderlinedButton();
  explicit DashboardUnderlinedButton(platform::ui::Rect frame);
  void applyTheme() override;
};

class DayBlueNightGreyBackgroundView : public ThemeObservingView<platform::ui::View> {
 public:
  using ThemeObservingView::ThemeObservingView;

  platform::graphics::Color viewBackGroundColor() const { return background_; }
  void setViewBackGroundColor(platform::graphics::Color color);
  void applyTheme();
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  platform::graphics::Color background_ = platform::graphics::Color::whiteColor();
};

class CustomLineView : public ThemeObservingView<platform::ui::View> {
 public:
  using ThemeObservingView::ThemeObservingView;

  const std::optional<platform::graphics::Color>& dayColor() const { return dayColor_; }
  void setDayColor(std::optional<platform::graphics::Color> color);
  const std::optional<platform::graphics::Color>& nightColor() const { return nightColor_; }
  void setNightColor(std::optional<platform::graphics::Color> color);
  void applyTheme();
  void awakeFromNib() override { applyTheme(); }
  void prepareForInterfaceBuilder() { applyTheme(); }
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::optional<platform::graphics::Color> dayColor_, nightColor_;
};

}  // namespace vantaline
