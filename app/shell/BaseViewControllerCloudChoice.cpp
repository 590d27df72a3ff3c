/*
 * Creates the cloud choice screen from the Account storyboard, gives its view model the user
 * account, then pushes it; without a navigation controller or a screen of that class it does
 * nothing.
 */
#include "account/CloudNonCloudViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"

namespace vantaline {

void BaseViewController::showCloudNonCloudChoice(std::shared_ptr<UserAccount> userAccount) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto screen =
      platform::ui::Storyboard::named("Account")->instantiate<CloudNonCloudViewController>(
          "CloudNonCloudViewController");
  if (!screen)
    return;
  screen->viewModel->userAccount = std::move(userAccount);
  navigation->pushViewController(screen, true);
}

}  // namespace vantaline
