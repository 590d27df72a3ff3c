/*
 * Checks the sign-up form and takes a valid one to a new account. verifyemail starts the chain:
 * validateAllFields runs validate on the fields, checkForceUpdate asks for the server settings,
 * and handleForceUpdateResponse stores them and calls continueSignUp. That either signs in locally
 * or sends the form and ends in handleSignUpResponse. The steps share signupViewModel, whose
 * userAccount is passed on to the next screens and whose apiStaus holds the sign-up answer. The
 * request callbacks hold the screen weakly, so an answer that arrives after it is gone is dropped.
 */
#include "account/SignUpViewController.h"

#include <algorithm>
#include <cctype>

#include "account/EmailVerificationViewController.h"
#include "account/PolicyDocumentViewControllers.h"
#include "account/SignInCompletion.h"
#include "account/TellUsAboutYourSelfViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "analytics/WQAnalytics.h"
#include "network/ApplicationRequestTypes.h"
#include "network/WebService.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/AppHost.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace signupscreen {

// The cast keeps bytes above 127, as in UTF-8 names, from reaching isspace as negative values, for
// which its behaviour is undefined.
bool isTrimmedSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Blank text makes the two searches cross: for two spaces, begin stands at the end and end at the
// start, so the comparison yields an empty string instead of building one from a reversed range.
std::string trimmedText(const std::string& text) {
  auto begin = std::find_if_not(text.begin(), text.end(), isTrimmedSpace);
  auto end = std::find_if_not(text.rbegin(), text.rend(), isTrimmedSpace).base();
  return begin < end ? std::string(begin, end) : std::string();
}

// Only blanks (spaces) removed at both ends: the password's leading or trailing space check.
std::string withoutOuterSpaces(const std::string& text) {
  auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos)
    return {};
  // For " ab " begin is 1 and the last non-space is at 2, so the length is 2 - 1 + 1 = 2. The
  // second search cannot fail, since the first one found a character.
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Anything but a boolean true counts as false, so an answer whose flag has another type is handled
// as a refusal.
bool isTrue(const platform::Value& value) {
  return value.isBool() && value.boolValue();
}

}  // namespace signupscreen

SignUpViewController::SignUpViewController() {
  nameTextField = std::make_shared<platform::ui::TextField>();
  emailTextField = std::make_shared<platform::ui::TextField>();
  passwordTextField = std::make_shared<platform::ui::TextField>();
  confirmPasswordTextField = std::make_shared<platform::ui::TextField>();
  countryTextField = std::make_shared<platform::ui::TextField>();
  stateTextField = std::make_shared<platform::ui::TextField>();
  passwordTextField->isSecureTextEntry = true;
  confirmPasswordTextField->isSecureTextEntry = true;
  buttonSelected = localized("def_button_selected");
  nameErrorview = ErrorView::create();
  emailErrorview = ErrorView::create();
  passwordErrorview = ErrorView::create();
  confirmPasswordErrorView = ErrorView::create();
  countryErrorview = ErrorView::create();
  stateErrorview = ErrorView::create();
  // The fields get tags 1 to 6 in this order and each error view its field's tag plus tagOffset,
  // so the state pair ends at 6 and 6 + tagOffset. The pairs copy only pointers, so the tags land
  // on the members' own objects.
  int tag = 1;
  for (const auto& [field, errorView] :
       {std::pair{nameTextField, nameErrorview}, std::pair{emailTextField, emailErrorview},
        std::pair{passwordTextField, passwordErrorview},
        std::pair{confirmPasswordTextField, confirmPasswordErrorView},
        std::pair{countryTextField, countryErrorview}, std::pair{stateTextField, stateErrorview}}) {
    field->setTag(tag);
    errorView->setTag(tag + signupViewModel->tagOffset);
    errorView->setHidden(true);
    ++tag;
  }
}

