// Buttons made for the navigation bar that size themselves to their content.
//  - CustomBarButton: a title (shown as given), an optional template image left of it, right of
//    it (contentRightToLeft: the button and its parts mirrored) or centred without insets
//    (contentCenter); a navigation colour wraps the title onto two lines clear of the screen's
//    title when the screen gives that title's width (without the width the title stays whole).
//    Its size: image + title + offsetWidth (offsetWidthForCenteredButton when centred) by height.
//  - CustomRightImageBarButton: a title followed by an image on its right (right to left: on its
//    left, the image mirrored so that its arrow points the way the title reads).
// Both restyle on "themeChange" and through applyTheme(), and stop observing when they go away.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class CustomBarButton : public ThemeObservingView<platform::ui::Button>,
                        public BarButtonThemeApplying {
 public:
  CustomBarButton();
  explicit CustomBarButton(platform::ui::Rect frame);

  double offsetWidth = 20;
  double offsetWidthForCenteredButton = 10;
  double height = 28;
  std::optional<platform::graphics::Color> navigationRightBarButtonColor;
  std::optional<double> navigationBarTitleWidth;

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  platform::graphics::Color titleColor() const { return titleColor_; }
  void setTitleColor(platform::graphics::Color color);
  const std::optional<std::string>& image() const { return image_; }
  void setImage(std::optional<std::string> name);
  bool contentRightToLeft() const { return contentRightToLeft_; }
  void setContentRightToLeft(bool on);
  bool contentCenter() const { return contentCenter_; }
  void setContentCenter(bool on);

  void configureButton();
  // The title with a line break after the part that fits `width` in a plain label of the button's
  // height (the title itself when all of it fits).
  std::string wrappedTitle(const std::string& title, double width) const;

  void applyTheme() override;
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::string title_;
  platform::graphics::Color titleColor_;
  std::optional<std::string> image_;
  bool contentRightToLeft_ = false;
  bool contentCenter_ = false;
};

class CustomRightImageBarButton : public ThemeObservingView<platform::ui::Button>,
                                  public BarButtonThemeApplying {
 public:
  CustomRightImageBarButton();
  explicit CustomRightImageBarButton(platform::ui::Rect frame);

  double offsetWidth = 20;
  double height = 28;

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  platform::graphics::Color titleColor() const { return titleColor_; }
  void setTitleColor(platform::graphics::Color color);
  const std::optional<std::string>& image() const { return image_; }
  void setImage(std::optional<std::string> name);

  void configureButton();
  void applyTheme() override;
  void themeChangeAction() override { applyTheme(); }
  bool setInspectableValue(const std::string& key, const platform::Value& value) override;

 private:
  std::string title_;
  platform::graphics::Color titleColor_;
  std::optional<std::string> image_;
  // The picture drawn: the one named, or the theme's external-link picture.
  std::optional<std::string> shownImage_;
};

}  // namespace vantaline
