// PasswordResetViewController: the password reset screen (storyboard "Account"), pushed from the
// sign-in screen's forgot-password link with the address typed there. One e-mail field, a country
// field while a country must still be chosen, the reset button, an error view for a malformed
// address and a message label. The reset request is its only request: three answers
// ("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER", "PROCESSING_ERROR", "INVALID_RESPONSE", in any case)
// show their error text; every other answer shows the confirmation with its support link, so the
// screen never tells whether an address has an account. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/CountryView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
class View;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace vantaline {

struct UserAccount;
class ErrorView;

class PasswordResetViewModel : public std::enable_shared_from_this<PasswordResetViewModel> {
 public:
  PasswordResetViewModel();

  // The address to send: set when the e-mail field ends editing with a non-empty text.
  std::optional<std::string> emailAddress;
  // The last answer of the reset request.
  platform::Dictionary apiStaus;
  // The country list and the country chosen on the screen.
  std::shared_ptr<UserAccount> userAccount;

  // POST "/forgot-password" {"emailAddress", "app"} without a token; the completion runs on the
  // main queue after apiStaus took the answer. Without an address nothing is sent and the
  // completion is not called.
  void requestPasswordReset(std::function<void()> completion);
  // The localised "reset_password_message" with its "[ " and " ]" markers removed, in
  // "Lato-Regular" 13, the part between them underlined.
  platform::graphics::AttributedString resetMessageAttributedText() const;
  // Where the link lies in the confirmation's text.
  static platform::ui::TextRange resetMessageLinkRange();
};

class PasswordResetViewController : public BaseViewController,
                                    public platform::ui::TextFieldDelegate,
                                    public CountryViewDelegate {
 public:
  PasswordResetViewController();

  std::shared_ptr<platform::ui::TextField> emailTextField;
  std::shared_ptr<platform::ui::Button> resetButton;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<ErrorView> errorView;
  std::shared_ptr<platform::ui::View> countryView;
  std::shared_ptr<platform::ui::TextField> countryTextField;
  std::shared_ptr<platform::ui::Button> showPickerButton;
  // The address handed over by the sign-in screen before the view loads.
  std::string emailString;
  std::shared_ptr<PasswordResetViewModel> viewModel;
  int countryIndex = 0;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override;

  // Enabled with alpha 1 for a non-blank address and a valid country; else disabled, alpha 0.5.
  void updateResetButtonState();
  void resetPasswordAction();
  void showResetAnswer();
  void messageLabelTapWithGesture(const platform::ui::TapGestureRecognizer& tap);
  void contactUsTapped();
  void backAction() override;
  // The country button: the row countryIndex taken at once, then the picker of the offered
  // countries.
  void showCountryPicker();
  // The country picker's report of a choice.
  void didSelectCountryName(const std::string& countryNameKey) override;
  void didSelectCountryCode(const std::string& countryCode) override;
  void didSelectCountryRow(int row) override;

  // Text-field delegate.
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;

 private:
  void buildViews();
  // The form across its column; the red box as tall as its message, and the button and the
  // message label below it.
  void layOutBelowErrorBox();
  bool messageLabelTappable_ = false;
  // The e-mail field's white line.
  std::shared_ptr<platform::ui::View> emailLine_;
};

}  // namespace vantaline
