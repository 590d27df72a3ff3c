// EmailVerificationViewController: the screen after a successful sign-up (storyboard "Account"):
// it asks the user to confirm the e-mail address, can have the verification e-mail sent again
// (only where the region offers it) and leads back to the sign-in screen with the address kept
// for its e-mail field. Every opener sets the view model's account and pushes the screen.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

struct UserAccount;

class EmailVerificationViewModel : public std::enable_shared_from_this<EmailVerificationViewModel> {
 public:
  EmailVerificationViewModel();

  // The sign-up form whose e-mail address is used.
  std::shared_ptr<UserAccount> userAccount;
  // The last resend answer.
  platform::Dictionary apiStaus;

  // Whether a resend can go out: an account with an e-mail address.
  bool canResendVerificationEmail() const;
  // POST "/resend-verification" {"emailAddress"} with the address as typed; apiStaus takes the
  // answer, then the completion runs (main queue). Without an address nothing is sent and the
  // completion is not called.
  void resendVerificationEmail(std::function<void()> completion);
};

class EmailVerificationViewController : public BaseViewController {
 public:
  EmailVerificationViewController();

  // What the user is asked to do: open the link the e-mail holds, then sign in.
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Button> signInButton;
  std::shared_ptr<platform::ui::Button> resendEmailButton;
  std::shared_ptr<EmailVerificationViewModel> viewModel;

  void viewDidLoad() override;
  // Each appearance confirms the new account with the success haptic.
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The resend: the activity indicator shows only while a request is out.
  void resendEmailAction();
  void showResendAnswer();
  // Saves the country, keeps the address for the sign-in screen ("emailAddressForSignUp", lower
  // case, Base64) and pops to the root.
  void signInAction();

  // "email_sent_successfully" in a pop-up without buttons.
  static void showEmailSentAlert();

 private:
  void buildViews();
};

}  // namespace vantaline