// Fields are told apart by address, so the argument must be the screen's own object and not a
// copy. validate deals with a blank state before it gets here.
std::string SignUpViewController::emptyMessage(const platform::ui::TextField& field) {
  if (&field == nameTextField.get())
    return localized("sign_up_user_name_empty");
  if (&field == emailTextField.get())
    return localized("sign_up_email_empty");
  if (&field == passwordTextField.get() || &field == confirmPasswordTextField.get())
    return localized("sign_up_password_empty");
  if (&field == countryTextField.get())
    return localized("sign_up_country_selection_error_message");
  return localized("def_dashboard_enter_details");
}

// Returns false so that validate can show a failure and report it in one statement. The flag lets
// only the first failure be announced until validateAllFields clears it for the next pass.
bool SignUpViewController::fail(const platform::ui::TextField&,
                                ErrorView& errorView,
                                const std::string& message) {
  errorView.errorLabel->setText(message);
  errorView.setHidden(false);
  if (!isErrorAnnouncementDone) {
    announceForAccessibilityAfterDelay(message);
    isErrorAnnouncementDone = true;
  }
  return false;
}

bool SignUpViewController::validate(const platform::ui::TextField& field, ErrorView& errorView) {
  // A message shown or hidden moves the rows below it.
  view()->setNeedsLayout();
  using signupscreen::trimmedText;
  // A field with the keyboard in it passes unchecked and loses its message. verifyemail therefore
  // ends editing first; otherwise the focused field would slip through the full check.
  if (field.isEditing()) {
    errorView.setHidden(true);
    return true;
  }
  const std::string trimmed = trimmedText(field.text());
  // With a password typed, a blank confirmation is a mismatch. When both are blank, the check
  // below gives the empty-password text instead.
  if (&field == confirmPasswordTextField.get() && !passwordTextField->text().empty() &&
      trimmed.empty())
    return fail(field, errorView, localized("sign_up_confirm_password_invalid"));
  if (trimmed.empty()) {
    // A blank state takes its own path, because its message is the region's placeholder text with
    // a full stop, not one from emptyMessage.
    if (&field != stateTextField.get())
      return fail(field, errorView, emptyMessage(field));
    if (!signupViewModel->isCountrySelectionRequired())
      return false;
    auto placeholder = RegionSettingsManager::shared().defaultStateSelectionText();
    if (!placeholder)
      return false;
    return fail(field, errorView, *placeholder + ".");
  }
  // The checks from here on take the text as typed, not the trimmed copy, so outer spaces still
  // count.
  const std::string& text = field.text();
  if (&field == emailTextField.get() && !isValidEmail(text))
    return fail(field, errorView, localized("def_invalid_email"));
  if (&field == passwordTextField.get()) {
    // A difference in size means a space at either end: " abc" has 4 characters and 3 without it.
    // This comes before the rule check so that the user gets the more exact message.
    if (signupscreen::withoutOuterSpaces(text).size() != text.size())
      return fail(field, errorView, localized("error_codes_password_empty_space"));
    if (!signupViewModel->isValidPassword(text))
      return fail(field, errorView, localized("error_codes_invalid_password_format"));
  }
  // The literal "Select" in the box stands for no choice and is refused like an empty country.
  if (&field == countryTextField.get() && text == "Select")
    return fail(field, errorView, localized("sign_up_country_selection_error_message") + ".");
  if (&field == confirmPasswordTextField.get() && text != passwordTextField->text())
    return fail(field, errorView, localized("sign_up_confirm_password_invalid"));
  errorView.setHidden(true);
  return true;
}

