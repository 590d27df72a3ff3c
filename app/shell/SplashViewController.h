// SplashViewController: the first screen (storyboard "Account", identifier
// "SplashViewController"). It is shown while the app decides where to go and then shows the
// screen it is handed as the window's root.
#pragma once

#include <memory>

#include "shell/BaseViewController.h"

namespace vantaline {

class SplashViewController : public BaseViewController {
 public:
  // Made by the launch rather than by a sign-out.
  bool isLoadedFromDidFinishLaunch = true;

  // Makes the screen the root of the window the splash screen is in (or of the key window).
  void show(const std::shared_ptr<platform::ui::ViewController>& next);
};

}  // namespace vantaline
