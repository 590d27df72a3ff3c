// SignInViewController: the sign-in screen (storyboard "Account"). Its form belongs to the
// sign-in screens; here it is the scene the start-up and the sign-out make the root.
#pragma once

#include <memory>

#include "shell/BaseViewController.h"

namespace platform::ui {
class Window;
}

namespace vantaline {

class SignInViewController : public BaseViewController {
 public:
  // Makes a BaseNavigationController around "SignInViewController" of the storyboard "Account"
  // the window's root and shows the window; nothing without a window or that scene.
  static void setAsRoot(const std::shared_ptr<platform::ui::Window>& window);
};

}  // namespace vantaline
