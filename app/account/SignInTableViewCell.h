// SignInTableViewCell: the one row of the sign-in screen. It shows one of three faces: the
// country-first face (title and country field), the sign-in form (e-mail, password with
// show/hide, error area, sign-in, biometric, forgot-password, data-use and create-account
// buttons) and the offline landing of a full-offline country (title, country, get started). It
// checks the e-mail and the password itself, keeps the form's values in its UserAccount, and hands
// every request to its host through SignInTableViewCellDelegate; it never calls the web service.
// Its views are built in code. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CountryView.h"
#include "account/UserAccount.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;

// How the cell hands its requests to its host; every call is dropped without a host.
class SignInTableViewCellDelegate {
 public:
  virtual ~SignInTableViewCellDelegate() = default;
  virtual void signIn(const std::string& email,
                      const std::string& password,
                      const std::optional<std::string>& country) = 0;
  virtual void getStartedOffline(const std::string& countryCode) = 0;
  virtual void showDataUsageInfo() = 0;
  virtual void forgotPassword() = 0;
  virtual void createNewAccount() = 0;
};

class SignInTableViewCell : public platform::ui::TableViewCell,
                            public platform::ui::TextFieldDelegate,
                            public CountryViewDelegate {
 public:
  static constexpr int TAG_EMAIL_FIELD = 101;
  static constexpr int TAG_PASSWORD_FIELD = 102;
  static constexpr const char* reuseIdentifier = "SignInTableViewCell";
  // The whole text (as typed) must match it.
  static constexpr const char* emailPattern = "[^@ ]+@[^@ .]+\\.[^@ ]{1,}";
  static bool isValidEmail(const std::string& text);

  // Builds the views; awakeFromNib() styles and wires them (the host's table calls it once).
  static std::shared_ptr<SignInTableViewCell> create();
  SignInTableViewCell();

  // Outlets (owned here: the views are built in code).
  double emailLabelTopConstraints = 5;
  std::shared_ptr<platform::ui::ImageView> biometricImageView;
  std::shared_ptr<platform::ui::Button> biometricTitleButton;
  std::shared_ptr<platform::ui::View> biometricContainer;
  std::shared_ptr<platform::ui::Label> topTitle;
  std::shared_ptr<platform::ui::TextField> emailTextField;
  std::shared_ptr<platform::ui::Label> emailLabel;
  std::shared_ptr<platform::ui::TextField> passwordTextField;
  std::shared_ptr<platform::ui::Label> passwordLabel;
  std::shared_ptr<platform::ui::Button> showPasswordButton;
  std::shared_ptr<platform::ui::Label> errorLabel;
  std::shared_ptr<DayGreenNightBlueButton> dashboardButton;
  std::shared_ptr<platform::ui::View> errorView;
  std::shared_ptr<platform::ui::View> signUpOuterView;
  std::shared_ptr<platform::ui::View> countryView;
  std::shared_ptr<platform::ui::TextField> countryTextField;
  std::shared_ptr<platform::ui::Label> countryLabel;
  std::shared_ptr<platform::ui::Button> showPickerButton;
  // The arrow at the trailing end of the country field: a tap opens the country list.
  std::shared_ptr<platform::ui::ImageView> countryArrow;
  double heightConstraintForErrorView = 0;
  double heightConstantForCountryView = 0;
  std::shared_ptr<platform::ui::Label> tandryHintLabel;
  double topConstraintForTitleLabel = 20;
  double topConstraintForLogoImageView = 30;
  std::shared_ptr<platform::ui::ImageView> logoImageView;
  std::shared_ptr<platform::ui::View> passwordStackView;
  std::shared_ptr<platform::ui::View> emailErrorStackView;
  std::shared_ptr<platform::ui::Label> signInLabel;
  double topTitleHeightConstraint = 0;
  std::shared_ptr<DayGreenNightBlueButton> getStartedButton;
  std::shared_ptr<platform::ui::Button> howDataBeUsedButton;
  std::shared_ptr<platform::ui::Button> forgotPasswordButton;
  std::shared_ptr<platform::ui::Button> createNewAccountButton;

  std::function<void()> biometricAction;
  int countryIndex = 0;
  UserAccount userAccount;
  std::weak_ptr<SignInTableViewCellDelegate> delegate;
  // The order in which the screen reader visits the cell's views.
  std::vector<std::shared_ptr<platform::ui::View>> accessibilityOrder;

  void awakeFromNib() override;

  // Faces.
  void showForm(bool show);
  void showSignInForm(bool show);
  void showOfflineLanding(bool show);
  // A listed code becomes the selected country; the region moves the e-mail label and the hint.
  void applyCountry(const std::optional<std::string>& countryCode);

  void updateSignInButtonState();
  bool isCountryValid();
  void focusPasswordIfNeeded();
  void validateAndSignIn();
  // The attributed text when it is not empty, else the message; the area opens to fit it.
  void showError(const std::string& message,
                 const platform::graphics::AttributedString& attributedText);
  void hideError();

  // Actions.
  void signInButtonPressed();
  void showPasswordButtonPressed(platform::ui::Button& sender);
  void showCountryPicker();
  void forgotPasswordTapped();
  void createNewAccountTapped();
  void howDataBeUsedButtonTapped();
  void bioMetricAction();
  void textFieldDidChange();

  // The country list's choices, in the order the picker gives them.
  void didSelectCountryName(const std::string& nameKey) override;
  void didSelectCountryCode(const std::string& countryCode) override;
  void didSelectCountryRow(int row) override;
  void selectLocaleCountryIndex();
  void countryPickerDidHide();

  // Text-field delegate.
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void textFieldDidBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override;

  void layoutSubviews() override;

 private:
  void setAccessibilityOrder();
  void showValidationMessage(const std::string& key,
                             const std::shared_ptr<platform::ui::View>& field);
  void restorePlaceholder(platform::ui::TextField& field, const std::string& key);
  void clearPlaceholder(platform::ui::TextField& field);
  std::optional<Country> listedCountry(const std::optional<std::string>& code);
  bool awoken_ = false;
  // The lines along the bottom of the country, e-mail and password fields, which have no frame of
  // their own on the blue form.
  std::vector<std::pair<std::shared_ptr<platform::ui::View>, std::shared_ptr<platform::ui::View>>>
      fieldLines_;
};

}  // namespace vantaline
