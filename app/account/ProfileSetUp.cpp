#include "account/ProfileSetUp.h"

#include "account/TellUsAboutYourSelfViewController.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/ViewClasses.h"

namespace vantaline {

void pushProfileSetup(platform::ui::ViewController& from, std::function<void()> completion) {
  auto navigation = from.navigationController();
  if (!navigation)
    return;
  auto screen =
      platform::ui::Storyboard::named("SetupProfile")
          ->instantiate<TellUsAboutYourSelfViewController>("TellUsAboutYourSelfViewController");
  if (!screen)
    return;
  screen->callBackFromSignInView = [completion = std::move(completion)] {
    if (completion)
      completion();
  };
  navigation->pushViewController(screen, true);
}

void registerProfileSetUpScreen() {
  // The set-up scene is made of the app's own views; whoever opens it needs them registered.
  registerViewClasses(platform::ui::ClassRegistry::shared());
  platform::ui::ClassRegistry::shared().registerClass<TellUsAboutYourSelfViewController>(
      "TellUsAboutYourSelfViewController");
  registerSetupHealthGoalClasses();
}

}  // namespace vantaline
