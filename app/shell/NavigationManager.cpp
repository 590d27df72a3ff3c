/*
 * Replaces the root screen of the app delegate's window. showSignInAsRoot creates the sign-in
 * screen and hands it to makeRoot, which does the wrapping and the swap and gives up before
 * touching the window when a piece is absent.
 */
#include "shell/NavigationManager.h"

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"

namespace vantaline {

NavigationManager& NavigationManager::shared() {
  // The instance is never deleted, so it stays usable while other static objects are destroyed at
  // exit.
  static NavigationManager* instance = new NavigationManager();
  return *instance;
}

void NavigationManager::makeRoot(const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (!screen)
    return;
  auto navigation = BaseNavigationController::make(screen);
  auto delegate = AppDelegate::current();
  if (!delegate || !delegate->window())
    return;
  auto window = delegate->window();
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
}

void NavigationManager::showSignInAsRoot() {
  auto storyboard = platform::ui::Storyboard::named("Account");
  // A build without the sign-in scene keeps the window as it is.
  if (!storyboard->contains("SignInViewController"))
    return;
  makeRoot(storyboard->instantiateViewController("SignInViewController"));
}

}  // namespace vantaline
