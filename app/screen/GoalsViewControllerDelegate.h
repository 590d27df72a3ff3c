// The goal set-up screen ("GoalsViewController" of the storyboard "Profile") as the screens that
// open it see it: what they set on it and the delegate it tells when it closes. The screen
// itself belongs to the account folder; screens below that folder (the weight histories) open it
// by name and reach it through GoalsScreenSettings.
#pragma once

#include <memory>

namespace vantaline {

// Why the goal screen opens: add and pair are steps of a device set-up (pushed), edit a goal
// changed from a dashboard tile or a history (presented), profile the profile tab's own opening
// (pushed, popped after saving).
enum class ViewType { add, pair, edit, profile };

// The opener of the goal set-up.
class GoalsViewControllerDelegate {
 public:
  virtual ~GoalsViewControllerDelegate() = default;
  // The goal set-up asks its opener to close it.
  virtual void dismissGoalsViewController() = 0;
  // The goals were saved.
  virtual void goalDidSaved() {}
};

// What an opener sets on the goal set-up before presenting it. The delegate is held weakly.
class GoalsScreenSettings {
 public:
  virtual ~GoalsScreenSettings() = default;
  ViewType viewType = ViewType::add;
  std::weak_ptr<GoalsViewControllerDelegate> delegate;
};

}  // namespace vantaline
