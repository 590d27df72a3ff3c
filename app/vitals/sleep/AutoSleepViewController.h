// AutoSleepViewController: the automatic sleep detection settings (storyboard "Profile",
// identifier = the class name), a plain scene for now that holds what its opener hands it: why it
// opens and the screen it tells when the setting changed (held weakly).
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace vantaline {

class AutoSleepViewControllerDelegate {
 public:
  virtual ~AutoSleepViewControllerDelegate() = default;
  // The automatic sleep detection was switched on or off.
  virtual void reloadSleepAfterAutoSleepChange() = 0;
};

class AutoSleepViewController : public BaseViewController {
 public:
  // Opened from the profile's settings, or to change the setting from a sleep view.
  enum class ViewType { settings, edit };
  ViewType viewType = ViewType::settings;
  std::weak_ptr<AutoSleepViewControllerDelegate> delegate;
};

}  // namespace vantaline
