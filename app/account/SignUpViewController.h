// SignUpViewController: the sign-up screen (storyboard "Account"). The form takes a name, an
// e-mail address, the password twice, a country and, where the country has them, a state; a
// bubble under the password field lists the rule's conditions as they are met. The password
// fields take no character beyond the rule's longest password (20 or 128). The chosen country
// becomes the app's current country at once: it sets the password rule, the state row and the
// regional notices (the privacy-notice link in some North American countries, the data-security
// disclaimer elsewhere); Back restores the saved country.
//
// Next (verifyemail) checks every field and shows each failure in the red box under its field,
// the first one also announced to the screen reader 3 s later; a valid form asks
// "/force-update" for the server settings and stores them, then creates the account: a
// local-only one for a full-offline country, otherwise "/signup" with the form's sign-up body,
// which continues on the e-mail verification screen (handed the form) or shows the refusal in
// an alert while the form keeps its values. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CountryView.h"
#include "account/SignUpViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"
#include "screen/BaseViewController.h"
#include "ui/CustomPickerView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace platform::ui

namespace vantaline {

class ErrorView;

class SignUpViewController : public BaseViewController,
                             public platform::ui::TextFieldDelegate,
                             public CountryViewDelegate,
                             public CustomPickerViewDelegate {
 public:
  // The countries of the North American region that show the privacy-notice link.
  static const std::vector<std::string>& ccpaNoticeCountryCodes();
  // The size of the password rules' texts.
  static constexpr double passwordConditionFontSize = 13;
  // The tag of the state picker.
  static constexpr int statePickerTag = 1001;
  // A field's placeholder: the text in the forms' placeholder grey, apart from the typed text's
  // dark blue.
  static platform::graphics::AttributedString placeholderText(const std::string& text);

  SignUpViewController();

  std::shared_ptr<SignUpViewModel> signupViewModel = std::make_shared<SignUpViewModel>();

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

  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::Button> showPasswordButton;
  std::shared_ptr<platform::ui::Button> showConfirmPasswordButton;
  std::shared_ptr<platform::ui::Button> showPickerButton;
  std::shared_ptr<platform::ui::Button> statePickerButton;
  // The arrows at the trailing ends of the country and state boxes: both open a list.
  std::shared_ptr<platform::ui::ImageView> countryArrow;
  std::shared_ptr<platform::ui::ImageView> stateArrow;

  std::shared_ptr<platform::ui::View> countryView;
  std::shared_ptr<platform::ui::View> stateView;
  std::shared_ptr<platform::ui::ScrollView> scrollView;

  std::shared_ptr<platform::ui::Label> ccpaNoticeLabel;
  std::shared_ptr<platform::ui::View> disclaimerView;
  std::shared_ptr<platform::ui::Label> disclaimerLabel;
  // Always collapsed.
  std::shared_ptr<platform::ui::Label> hintLabel;

  // The password-rule bubble and its five conditions: length, digit, upper case, lower case,
  // punctuation.
  std::shared_ptr<platform::ui::View> passwordInstructionView;
  std::shared_ptr<platform::ui::ImageView> passwordInstructionImgView;
  std::shared_ptr<platform::ui::View> countStackView;
  std::shared_ptr<platform::ui::Label> countConditionLabel;
  std::shared_ptr<platform::ui::ImageView> countImageView;
  std::shared_ptr<platform::ui::View> numberStackView;
  std::shared_ptr<platform::ui::Label> numberConditionLabel;
  std::shared_ptr<platform::ui::ImageView> numberImageView;
  std::shared_ptr<platform::ui::View> uppercaseStackView;
  std::shared_ptr<platform::ui::Label> uppercaseConditionLabel;
  std::shared_ptr<platform::ui::ImageView> uppercaseImageView;
  std::shared_ptr<platform::ui::View> lowercaseStackView;
  std::shared_ptr<platform::ui::Label> lowercaseConditionLabel;
  std::shared_ptr<platform::ui::ImageView> lowercaseImageView;
  std::shared_ptr<platform::ui::View> specialCaseStackView;
  std::shared_ptr<platform::ui::Label> specialCaseConditionLabel;
  std::shared_ptr<platform::ui::ImageView> specialCaseImageView;
  // The bubble's image: "PasswordBubbleSmall" under the new rule, "PasswordBubble" under the old.
  std::string passwordBubbleImageName;

  std::weak_ptr<platform::ui::TextField> activeField;
  // Row of the chosen country in the selectable-country list, and of the chosen state.
  int countryIndex = 0;
  int stateIndex = 0;
  // The suffix of the show/hide buttons' accessibility labels.
  std::string buttonSelected;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void backAction() override;
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  // Actions.
  void showOrHidePassword();
  void showOrHideConfirmPassword();
  void dismissKeyboard();
  void handleAppEnterInForeground();
  // The password field's editing change: the bubble's conditions follow the text.
  void textFieldDidChange();

  // Text-field delegate.
  bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  // Refuses a change that makes a password field longer than the rule allows.
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

  // Shows or hides the password-rule bubble (its image and conditions those of the rule in
  // force) and scrolls the form to (x, y) when it is more than 3 points away.
  void updatePasswordInstructions(bool hidden, double x, double y);

  // --- Country, state and regional notices ---
  // Applies the row countryIndex of the list (nothing for an empty list).
  void applyCountryRow(const std::vector<Country>& countries);
  // Makes the account's country the app's current country, with its region, rule and analytics.
  void applySelectedCountry();
  // The privacy-notice link, the disclaimer and the state row of the country.
  void updateRegionViews(const std::string& countryCode);
  // Clears the chosen state and sets the state placeholder.
  void resetStateSelection();
  void showCountryPicker();
  void showStatePicker();
  void openCCPAUrlLink();
  void didSelectCountryName(const std::string& countryNameKey) override;
  void didSelectCountryCode(const std::string& countryCode) override;
  void didSelectCountryRow(int row) override;
  void customPickerView(CustomPickerView& view, int didSelectRow, int inComponent) override;

  // --- Next ---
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
  // Pushes the e-mail verification screen with the form's account.
  virtual void showEmailVerification();

 protected:
  // Where a new local-only account goes on: the start-up's continuation after a sign-in.
  virtual void continueAfterLocalOnlySignUp(const std::shared_ptr<UserAccount>& account);

 private:
  void buildViews();
  void layoutForm();
  // Copies the typed name, address and password into the account; an empty field keeps the
  // account's earlier value.
  void copyFormValues();
  std::string emptyMessage(const platform::ui::TextField& field);
  bool fail(const platform::ui::TextField& field, ErrorView& errorView, const std::string& message);
  void hideActivityIndicator();
  bool isFullOfflineCountrySelected() const;
  void updatePasswordConditions();
  void toggleSecureEntry(platform::ui::TextField& field,
                         platform::ui::Button& button,
                         const std::string& action);
  std::shared_ptr<SignUpViewController> selfScreen();

  platform::NotificationCenter::Token foregroundObserver_;
};

}  // namespace vantaline
