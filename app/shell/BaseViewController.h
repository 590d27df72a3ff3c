// BaseViewController: the base of the app's screens. Here: the theme over a screen's life. A
// loaded screen listens for "themeChange" until it goes away and then re-applies its theme
// (ThemeUtility::applyTheme); each time it is about to appear it styles itself, registers the
// themed views of its view, posts "themeChange" (every live screen and registered view restyles)
// and styles the screen then on top; when it is about to disappear it unregisters its views.
// The navigation bar has two styles: white (configureNavigationBarAppearance) and blue
// (setNavigationBarColored, whatever the flag); both colour the status-bar background view.
#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class View;
}

namespace vantaline {

class BaseViewController : public platform::ui::ViewController {
 public:
  BaseViewController() = default;
  ~BaseViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  virtual void themeChangeAction();

  // White bar: tint "#ffffff", no shadow or background image, "#0A1F44" Lato-Regular 15 titles,
  // a clear status-bar background and the same as the bar's appearance.
  virtual void configureNavigationBarAppearance();
  // Blue bar: opaque, tint "#0168B5", white Lato-Regular 15 titles, a "#0168B5" status-bar
  // background; the same for both flag values.
  virtual void setNavigationBarColored(bool colored);
  // Installs an appearance of that background (clear shadow, no shadow image) and title
  // attributes (white Lato-Regular 15 when none) as the bar's standard and scroll-edge ones.
  void applyNavigationBarAppearance(
      std::optional<platform::graphics::Color> backgroundColor,
      std::optional<platform::graphics::TextAttributes> titleAttributes = std::nullopt);
};

// The key window's subview with tag 38482, made over the status-bar area when missing; nullptr
// without a key window.
std::shared_ptr<platform::ui::View> statusBarBackgroundView();

}  // namespace vantaline