// validate stands on the left of each && so that it runs even after an earlier failure. With valid
// first, the operator would skip it and the later fields would show no message.
bool SignUpViewController::validateAllFields() {
  isErrorAnnouncementDone = false;
  bool valid = validate(*nameTextField, *nameErrorview);
  valid = validate(*emailTextField, *emailErrorview) && valid;
  valid = validate(*passwordTextField, *passwordErrorview) && valid;
  valid = validate(*confirmPasswordTextField, *confirmPasswordErrorView) && valid;
  if (!signupViewModel->isCountrySelectionRequired())
    return valid;
  valid = validate(*countryTextField, *countryErrorview) && valid;
  auto& manager = RegionSettingsManager::shared();
  // The state counts only if the current country is known and has states; otherwise a blank state
  // does not hold up the form.
  if (auto code = manager.selectedCountry())
    if (auto country = manager.countryWithCode(*code); country && !country->states.empty())
      valid = validate(*stateTextField, *stateErrorview) && valid;
  return valid;
}

void SignUpViewController::verifyemail() {
  // Editing must end before the check, since validate lets a field that is being edited pass. The
  // values are copied whether or not the form then proves valid.
  view()->endEditing(true);
  copyFormValues();
  isErrorAnnouncementDone = false;
  // The messages start at the top of the form: the bubble goes and the form scrolls up.
  updatePasswordInstructions(true, 0, 0);
  if (!validateAllFields())
    return;
  WQAnalytics::shared().trackAction("CREATE_YOUR_ACCOUNT_NEXT_TERM_ACTION", "CREATE_ACCOUNT", {});
  // The indicator stays up during the request; handleForceUpdateResponse takes it down on success
  // and failure alike.
  startLoadingIndicator();
  checkForceUpdate();
}

void SignUpViewController::checkForceUpdate() {
  std::weak_ptr<SignUpViewController> weak = selfScreen();
  CloudDataManager::performApplicationRequest(
      ApplicationRequestType(ApplicationRequestType::Case::forceUpdate),
      [weak](const platform::Dictionary& response) {
        if (auto self = weak.lock())
          self->handleForceUpdateResponse(response);
      },
      WebService::create());
}

