// CloudNonCloudViewController: the last step of sign-up in the "EU", "ME" and "AF" regions
// (storyboard "Account"). The user chooses whether the new account keeps its data in the cloud:
// the box is ticked whenever the screen comes into view; proceed with it ticked sends "/signup"
// with "cloudOpt" 1, unticked it first asks for confirmation and then sends "cloudOpt" 0. A
// submission stops the proceed button taking touches at once and sends 0.6 s later, so a second
// tap sends nothing. An accepted sign-up continues on the e-mail verification screen; after a
// refusal the confirmation's proceed returns to the sign-up screen. Main thread only.
#pragma once

#include <memory>

#include "account/UserAccount.h"
#include "platform/foundation/Value.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomCheckBox;

class NonCloudSelectionDelegate {
 public:
  virtual ~NonCloudSelectionDelegate() = default;
  virtual void confirmNonCloudSelection() = 0;
};

class CloudNonCloudViewModel : public std::enable_shared_from_this<CloudNonCloudViewModel> {
 public:
  std::shared_ptr<UserAccount> userAccount = std::make_shared<UserAccount>();
  // The answer of the last sign-up request.
  platform::Dictionary signupApiStatus;

  // Sends the account's consent sign-up body to "/signup"; the answer goes to signupApiStatus,
  // then the completion runs (main queue). An answer arriving after the model is gone is dropped.
  void signUp(std::function<void()> completion);
};

class CloudNonCloudViewController : public BaseViewController,
                                    public NonCloudSelectionDelegate,
                                    public CustomAlertViewActionDelegate {
 public:
  CloudNonCloudViewController();

  std::shared_ptr<platform::ui::Button> proceedButton;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<CustomCheckBox> cloudOptCheckBox;
  std::shared_ptr<platform::ui::Label> cloudOptLabel;
  std::weak_ptr<NonCloudSelectionDelegate> delegate;
  std::shared_ptr<CloudNonCloudViewModel> viewModel = std::make_shared<CloudNonCloudViewModel>();
  // The last sign-up answer of this screen was a refusal; cleared when the screen comes back.
  bool errorInResponse = false;
  // The tag of the alert that tells an address is already registered: its button leads back to
  // the sign-up form.
  static constexpr int knownAddressAlertTag = 1;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void proceedButtonAction();
  // Asks whether to go on without the cloud; nothing while the box is ticked.
  void confirmNonCloudSelection() override;
  // Proceed on the confirmation or on the e-mail-exists alert.
  void positiveButtonActionInView(CustomAlertView& view) override;

 private:
  void buildViews();
  void submit();
  void handleSignUpAnswer();
  void popToSignUp();
};

}  // namespace vantaline
