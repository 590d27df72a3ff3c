// The actions themed views answer. ThemeUtility registers a view of one of the themed classes
// for "themeChange" and calls its themeChangeAction(); a dashboard tiles view is registered for
// "dashboardTileSelected" too and gets tilesSelectAction(). Controls placed as a screen's right
// bar button restyle through applyTheme().
#pragma once

namespace platform {
struct Notification;
}

namespace vantaline {

class ThemeChangeObserver {
 public:
  virtual ~ThemeChangeObserver() = default;
  virtual void themeChangeAction() = 0;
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
