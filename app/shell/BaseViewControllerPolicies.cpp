/*
 * Moves the user between the account screens that deal with terms and studies, and opens policy
 * links. The screen changes work on the current navigation stack and do nothing when there is
 * none, while a link needs only a network connection.
 */
#include "account/PilotStudyViewController.h"
#include "account/SignUpViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseViewController.h"
#include "ui/ShellServices.h"

namespace vantaline {

void BaseViewController::showPilotStudy(std::shared_ptr<UserAccount> userAccount,
                                        const std::string& studyPolicyForUserType) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto screen = platform::ui::Storyboard::named("Account")->instantiate<PilotStudyViewController>(
      "PilotStudyViewController");
  if (!screen)
    return;
  // A null account leaves the view model's own account in place instead of clearing it.
  if (userAccount)
    screen->viewModel->userAccount = std::move(userAccount);
  screen->studyPolicyForUserType = studyPolicyForUserType;
  navigation->pushViewController(screen, true);
}

void BaseViewController::showMigratedUserTerms(std::shared_ptr<UserAccount> userAccount) {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  navigation->pushViewController(
      TermsAndConditionsViewController::instantiate(true, std::move(userAccount),
                                                    TermsAndConditionScreenFlow::signIn),
      true);
}

void BaseViewController::popToSignUpScreen() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // The first sign-up screen found is the target, and the loop ends with the pop, so it does not
  // go on over a stack that has just changed. With no sign-up screen, the user stays where they
  // are.
  for (const auto& screen : navigation->viewControllers())
    if (std::dynamic_pointer_cast<SignUpViewController>(screen)) {
      navigation->popToViewController(screen.get(), true);
      return;
    }
}

void BaseViewController::openPolicyLink(const std::optional<std::string>& url) {
  if (!url)
    return;
  // Offline, the user gets an alert in place of a page that could not load.
  if (isNetworkReachable()) {
    openExternalURL(*url);
    return;
  }
  showAlert(noInternetConnectionText());
}

}  // namespace vantaline
