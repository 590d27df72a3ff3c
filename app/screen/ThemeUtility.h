// ThemeUtility: the app's theme. The theme shown is the day theme, always: the night theme exists
// only as the user's stored choice. "themeChange" tells screens and themed views to restyle;
// ThemeUtility registers the themed views of a view tree for it (each view once per name, however
// often its tree is walked; one removal clears), styles a screen's navigation bar, right bar
// button and background, the tab-bar controller's background, gives the segmented control's
// style colours and saves the night-mode choice.
// Screen and view classes are matched by name through the class registry: a listed name matches
// an object of the class registered under it or of a subclass. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"

namespace platform::ui {
class View;
class ViewController;
class TabBarController;
}  // namespace platform::ui

namespace vantaline {

class BaseViewController;

enum class Theme { day, night };

// "day" or "night".
const char* themeRawValue(Theme theme);

class ThemeUtility {
 public:
  static constexpr Theme currentTheme = Theme::day;
  static bool isNightTheme() { return currentTheme == Theme::night; }

  // The class lists, in the order they are tested.
  static const std::vector<std::string>& exemptScreenClassNames();
  static const std::vector<std::string>& blueScreenClassNames();
  static const std::vector<std::string>& coloredNavigationBarScreenClassNames();
  static const std::vector<std::string>& themedViewClassNames();
  // The themed classes and "DashedView".
  static const std::vector<std::string>& removableViewClassNames();

  // The coloured bar for the six coloured-bar screens, the same for the sign-in screen, the
  // white bar for every other; then the right bar button.
  static void configureTheme(BaseViewController& screen);
  // configureTheme, then unless the screen is exempt the view's background: "#0168B5" for a
  // blue screen, "#ffffff" otherwise.
  static void applyTheme(platform::ui::View& view, BaseViewController& screen);
  // The background of the tab-bar controller's view: blue under a blue screen on top of the
  // selected navigation controller (which is configured), white otherwise.
  static void applyTabBarTheme(platform::ui::View& view, platform::ui::TabBarController& tabBar);
  static bool isThemeExempt(const platform::ui::ViewController& screen);
  static bool usesBlueBackground(const platform::ui::ViewController& screen);
  static void styleRightBarButton(BaseViewController& screen);

  static void addThemeObservers(const std::shared_ptr<platform::ui::View>& root);
  static void removeThemeObservers(const std::shared_ptr<platform::ui::View>& root);

  // Stores the choice in the signed-in user's settings record (marked for upload); nothing
  // without a user or a record. The theme shown does not change.
  static void saveThemePreference(Theme theme);

  // The colours of a segmented-control style; none where the style gives none.
  static std::optional<platform::graphics::Color> segmentBackgroundColor(const std::string& type);
  static std::optional<platform::graphics::Color> segmentTextColor(const std::string& type);
  static std::optional<platform::graphics::Color> segmentSelectedTextColor(const std::string& type);
  static std::optional<platform::graphics::Color> segmentBorderColor(const std::string& type);
  static std::optional<platform::graphics::Color> segmentBaselineColor(const std::string& type);

  // Depth first, parent before children, over the subviews as they are when a view is reached.
  static void visitViewTree(
      const std::shared_ptr<platform::ui::View>& view,
      const std::function<void(const std::shared_ptr<platform::ui::View>&)>& operation);
  static void addThemeObserver(const std::shared_ptr<platform::ui::View>& view);
  static void removeThemeObserver(platform::ui::View& view);
};

}  // namespace vantaline
