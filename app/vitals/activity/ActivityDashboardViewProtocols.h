// What the dashboard's activity tile asks of the screen that holds it (the dashboard screen):
// - ActivityDashboardViewProtocols: the compact form: the goal editor and the health-store link;
// - ActivityDashboardExtendedViewProtocols: the extended form, which also starts the screen's
//   pending tutorial once it has refreshed while it is the selected tile.
// Main thread only.
#pragma once

namespace vantaline {

class ActivityDashboardViewProtocols {
 public:
  virtual ~ActivityDashboardViewProtocols() = default;
  // Opens the goals screen to edit the step goal.
  virtual void showEditGoal() = 0;
  // Opens the screen that links the health store.
  virtual void showLinkedApps() = 0;
};

class ActivityDashboardExtendedViewProtocols {
 public:
  virtual ~ActivityDashboardExtendedViewProtocols() = default;
  virtual void showEditGoal() = 0;
  virtual void showLinkedApps() = 0;
  // The screen's selected tile id (the activity tile is 105).
  virtual int selectedTileIndex() const = 0;
  // Whether the screen may start tutorials now.
  virtual bool tutorialsAllowed() const = 0;
  // Shows the pending tutorials of the selected tile.
  virtual void handleOrientationChange() = 0;
};

}  // namespace vantaline
