// What the dashboard's weight cards ask of the screen that holds them (the dashboard screen):
// - DashboardWeightViewDelegate: the standard card and the muscle-and-fat card: the manual entry
//   (with the previous weight in the user's entry unit), the goal, the explanation of readings,
//   and the full-screen state of an expanded graph;
// - DashboardWeightExtendedViewDelegate: the extended card: discarded readings, goal, diary and
//   manual entry, and the selected tile's pending tutorials after a reload.
// Main thread only.
#pragma once

#include <optional>

#include "data/Weight.h"

namespace vantaline {

class DashboardWeightViewDelegate {
 public:
  virtual ~DashboardWeightViewDelegate() = default;
  virtual void showAddWeight(std::optional<double> previousWeightReading) = 0;
  virtual void showEditGoal() = 0;
  virtual void showUnderstandWeightReadings() = 0;
  virtual bool isGraphInFullScreen() const = 0;
  virtual void setGraphInFullScreen(bool on) = 0;
  virtual void applyFullScreenGraphState() = 0;
  virtual void setBarsHidden(bool hidden) = 0;
  // Lays the screen's root view out at once.
  virtual void layoutRootViewNow() = 0;
};

class DashboardWeightExtendedViewDelegate {
 public:
  virtual ~DashboardWeightExtendedViewDelegate() = default;
  virtual void showDiscardedReadings() = 0;
  virtual void showEditGoal() = 0;
  virtual void openDiary(const Weight& weight) = 0;
  virtual void showAddWeight(std::optional<double> previousWeight) = 0;
  // The screen's selected tile id (the weight tile is 107).
  virtual int selectedTileIndex() const = 0;
  // Whether the screen may start tutorials now.
  virtual bool tutorialsAllowed() const = 0;
  // Shows the pending tutorials of the selected tile.
  virtual void handleOrientationChange() = 0;
};

}  // namespace vantaline
