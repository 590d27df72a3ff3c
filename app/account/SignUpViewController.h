// SignUpViewController: the sign-up screen (storyboard "Account"). Next (verifyemail) checks
// every field and shows each failure in the red box under its field, the first one also
// announced to the screen reader 3 s later; a valid form asks "/force-update" for the server
// settings and stores them, then creates the account: a local-only one for a full-offline
// country, otherwise "/signup" with the form's sign-up body, which continues on the e-mail
// verification screen or shows the refusal in an alert while the form keeps its values. The
// password fields take no character beyond the rule's longest password (20 or 128). Main thread
// only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/SignUpViewModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"
#include "shell/BaseViewController.h"

namespace vantaline {

class ErrorView;

class SignUpViewController : public BaseViewController, public platform::ui::TextFieldDelegate {
 public:
  SignUpViewController();

  std::shared_ptr<SignUpViewModel> viewModel = std::make_shared<SignUpViewModel>();

  std::shared_ptr<platform::ui::TextField> nameTextField;
  std::shared_ptr<platform::ui::TextField> emailTextField;
  std::shared_ptr<platform::ui::TextField> passwordTextField;
  std::shared_ptr<platform::ui::TextField> confirmPasswordTextField;
  std::shared_ptr<platform::ui::TextField> countryTextField;
  std::shared_ptr<platform::ui::TextField> stateTextField;
  std::shared_ptr<ErrorView> nameErrorview;
  std::shared_ptr<ErrorView> emailErrorview;
  std::shared_ptr<ErrorView> passwordErrorview;
  std::shared_ptr<ErrorView> confirmPasswordErrorView;
  std::shared_ptr<ErrorView> countryErrorview;
  std::shared_ptr<ErrorView> stateErrorview;

  void viewDidLoad() override;
  // Refuses a change that makes a password field longer than the rule allows.
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

  // The Next button.
  void verifyemail();
  // Every field checked in order, each failure shown; true when the whole form is valid.
  bool validateAllFields();
  // One field checked: its error view shown with the failure or hidden; true when valid.
  bool validate(const platform::ui::TextField& field, ErrorView& errorView);

  void checkForceUpdate();
  void handleForceUpdateResponse(const platform::Dictionary& response);
  void continueSignUp();
  void handleSignUpResponse();
  virtual void showEmailVerification();

 protected:
  // The local-only account of a full-offline country.
  virtual void signUpAsLocalOnlyUser();

 private:
  // Copies the typed name, address and password into the account.
  void copyFormValues();
  std::string emptyMessage(const platform::ui::TextField& field);
  bool fail(const platform::ui::TextField& field, ErrorView& errorView, const std::string& message);
  void hideActivityIndicator();
  bool isFullOfflineCountrySelected() const;
};

}  // namespace vantaline
