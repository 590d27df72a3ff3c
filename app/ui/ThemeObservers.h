// The actions themed views answer. ThemeUtility registers a view of one of the themed classes
// for "themeChange" and calls its themeChangeAction() (a ThemeObservingView ends that
// registration as it goes away); a dashboard tiles view is registered for
// "dashboardTileSelected" too and gets tilesSelectAction(). Controls placed as a screen's right
// bar button restyle through applyTheme().
#pragma once

namespace platform {
struct Notification;
}
namespace platform::ui {
class View;
}

namespace vantaline {

namespace themedviews {
// Ends the view's observation of "themeChange" (called as a view goes away).
void stopObservingThemeChange(const platform::ui::View* view);
}  // namespace themedviews

class ThemeChangeObserver {
 public:
  virtual ~ThemeChangeObserver() = default;
  virtual void themeChangeAction() = 0;
};

// A view of the class `Base` that takes "themeChange" and stops observing it as it goes away.
template <class Base>
class ThemeObservingView : public Base, public ThemeChangeObserver {
 public:
  using Base::Base;
  ~ThemeObservingView() override { themedviews::stopObservingThemeChange(this); }
};

class DashboardTileSelectionObserver {
 public:
  virtual ~DashboardTileSelectionObserver() = default;
  virtual void tilesSelectAction(const platform::Notification& notification) = 0;
};

class BarButtonThemeApplying {
 public:
  virtual ~BarButtonThemeApplying() = default;
  virtual void applyTheme() = 0;
};

}  // namespace vantaline
