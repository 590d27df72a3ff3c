#include "account/SignInViewController.h"

#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "shell/BaseNavigationController.h"

namespace vantaline {

void SignInViewController::setAsRoot(const std::shared_ptr<platform::ui::Window>& window) {
  if (!window)
    return;
  auto signIn = platform::ui::Storyboard::named("Account")->instantiate<SignInViewController>(
      "SignInViewController");
  if (!signIn)
    return;
  window->setRootViewController(BaseNavigationController::make(signIn));
  window->makeKeyAndVisible();
}

}  // namespace vantaline