// A refusal ends the sign-up here with the server's message or a general one. A success without a
// "data" dictionary stores nothing from it but still goes on to continueSignUp.
void SignUpViewController::handleForceUpdateResponse(const platform::Dictionary& response) {
  hideActivityIndicator();
  if (!signupscreen::isTrue(response["success"])) {
    showAlert(localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
    return;
  }
  if (const platform::Dictionary* data = response["data"].asDictionary()) {
    auto defaults = platform::UserDefaults::standard();
    // An answer without a text version overwrites the stored one with "v1".
    const std::string* version = (*data)["policyVersion"].asString();
    defaults->setObject(platform::Value(version ? *version : std::string("v1")), "policyVersion");
    defaults->synchronize();
    // Unlike the version, this setting has no default: if the answer has no boolean for it, the
    // value stored earlier stays.
    if (const platform::Value show = (*data)["showStudyPolicy"]; show.isBool()) {
      defaults->setBool(show.boolValue(), "showStudyPolicy");
      defaults->synchronize();
    }
    if (auto delegate = AppHost::current())
      delegate->applyConsentPlatformSetting(*data);
  }
  RegionSettingsManager::shared().saveDeviceLanguage(false);
  continueSignUp();
}

// Reads the manager's current country, which applySelectedCountry sets, not the account's. With no
// country or an unknown code the result is false, and the sign-up goes to the server.
bool SignUpViewController::isFullOfflineCountrySelected() const {
  auto& manager = RegionSettingsManager::shared();
  auto code = manager.selectedCountry();
  if (!code)
    return false;
  auto country = manager.countryWithCode(*code);
  return country && country->fullOffline;
}

void SignUpViewController::continueSignUp() {
  if (isFullOfflineCountrySelected()) {
    auto account = signupViewModel->userAccount;
    if (!UserProfileManager::signInAsOfflineUser(account)) {
      showAlert(localized("def_something_went_wrong"));
      return;
    }
    // The local sign-in has already succeeded here; a user who does not count as full-offline
    // skips the profile questions.
    if (!UserProfileManager::isFullOfflineUser()) {
      continueAfterLocalOnlySignUp(account);
      return;
    }
    auto navigation = navigationController();
    auto profileQuestions =
        platform::ui::Storyboard::named("SetupProfile")
            ->instantiate<TellUsAboutYourSelfViewController>("TellUsAboutYourSelfViewController");
    // If the questions cannot be shown, the sign-up goes on without them, so the user who is
    // already signed in is not left on the form.
    if (!navigation || !profileQuestions) {
      continueAfterLocalOnlySignUp(account);
      return;
    }
    // The callback owns the account but not this screen: the questions screen does not keep the
    // form alive, and the continuation runs only if the form still exists.
    std::weak_ptr<SignUpViewController> weak = selfScreen();
    profileQuestions->callBackFromSignInView = [weak, account] {
      if (auto self = weak.lock())
        self->continueAfterLocalOnlySignUp(account);
    };
    navigation->pushViewController(profileQuestions, true);
    return;
  }
  // Started again because handleForceUpdateResponse hid the indicator before calling this method.
  startLoadingIndicator();
  std::weak_ptr<SignUpViewController> weak = selfScreen();
  // The callback carries no result; handleSignUpResponse reads it from signupViewModel->apiStaus.
  signupViewModel->signUp([weak] {
    if (auto self = weak.lock())
      self->handleSignUpResponse();
  });
}

// The direct exits of continueSignUp and the questions screen's callback all end here, so an
// override changes each of them.
void SignUpViewController::continueAfterLocalOnlySignUp(
    const std::shared_ptr<UserAccount>& account) {
  handleLegacyAppMigrationState(account);
}

void SignUpViewController::handleSignUpResponse() {
  hideActivityIndicator();
  const platform::Dictionary& answer = signupViewModel->apiStaus;
  if (signupscreen::isTrue(answer["success"])) {
    // The leftover session is ended before the verification screen is pushed.
    SignUpViewModel::endLeftoverSession();
    showEmailVerification();
    return;
  }
  // The code is compared in upper case, so "processing_error" matches too. It gets the text for an
  // existing user in place of the server's own message.
  if (SignUpViewModel::upperCasedErrorCode(answer) == "PROCESSING_ERROR") {
    showAlert(localized("error_codes_user_and_email_exists"));
    return;
  }
  if (auto message = localizedErrorMessage(answer))
    showAlert(*message);
}

void SignUpViewController::showEmailVerification() {
  auto navigation = navigationController();
  auto verification =
      platform::ui::Storyboard::named("Account")->instantiate<EmailVerificationViewController>(
          "EmailVerificationViewController");
  if (!navigation || !verification)
    return;
  // Set before the push, so the account is in place when the screen appears. The pointer is handed
  // over here, while prepareForSegue copies the account itself.
  verification->viewModel->userAccount = signupViewModel->userAccount;
  navigation->pushViewController(verification, true);
}

// Both destinations get a copy of the account, guarded against a null pointer. A destination of
// another type is left as it is.
void SignUpViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                           platform::Object*) {
  if (segue.identifier == "EULAViewController") {
    if (auto eula = std::dynamic_pointer_cast<EULAViewController>(segue.destination)) {
      if (signupViewModel->userAccount)
        eula->viewModel->userAccount = *signupViewModel->userAccount;
      eula->isMigratedUserWithPendingTermsAgreement = false;
    }
    return;
  }
  if (segue.identifier != "TermsAndConditionsViewController")
    return;
  if (auto terms = std::dynamic_pointer_cast<TermsAndConditionsViewController>(segue.destination))
    if (signupViewModel->userAccount)
      terms->viewModel->userAccount = *signupViewModel->userAccount;
}

// Both response handlers call this first, so the overlay is gone before an alert or another screen
// comes up.
void SignUpViewController::hideActivityIndicator() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

}  // namespace vantaline
