// The sign-in screen's hand-over to its completion: a successful answer, the biometric resume and
// the full-offline start go to SignInCompletion, with the screen's form cell as what it reads and
// where it shows errors.
#include "account/SignInCompletion.h"
#include "account/SignInViewController.h"
#include "account/UserAccount.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/TextField.h"

namespace vantaline {

namespace signinscreen {

class ScreenCompletionHost : public SignInCompletionHost {
 public:
  explicit ScreenCompletionHost(SignInViewController& screen) : screen_(screen) {}

  void showSignInError(const std::string& message) override {
    if (auto cell = screen_.signInCell())
      cell->showError(message, platform::graphics::AttributedString());
  }
  std::string signInEmailText() override {
    auto cell = screen_.signInCell();
    return cell && cell->emailTextField ? cell->emailTextField->text() : std::string();
  }
  std::shared_ptr<UserAccount> ensureSelectedCountry() override {
    screen_.ensureSelectedCountry();
    auto cell = screen_.signInCell();
    return std::make_shared<UserAccount>(cell ? cell->userAccount : UserAccount());
  }
  // The base screens' post-sign-in routing: policies and consents, the home set-up, then the
  // first route.
  void routeSignedInUser(const std::shared_ptr<UserAccount>& account) override {
    screen_.BaseViewController::goToTermsAndPoliciesScreenOrNavigateToNextScreen(account);
  }

 private:
  SignInViewController& screen_;
};

}  // namespace signinscreen

SignInCompletion& SignInViewController::completion() {
  if (!completion_) {
    completionHost_ = std::make_unique<signinscreen::ScreenCompletionHost>(*this);
    completion_ = std::make_shared<SignInCompletion>(selfScreen(), completionHost_.get());
  }
  return *completion_;
}

void SignInViewController::signInSucceeded(const platform::Dictionary& answer,
                                           const std::string& email) {
  auto& handOver = completion();
  handOver.initialEmailAddress = initialEmailAddress;
  handOver.isDifferentUser = handOver.isDifferentUser || isDifferentUser;
  handOver.handleSignInAnswer(answer, email);
}

void SignInViewController::getStartedOffline(const std::string& countryCode) {
  completion().getStartedOffline(countryCode);
}

void SignInViewController::biometricSignIn() {
  completion().biometricSignIn();
}

}  // namespace vantaline
