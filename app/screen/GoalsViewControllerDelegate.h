// The goal set-up screen ("GoalsViewController" of the storyboard "Profile") as the screens that
// open it see it: what they set on it and the delegate it tells when it closes. The screen
// itself belongs to the account folder; screens below that folder (the weight histories) open it
// by name and reach it through GoalsScreenSettings.
#pragma once

#include <memory>

namespace vantaline {

// Why the goal set-up opens (1 is the profile's own opening, which the histories use too; edit
// is a goal changed from a dashboard tile).
enum class GoalsViewType { initial, profile, add, pair, edit };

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
  GoalsViewType viewType = GoalsViewType::initial;
  std::weak_ptr<GoalsViewControllerDelegate> delegate;
};

}  // namespace vantaline
