// NavigationManager: replaces the whole screen hierarchy of the app delegate's window with a new
// root screen inside a new BaseNavigationController, without animation; whatever was shown or
// presented before is released. Without an AppDelegate or its window nothing changes. Main
// thread only.
#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace vantaline {

class NavigationManager {
 public:
  static NavigationManager& shared();

  void makeRoot(const std::shared_ptr<platform::ui::ViewController>& screen);
  // The sign-in screen ("SignInViewController" of the storyboard "Account") as the root; a build
  // whose storyboard lacks the scene keeps the window as it is.
  void showSignInAsRoot();

 private:
  NavigationManager() = default;
};

}  // namespace vantaline
