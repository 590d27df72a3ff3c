/*
 * Builds, styles and lays out the sign-in row, and turns taps and typing into calls on the host.
 * The constructor makes the view tree and awakeFromNib() wires it and picks the first face from
 * the region settings. After that, handlers change hidden flags, a few layout numbers and
 * userAccount, then ask for a new layout. layoutSubviews() reads those flags and numbers to stack
 * the visible views from top to bottom, and may give the password field the focus at the end. A
 * sign-in attempt passes from the button or the return key through validateAndSignIn(), which
 * either opens the error area or calls the delegate.
 */
#include "account/SignInTableViewCell.h"

#include <algorithm>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "region/AppIconsManager.h"
#include "region/RegionSettingsManager.h"
#include "ui/BiometricHandler.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DropDownArrow.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace signincell {

using platform::graphics::Color;
using platform::ui::Rect;
using View = platform::ui::View;

constexpr const char* kSignInCellScreen = "SIGN_IN";
constexpr double kSignInCellMargin = 24;

std::shared_ptr<platform::ui::Label> makeLabel(const std::string& text,
                                               FontStyle style,
                                               double size) {
  auto label = std::make_shared<platform::ui::Label>();
  label->setText(text);
  label->setFont(appFont(style, size));
  label->setTextColor(Color::whiteColor());
  return label;
}

// Takes a localization key, not the text to show. The country, e-mail and password fields all use
// it, so their hints share one light white style and differ only by key and size.
platform::graphics::AttributedString whitePlaceholder(const std::string& key, double size) {
  platform::graphics::TextAttributes attributes;
  attributes.font = appFont(FontStyle::light, size);
  attributes.foregroundColor = Color::whiteColor();
  return platform::graphics::AttributedString(localized(key), attributes);
}

// The button comes back without a target or a parent view: the caller has to wire it and add it.
std::shared_ptr<platform::ui::Button> underlinedLinkButton(const std::string& key) {
  auto button = std::make_shared<platform::ui::Button>();
  platform::graphics::TextAttributes attributes;
  attributes.font = appFont(FontStyle::bold, 13);
  attributes.foregroundColor = Color::whiteColor();
  attributes.underline = true;
  button->setAttributedTitle(platform::graphics::AttributedString(localized(key), attributes));
  return button;
}

// Strips the given characters from both ends and leaves those inside: "  a b " with a space gives
// "a b". Text made only of such characters gives "", and that early return is needed because
// substr() throws when its start is npos. Once a first kept character is found, a last one must
// exist too, so the second search needs no check.
std::string trimmedOf(const std::string& text, const std::string& characters) {
  const auto first = text.find_first_not_of(characters);
  if (first == std::string::npos)
    return "";
  const auto last = text.find_last_not_of(characters);
  return text.substr(first, last - first + 1);
}

// Takes "shown" where the views take "hidden", and passes over a null pointer.
void setShown(const std::shared_ptr<View>& view, bool shown) {
  if (view)
    view->setHidden(!shown);
}

}  // namespace signincell

namespace cellns = signincell;

bool SignInTableViewCell::isValidEmail(const std::string& text) {
  static const auto pattern = platform::Regex::create(emailPattern);
  return pattern && pattern->matchesWhole(text);
}

// Wiring is a second step because awakeFromNib() needs a shared pointer to the cell, and none
// exists while the constructor is still running. A cell made with make_shared alone has its views
// but no texts, targets or face.
std::shared_ptr<SignInTableViewCell> SignInTableViewCell::create() {
  auto cell = std::make_shared<SignInTableViewCell>();
  cell->awakeFromNib();
  return cell;
}

SignInTableViewCell::SignInTableViewCell() {
  using platform::ui::Button;
  using platform::ui::ImageView;
  using platform::ui::Label;
  using platform::ui::TextField;
  // A starting value only: validateAndSignIn() replaces it with the typed address once that has
  // passed the checks.
  userAccount.email = UserProfileManager::currentUserEmail();
  logoImageView = std::make_shared<ImageView>();
  topTitle = std::make_shared<Label>();
  countryView = std::make_shared<View>();
  countryLabel = std::make_shared<Label>();
  countryTextField = std::make_shared<TextField>();
  showPickerButton = std::make_shared<Button>();
  signInLabel = std::make_shared<Label>();
  tandryHintLabel = std::make_shared<Label>();
  emailLabel = std::make_shared<Label>();
  emailTextField = std::make_shared<TextField>();
  emailErrorStackView = std::make_shared<View>();
  passwordLabel = std::make_shared<Label>();
  passwordStackView = std::make_shared<View>();
  passwordTextField = std::make_shared<TextField>();
  showPasswordButton = std::make_shared<Button>();
  errorView = std::make_shared<View>();
  errorLabel = std::make_shared<Label>();
  dashboardButton = std::make_shared<DayGreenNightBlueButton>();
  getStartedButton = std::make_shared<DayGreenNightBlueButton>();
  howDataBeUsedButton = std::make_shared<Button>();
  forgotPasswordButton = std::make_shared<Button>();
  signUpOuterView = std::make_shared<View>();
  createNewAccountButton = std::make_shared<Button>();
  biometricContainer = std::make_shared<View>();
  biometricImageView = std::make_shared<ImageView>();
  biometricTitleButton = std::make_shared<Button>();
  // textFieldShouldReturn() tells the two fields apart by these tags, whereas the begin and end
  // editing handlers compare pointers.
  emailTextField->setTag(TAG_EMAIL_FIELD);
  passwordTextField->setTag(TAG_PASSWORD_FIELD);
  passwordTextField->isSecureTextEntry = true;
  countryView->addSubview(countryLabel);
  countryView->addSubview(countryTextField);
  countryArrow = dropdownarrow::add(countryTextField, platform::graphics::Color::whiteColor());
  // Added after the label and the text field so that it lies over them. layoutSubviews() stretches
  // it over the whole country view, which makes the complete area one tap target for the list.
  countryView->addSubview(showPickerButton);
  passwordStackView->addSubview(passwordTextField);
  passwordStackView->addSubview(showPasswordButton);
  errorView->addSubview(errorLabel);
  signUpOuterView->addSubview(createNewAccountButton);
  biometricContainer->addSubview(biometricImageView);
  biometricContainer->addSubview(biometricTitleButton);
  for (const auto& view : std::vector<std::shared_ptr<View>>{
           logoImageView, topTitle, countryView, signInLabel, tandryHintLabel, emailLabel,
           emailTextField, emailErrorStackView, passwordLabel, passwordStackView, errorView,
           dashboardButton, getStartedButton, howDataBeUsedButton, forgotPasswordButton,
           signUpOuterView, biometricContainer})
    contentView()->addSubview(view);
  // The password line belongs to the stack view and not to the text field, so it also runs under
  // the show/hide button. The lines are added after the fields to lie on top, and take no touches
  // so that taps reach what is below.
  for (const std::shared_ptr<View>& field : std::initializer_list<std::shared_ptr<View>>{
           countryTextField, emailTextField, passwordStackView}) {
    auto line = std::make_shared<View>();
    line->setBackgroundColor(platform::graphics::Color::whiteColor().withAlpha(0.7));
    line->setUserInteractionEnabled(false);
    contentView()->addSubview(line);
    fieldLines_.emplace_back(field, line);
  }
}

// Runs its body once per cell. create() already calls it, so a later call from a table returns at
// the guard; without that, every target would be added twice and one tap would act twice. The face
// is chosen after the views are styled, and within that step the order of calls matters as well.
void SignInTableViewCell::awakeFromNib() {
  if (awoken_)
    return;
  awoken_ = true;
  using platform::graphics::Color;
  using platform::ui::ControlEvent;
  // The handlers are stored in buttons and fields that the cell itself owns. A strong pointer in
  // them would close a cycle and the cell would never be freed, so each handler locks a weak one
  // and does nothing once the cell is gone.
  std::weak_ptr<SignInTableViewCell> weak = sharedOf(*this);
  // Turns a member function without parameters into a control handler and drops the sender. The
  // show/hide button needs its sender, so it gets a lambda of its own.
  auto on = [weak](void (SignInTableViewCell::*action)()) {
    return [weak, action](platform::ui::Control&) {
      if (auto self = weak.lock())
        ((*self).*action)();
    };
  };

  // 1. Accessibility order and the two text fields.
  setAccessibilityOrder();
  const bool rightToLeft = View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  for (const auto& field : {emailTextField, passwordTextField}) {
    field->textAlignment =
        rightToLeft ? platform::ui::TextAlignment::right : platform::ui::TextAlignment::left;
    field->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(sharedOf(*this)));
    field->addTarget(ControlEvent::editingChanged, on(&SignInTableViewCell::textFieldDidChange),
                     "textFieldDidChange:");
  }

  // 2. Styles and texts.
  showPickerButton->accessibilityLabel = localized("def_select_country");
  showPickerButton->addTarget(ControlEvent::touchUpInside,
                              on(&SignInTableViewCell::showCountryPicker), "showCountryPicker:");
  topTitle->setText(replacingAppNamePlaceholder(localized("device_selection_title")) + ".\n" +
                    localized("def_lets_get_you_started"));
  topTitle->setFont(appFont(FontStyle::bold, 22));
  topTitle->setTextColor(Color::whiteColor());
  topTitle->setTextAlignment(platform::ui::TextAlignment::center);
  topTitle->setNumberOfLines(0);
  signInLabel->setText(localized("def_sign_in"));
  signInLabel->setFont(appFont(FontStyle::bold, 20));
  signInLabel->setTextColor(Color::whiteColor());
  // The e-mail hint takes the 15 points it comes back in when the field is left empty, and the
  // password hint's: one type for the two hints of the form.
  emailTextField->attributedPlaceholder = cellns::whitePlaceholder("def_email_address", 15);
  emailTextField->setPlaceholder(localized("def_email_address"));
  emailTextField->setFont(appFont(FontStyle::regular, 15));
  emailTextField->setTintColor(Color::whiteColor());
  emailTextField->textColor = Color::whiteColor();
  emailLabel->setText(localized("def_email_address"));
  emailLabel->setFont(appFont(FontStyle::light, 13));
  emailLabel->setTextColor(Color::whiteColor());
  passwordTextField->attributedPlaceholder = cellns::whitePlaceholder("def_password", 15);
  passwordTextField->setPlaceholder(localized("def_password"));
  passwordTextField->setFont(appFont(FontStyle::regular, 15));
  passwordTextField->setTintColor(Color::whiteColor());
  passwordTextField->textColor = Color::whiteColor();
  passwordLabel->setText(localized("def_password"));
  passwordLabel->setFont(appFont(FontStyle::light, 13));
  passwordLabel->setTextColor(Color::whiteColor());
  showPasswordButton->accessibilityLabel = localized("def_password");
  // Needs its own lambda because showPasswordButtonPressed() changes the selected state of the
  // button that was tapped.
  std::weak_ptr<SignInTableViewCell> weakForShow = weak;
  showPasswordButton->addTarget(
      ControlEvent::touchUpInside,
      [weakForShow](platform::ui::Control& sender) {
        if (auto self = weakForShow.lock())
          self->showPasswordButtonPressed(static_cast<platform::ui::Button&>(sender));
      },
      "showPasswordButtonPressed:");
  errorView->setBackgroundColor(colorFromHexString("#D04343", 1));
  errorView->layer()->borderColor = colorFromHexString("#BF1919", 1);
  errorView->layer()->borderWidth = 1;
  errorView->layer()->cornerRadius = 4;
  errorLabel->setText("");
  errorLabel->setTextColor(Color::whiteColor());
  errorLabel->setFont(appFont(FontStyle::regular, 14));
  errorLabel->setBackgroundColor(Color::clear());
  errorLabel->setNumberOfLines(20);
  setLocalizedTextAlignment(*errorLabel, platform::ui::TextAlignment::left);
  heightConstraintForErrorView = 0;
  // Both buttons lead to signInButtonPressed(). What happens there depends on the selected
  // country's fullOffline flag, not on which of the two was tapped.
  for (const auto& [button, key] :
       std::vector<std::pair<std::shared_ptr<DayGreenNightBlueButton>, std::string>>{
           {dashboardButton, "def_sign_in_login"}, {getStartedButton, "def_get_started"}}) {
    button->setTitle("  " + localized(key) + "  ");
    button->titleLabel()->setFont(appFont(FontStyle::bold, 15));
    button->layer()->cornerRadius = 4;
    button->addTarget(ControlEvent::touchUpInside, on(&SignInTableViewCell::signInButtonPressed),
                      "signInButtonPressed:");
  }
  createNewAccountButton->setTitle("  " + localized("def_create_a_new_account") + "  ");
  createNewAccountButton->accessibilityLabel =
      localized("def_create_a_new_account") + " " + localized("def_button");
  createNewAccountButton->titleLabel()->setFont(appFont(FontStyle::bold, 15));
  createNewAccountButton->setTitleColor(Color::whiteColor());
  createNewAccountButton->layer()->borderColor = Color::black();
  createNewAccountButton->layer()->borderWidth = 1;
  createNewAccountButton->layer()->cornerRadius = 4;
  createNewAccountButton->addTarget(ControlEvent::touchUpInside,
                                    on(&SignInTableViewCell::createNewAccountTapped),
                                    "createNewAccountTappedWithSender:");
  howDataBeUsedButton = cellns::underlinedLinkButton("def_how_will_my_data_be_used");
  forgotPasswordButton = cellns::underlinedLinkButton("sign_in_forgot_password");
  howDataBeUsedButton->addTarget(ControlEvent::touchUpInside,
                                 on(&SignInTableViewCell::howDataBeUsedButtonTapped),
                                 "howDataBeUsedButtonTappedWithSender:");
  forgotPasswordButton->addTarget(ControlEvent::touchUpInside,
                                  on(&SignInTableViewCell::forgotPasswordTapped),
                                  "forgotPasswordTappedWithSender:");
  contentView()->addSubview(howDataBeUsedButton);
  contentView()->addSubview(forgotPasswordButton);
  countryTextField->attributedPlaceholder =
      cellns::whitePlaceholder("sign_in_country_selection_placeholder_label", 15);
  countryTextField->setPlaceholder(localized("sign_in_country_selection_placeholder_label"));
  countryTextField->setFont(appFont(FontStyle::regular, 15));
  countryTextField->textColor = Color::whiteColor();
  // The field only displays the chosen country. Its text is set from code, and taps are taken by
  // showPickerButton above it.
  countryTextField->setUserInteractionEnabled(false);
  countryLabel->setText(localized("def_country"));
  countryLabel->setFont(appFont(FontStyle::light, 13));
  countryLabel->setTextColor(Color::whiteColor());
  tandryHintLabel->setFont(appFont(FontStyle::regular, 13));
  tandryHintLabel->setTextColor(Color::whiteColor());
  tandryHintLabel->setNumberOfLines(0);

  // 3. Biometrics.
  biometricTitleButton->addTarget(ControlEvent::touchUpInside,
                                  on(&SignInTableViewCell::bioMetricAction), "bioMetricAction:");
  // 0 means no biometric entry is offered, 1 picks the touch title and picture, and every other
  // value picks the face ones.
  const int biometry = BiometricHandler::shared().biometryType();
  if (biometry == 0) {
    // Hiding the container alone would not last, because showForm(true) makes it visible again.
    // The button and the picture are therefore hidden one by one, and no other code here shows
    // them again.
    biometricContainer->setHidden(true);
    biometricTitleButton->setHidden(true);
    biometricTitleButton->setEnabled(false);
    biometricImageView->setHidden(true);
  } else {
    const bool touch = biometry == 1;
    biometricTitleButton->setTitle(localized(touch ? "touch_id_title" : "face_id_title"));
    biometricTitleButton->setTitleColor(Color::whiteColor());
    biometricTitleButton->contentEdgeInsets.left = 10;
    biometricTitleButton->contentEdgeInsets.right = 10;
    biometricImageView->setImage(
        platform::ui::imageNamed(touch ? "SignInTouchId" : "SignInFaceId"));
  }

  // 4. Face.
  auto& region = RegionSettingsManager::shared();
  // While a country is still required, only the title and the country field are left visible, and
  // the rest waits for countryPickerDidHide(). Otherwise the country field is hidden and the form
  // opens at once with the saved country.
  if (region.requiresCountrySelection(false)) {
    heightConstantForCountryView = 60;
    countryView->setHidden(false);
    showForm(false);
    getStartedButton->setHidden(true);
    signUpOuterView->setHidden(true);
    countryLabel->setHidden(true);
    // The captions of the fields go with them: the face is the title and the country alone.
    emailLabel->setHidden(true);
    passwordLabel->setHidden(true);
  } else {
    countryView->setHidden(true);
    heightConstantForCountryView = 0;
    // showForm() must come before applyCountry(): it makes the hint visible, and applyCountry()
    // hides it again for an "NA" country. In the opposite order the hint would appear there too.
    showForm(true);
    applyCountry(region.savedCountrySelection());
    countryLabel->setHidden(true);
    emailLabel->setHidden(false);
    getStartedButton->setHidden(true);
    topTitleHeightConstraint = 0;
    // Hiding is what takes the title out of the layout; the zero height alone would not, since
    // layoutSubviews() gives a visible title at least 60 points.
    topTitle->setHidden(true);
  }

  // 5. Small screens.
  if (platform::ui::Screen::main().nativeBounds().size.height == 1136) {
    topConstraintForTitleLabel = 10;
    topConstraintForLogoImageView = 15;
    layoutIfNeeded();
  }

  // 6. Logo.
  logoImageView->setImage(
      AppIconsManager::shared().localizedImage("SplashLogo", RegionImageFolder::splash));
  logoImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  logoImageView->isAccessibilityElement = true;
  logoImageView->accessibilityLabel = localized("def_app_name") + "Logo";
}

void SignInTableViewCell::setAccessibilityOrder() {
  accessibilityOrder = {logoImageView,       topTitle,
                        countryView,         signInLabel,
                        tandryHintLabel,     emailTextField,
                        emailErrorStackView, passwordLabel,
                        passwordStackView,   errorView,
                        howDataBeUsedButton, forgotPasswordButton,
                        dashboardButton,     createNewAccountButton,
                        biometricContainer,  getStartedButton};
}

// --- Faces ---

void SignInTableViewCell::showForm(bool show) {
  // Switches only the views common to the sign-in form. The get-started button, the outer view of
  // the sign-up button, the title, the country view and the captions are left alone, so each
  // caller sets those it needs afterwards. With true it also shows the hint, whatever the region,
  // so applyCountry() has to follow where the hint may have to go.
  for (const auto& view : std::vector<std::shared_ptr<View>>{
           emailTextField, passwordStackView, errorView, dashboardButton, howDataBeUsedButton,
           forgotPasswordButton, biometricContainer, tandryHintLabel, emailErrorStackView,
           signInLabel, createNewAccountButton})
    cellns::setShown(view, show);
  emailTextField->isAccessibilityElement = show;
  passwordTextField->setUserInteractionEnabled(show);
  setNeedsLayout();
}

// The country view is not touched, so a country just picked stays on screen above the form. The
// e-mail and password captions also keep their state: after the country-first face they stay
// hidden until their field is edited.
void SignInTableViewCell::showSignInForm(bool show) {
  showForm(show);
  signUpOuterView->setHidden(!show);
  signInLabel->setHidden(!show);
  getStartedButton->setHidden(show);
  topTitleHeightConstraint = 0;
  topTitle->setHidden(true);
  updateSignInButtonState();
  // Comes last because it may hide the hint that showForm() has just shown. Without a selected
  // country, or with one that is not in the list, it changes nothing.
  applyCountry(userAccount.selectedCountry);
}

// Starts from the opposite of the form and then sets the views that showForm() does not cover. The
// title is shown whichever value is passed, and the country view keeps its state.
void SignInTableViewCell::showOfflineLanding(bool show) {
  showForm(!show);
  for (const auto& view : std::vector<std::shared_ptr<View>>{
           biometricContainer, emailLabel, passwordLabel, signUpOuterView, signInLabel})
    view->setHidden(show);
  getStartedButton->setHidden(!show);
  getStartedButton->setEnabled(show);
  getStartedButton->setAlpha(show ? 1.0 : 0.5);
  topTitleHeightConstraint = 60;
  topTitle->setHidden(false);
  setNeedsLayout();
}

// Gives nothing in three cases: no code, no country list, or no row with exactly that code.
// Callers treat all three alike, as a country that is not known to be offline.
std::optional<Country> SignInTableViewCell::listedCountry(const std::optional<std::string>& code) {
  if (!code)
    return std::nullopt;
  auto list = RegionSettingsManager::shared().sortedCountryList();
  if (!list)
    return std::nullopt;
  auto found = std::find_if(list->begin(), list->end(),
                            [&](const Country& country) { return country.countryCode == *code; });
  if (found == list->end())
    return std::nullopt;
  return *found;
}

// Expects the hint to be visible already, since it can hide the hint but never shows it. It does
// not write userAccount.selectedCountry either; signInButtonPressed() fills that from the region
// settings when it is empty.
void SignInTableViewCell::applyCountry(const std::optional<std::string>& countryCode) {
  auto country = listedCountry(countryCode);
  if (!country)
    return;
  RegionSettingsManager::shared().setSelectedCountry(country->countryCode);
  WQAnalytics::configure();
  if (country->regionCode == "NA") {
    // layoutSubviews() does not use -50 as an offset while the hint is hidden; it puts a fixed gap
    // there instead. The 5 of the other branch becomes a gap of 10.
    emailLabelTopConstraints = -50;
    tandryHintLabel->setHidden(true);
  } else {
    emailLabelTopConstraints = 5;
    tandryHintLabel->setText(localized("sign_up_td_hint_label"));
  }
  setNeedsLayout();
}

// --- State ---

void SignInTableViewCell::updateSignInButtonState() {
  // Tests only that something was entered: an address of blanks counts as empty, but a malformed
  // one still enables the button and is refused later by validateAndSignIn(). The password is not
  // trimmed here, so blanks alone are enough.
  const bool enabled = !cellns::trimmedOf(emailTextField->text(), " \t\n\r\v\f").empty() &&
                       !passwordTextField->text().empty() && isCountryValid();
  dashboardButton->setEnabled(enabled);
  dashboardButton->setAlpha(enabled ? 1.0 : 0.5);
}

bool SignInTableViewCell::isCountryValid() {
  // When the region settings need no choice, the text of the country field does not matter.
  if (!RegionSettingsManager::shared().requiresCountrySelection(false))
    return true;
  // Only a text that is exactly "Country" counts as not chosen; a longer name containing the word
  // passes. If the pattern could not be built, the check for empty text is the only one left.
  static const auto placeholder = platform::Regex::create("Country");
  const std::string& text = countryTextField->text();
  return !text.empty() && !(placeholder && placeholder->matchesWhole(text));
}

void SignInTableViewCell::focusPasswordIfNeeded() {
  // Leaves the focus alone when the biometric setting is on, when there is no address yet to go
  // with a password, or when the user is already logged in.
  if (platform::UserDefaults::standard()->boolForKey("enabledBiometric") ||
      emailTextField->text().empty() || Authentication::isUserLoggedIn())
    return;
  // A user who has moved to the address field (to sign in as someone else) keeps it: the rule
  // runs after every layout, and editing the address lays the cell out again.
  if (emailTextField->isFirstResponder())
    return;
  // This is reached again on each layout, so a field that already has the focus is not asked
  // twice. Outside a window nothing is focused.
  if (!passwordTextField->isFirstResponder() && window())
    passwordTextField->becomeFirstResponder();
}

// --- Validation ---

void SignInTableViewCell::showValidationMessage(const std::string& key,
                                                const std::shared_ptr<View>& /*field*/) {
  // The empty attributed text makes showError() use the plain message, and the same message is
  // then announced for the screen reader.
  const std::string message = localized(key);
  showError(message, {});
  announceForAccessibilityAfterDelay(message);
}

void SignInTableViewCell::validateAndSignIn() {
  // The address is checked first, so when both entries are wrong only the address message appears.
  // Both are used as typed, without trimming.
  const std::string email = emailTextField->text();
  const std::string password = passwordTextField->text();
  if (!isValidEmail(email)) {
    showValidationMessage("def_invalid_email", emailTextField);
    return;
  }
  // Refuses a password that starts or ends with a space or a tab, and accepts those inside: "my
  // pass" goes through, "mypass " does not.
  if (cellns::trimmedOf(password, " \t") != password) {
    showValidationMessage("error_codes_password_empty_space", passwordTextField);
    return;
  }
  // Written only after both checks, so a refused attempt leaves the earlier values in userAccount.
  userAccount.email = email;
  userAccount.password = password;
  if (auto host = delegate.lock())
    host->signIn(email, password, userAccount.selectedCountry);
}

void SignInTableViewCell::showError(const std::string& message,
                                    const platform::graphics::AttributedString& attributedText) {
  // The attributed text wins when both are given. In the other case the old attributed text is
  // cleared first, so that its styling does not carry over to the plain message.
  if (!attributedText.string().empty())
    errorLabel->setAttributedText(attributedText);
  else {
    errorLabel->setAttributedText(std::nullopt);
    errorLabel->setText(message);
  }
  // Before the first layout the label has no width, so the one it will get is worked out from the
  // cell: 375 wide gives 375 - 48 - 16 = 311, the same as the inner width less 8 points on either
  // side. A cell without a size would give -64, which the lower bound raises to 1.
  const double width =
      std::max(1.0, errorLabel->bounds().size.width > 0
                        ? errorLabel->bounds().size.width
                        : bounds().size.width - 2 * cellns::kSignInCellMargin - 16);
  // The extra 10 are the 5 points above and below the label. Text 34 high opens the area to 44,
  // and layoutSubviews() takes the 10 off again for the label.
  heightConstraintForErrorView =
      heightForLabel(errorLabel->attributedText().string(), errorLabel->font(), width) + 10;
  std::weak_ptr<SignInTableViewCell> weak = sharedOf(*this);
  View::animate(0.3, [weak] {
    if (auto self = weak.lock())
      self->setNeedsLayout();
  });
}

// Besides removing the text, the zero height tells layoutSubviews() that the area is closed: it
// then takes no room, and the password field may be focused automatically again.
void SignInTableViewCell::hideError() {
  errorLabel->setAttributedText(std::nullopt);
  errorLabel->setText("");
  heightConstraintForErrorView = 0;
  std::weak_ptr<SignInTableViewCell> weak = sharedOf(*this);
  View::animate(0.3, [weak] {
    if (auto self = weak.lock())
      self->setNeedsLayout();
  });
}

// --- Actions ---

void SignInTableViewCell::signInButtonPressed() {
  endEditing(true);
  // Needed when no country was picked in this cell, as on the face that opens with a saved one.
  if (!userAccount.selectedCountry)
    userAccount.selectedCountry = RegionSettingsManager::shared().selectedCountry();
  // A fully offline country needs no account, so this route leaves before the address and password
  // are checked and before the action is tracked.
  if (auto country = listedCountry(userAccount.selectedCountry); country && country->fullOffline) {
    if (auto host = delegate.lock())
      host->getStartedOffline(country->countryCode);
    return;
  }
  WQAnalytics::shared().trackAction("GO_TO_DASHBOARD_ACTION", cellns::kSignInCellScreen, {});
  validateAndSignIn();
}

void SignInTableViewCell::showPasswordButtonPressed(platform::ui::Button& sender) {
  if (!passwordTextField->text().empty())
    WQAnalytics::shared().trackAction("SHOW_OR_HIDE_PASSWORD_ACTION", cellns::kSignInCellScreen,
                                      {});
  // The button is selected while the password is readable, so its state is the opposite of the
  // secure flag.
  passwordTextField->isSecureTextEntry = !passwordTextField->isSecureTextEntry;
  sender.setSelected(!passwordTextField->isSecureTextEntry);
  // Keeps a copy because the field is emptied and filled again after the mode change; without it
  // the typed password would be lost.
  const std::string text = passwordTextField->text();
  passwordTextField->setText("");
  passwordTextField->setText(text);
}

// Opens the country list with a row already chosen, and countryPickerDidHide() then picks the next
// face. Does nothing without a host.
void SignInTableViewCell::showCountryPicker() {
  if (!delegate.lock())
    return;
  if (auto* host = superview().get())
    host->endEditing(true);
  countryLabel->setHidden(true);
  selectLocaleCountryIndex();
  // The preselected row is applied at once, as if it had been tapped, so closing the list without
  // touching it still leaves a country. The range check covers an empty list and an index that no
  // longer fits; in those cases the field and the account stay as they are.
  if (countryIndex >= 0 && static_cast<size_t>(countryIndex) < userAccount.countries.size()) {
    const Country& row = userAccount.countries[static_cast<size_t>(countryIndex)];
    countryTextField->setText(localized(row.countryName));
    userAccount.selectedCountry = row.countryCode;
    RegionSettingsManager::shared().loadRegionSettings(row.countryCode);
  }
  auto picker = CountryView::create();
  picker->countries = userAccount.countries;
  picker->delegate = std::static_pointer_cast<SignInTableViewCell>(shared_from_this());
  std::weak_ptr<SignInTableViewCell> weak =
      std::static_pointer_cast<SignInTableViewCell>(shared_from_this());
  // The popup may outlive the cell, so its closing callback holds the cell weakly.
  pickerpopup::present(picker, [weak] {
    if (auto self = weak.lock())
      self->countryPickerDidHide();
  });
  picker->countryPicker->selectRow(countryIndex, 0, false);
}

void SignInTableViewCell::forgotPasswordTapped() {
  if (auto host = delegate.lock())
    host->forgotPassword();
}

void SignInTableViewCell::createNewAccountTapped() {
  if (auto host = delegate.lock())
    host->createNewAccount();
}

void SignInTableViewCell::howDataBeUsedButtonTapped() {
  auto host = delegate.lock();
  if (!host)
    return;
  WQAnalytics::shared().trackAction("HOW_WILL_DATA_BE_USED_ACTION", cellns::kSignInCellScreen, {});
  host->showDataUsageInfo();
}

void SignInTableViewCell::bioMetricAction() {
  // Clears an earlier error even when no biometricAction has been set; the call itself is skipped
  // then, because an empty std::function throws.
  hideError();
  if (biometricAction)
    biometricAction();
}

void SignInTableViewCell::textFieldDidChange() {
  updateSignInButtonState();
}

// --- Country list ---

void SignInTableViewCell::didSelectCountryName(const std::string& nameKey) {
  countryTextField->setText(localized(nameKey));
}

// Stores the choice and loads its settings, but leaves the face as it is: that changes in
// countryPickerDidHide(), so moving through several rows does not rebuild the form each time.
void SignInTableViewCell::didSelectCountryCode(const std::string& countryCode) {
  userAccount.selectedCountry = countryCode;
  RegionSettingsManager::shared().loadRegionSettings(countryCode);
}

void SignInTableViewCell::didSelectCountryRow(int row) {
  countryIndex = row;
}

// Looks for the device's region among the country codes. Without a region or a matching row,
// countryIndex keeps its value, so the list opens on the row chosen before, or on row 0 at first.
void SignInTableViewCell::selectLocaleCountryIndex() {
  const auto region = platform::Locale::current().regionCode();
  if (!region)
    return;
  for (size_t row = 0; row < userAccount.countries.size(); ++row)
    if (userAccount.countries[row].countryCode == *region) {
      countryIndex = static_cast<int>(row);
      return;
    }
}

void SignInTableViewCell::countryPickerDidHide() {
  // A missing or unlisted country leads to the sign-in form; only a listed one marked fullOffline
  // leads to the landing.
  if (auto country = listedCountry(userAccount.selectedCountry); country && country->fullOffline)
    showOfflineLanding(true);
  else
    showSignInForm(true);
}

// --- Text fields ---

bool SignInTableViewCell::textFieldShouldReturn(platform::ui::TextField& field) {
  // Return in the address field moves on to the password. In the password field it closes the
  // keyboard and tries to sign in, but only with a password entered and a valid country; otherwise
  // nothing more happens.
  if (field.tag() == TAG_EMAIL_FIELD) {
    passwordTextField->becomeFirstResponder();
  } else if (field.tag() == TAG_PASSWORD_FIELD) {
    field.resignFirstResponder();
    if (!passwordTextField->text().empty() && isCountryValid())
      validateAndSignIn();
  }
  return true;
}

// A field holds its hint twice, as plain and as attributed text, so both have to be cleared here
// and both set again in restorePlaceholder().
void SignInTableViewCell::clearPlaceholder(platform::ui::TextField& field) {
  field.setPlaceholder("");
  field.attributedPlaceholder.reset();
}

void SignInTableViewCell::restorePlaceholder(platform::ui::TextField& field,
                                             const std::string& key) {
  field.setPlaceholder(localized(key));
  field.attributedPlaceholder = cellns::whitePlaceholder(key, 15);
}

// While a field is edited its caption above takes over from the hint inside, and any open error
// closes.
void SignInTableViewCell::textFieldDidBeginEditing(platform::ui::TextField& field) {
  hideError();
  if (&field == emailTextField.get()) {
    clearPlaceholder(field);
    emailLabel->setHidden(false);
  } else if (&field == passwordTextField.get()) {
    clearPlaceholder(field);
    passwordLabel->setHidden(false);
  }
}

void SignInTableViewCell::textFieldDidEndEditing(platform::ui::TextField& field) {
  // A field with text keeps its caption, because its hint is not visible. Only an empty one goes
  // back to the hint, and its caption is hidden again so that the same words do not appear twice.
  if (!field.text().empty())
    return;
  if (&field == emailTextField.get()) {
    restorePlaceholder(field, "def_email_address");
    emailLabel->setHidden(true);
  } else if (&field == passwordTextField.get()) {
    restorePlaceholder(field, "def_password");
    passwordLabel->setHidden(true);
  }
}

bool SignInTableViewCell::textFieldShouldChangeCharactersIn(platform::ui::TextField&,
                                                            platform::ui::TextRange,
                                                            const std::string&) {
  // The platform's keyboards have no input mode, so no emoji keyboard to refuse.
  hideError();
  return true;
}

// --- Layout ---

namespace {
// The room above the e-mail label below the hint, at the constant 5.
constexpr double kEmailLabelGap = 10;
}  // namespace

void SignInTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().size.width;
  const double margin = cellns::kSignInCellMargin;
  const double inner = width - 2 * margin;
  // The top edge of the next view. Each step places its view here and then moves it down, so the
  // order of the calls is the order on screen.
  double y = topConstraintForLogoImageView;
  // A hidden view takes neither its height nor its gap, so the views below close up. With the
  // default distances the logo stands at 30 and the next visible view at 30 + 60 + 20 = 110.
  auto place = [&](const std::shared_ptr<View>& view, double height, double gapAfter) {
    if (!view || view->isHidden())
      return;
    view->setFrame(platform::ui::Rect(margin, y, inner, height));
    y += height + gapAfter;
  };
  place(logoImageView, 60, topConstraintForTitleLabel);
  // The height is never below 60, even when topTitleHeightConstraint is 0; only hiding the title
  // frees its room.
  place(topTitle, std::max(topTitleHeightConstraint, 60.0), 10);
  // The label, field and button frames are relative to the country view, which is why they start
  // at 0 and not at y.
  if (!countryView->isHidden() && heightConstantForCountryView > 0) {
    countryView->setFrame(platform::ui::Rect(margin, y, inner, heightConstantForCountryView));
    countryLabel->setFrame(platform::ui::Rect(0, 0, inner, 16));
    countryTextField->setFrame(platform::ui::Rect(0, 18, inner, 36));
    showPickerButton->setFrame(platform::ui::Rect(0, 0, inner, heightConstantForCountryView));
    y += heightConstantForCountryView + 10;
  }
  place(signInLabel, 28, 6);
  place(tandryHintLabel, 36, 6);
  // Below the hint the e-mail label stands by its constant (5 outside North America). Where the
  // hint is hidden the constant (-50) draws the label up over the hint's place, which takes no
  // room here: the label keeps the room it has below the hint, below the heading instead.
  y += tandryHintLabel->isHidden() ? kEmailLabelGap : std::max(0.0, emailLabelTopConstraints + 5);
  place(emailLabel, 16, 2);
  place(emailTextField, 40, 0);
  place(emailErrorStackView, 1, 12);
  place(passwordLabel, 16, 2);
  if (!passwordStackView->isHidden()) {
    passwordStackView->setFrame(platform::ui::Rect(margin, y, inner, 40));
    // For an inner width of 327 the field covers 0 to 283 and the button 287 to 327, before any
    // mirroring, which leaves 4 points between them. Both go through the same mirroring so that
    // they swap sides together.
    passwordTextField->setFrame(mirroredForLayoutDirection({0, 0, inner - 44, 40}, inner));
    showPasswordButton->setFrame(mirroredForLayoutDirection({inner - 40, 0, 40, 40}, inner));
    // The 40 points of the row and a gap of 12.
    y += 52;
  }
  if (!errorView->isHidden()) {
    // A closed area still gets its frame, with height 0, but adds no gap. The label's height is
    // held at 0 there, as 0 - 10 would be negative.
    errorView->setFrame(platform::ui::Rect(margin, y, inner, heightConstraintForErrorView));
    errorLabel->setFrame(
        platform::ui::Rect(8, 5, inner - 16, std::max(0.0, heightConstraintForErrorView - 10)));
    if (heightConstraintForErrorView > 0)
      y += heightConstraintForErrorView + 12;
  }
  place(dashboardButton, 48, 14);
  place(getStartedButton, 48, 14);
  place(howDataBeUsedButton, 24, 8);
  place(forgotPasswordButton, 24, 16);
  if (!signUpOuterView->isHidden()) {
    signUpOuterView->setFrame(platform::ui::Rect(margin, y, inner, 48));
    createNewAccountButton->setFrame(platform::ui::Rect(0, 0, inner, 48));
    y += 60;
  }
  if (!biometricContainer->isHidden()) {
    biometricContainer->setFrame(platform::ui::Rect(margin, y, inner, 40));
    // Picture and title are placed around the middle as a pair: the picture from 80 to 56 points
    // left of it, the title from 50 left to 90 right. This is the last row, so y is not moved on.
    biometricImageView->setFrame(platform::ui::Rect(inner / 2 - 80, 8, 24, 24));
    biometricTitleButton->setFrame(platform::ui::Rect(inner / 2 - 50, 0, 140, 40));
  }
  // Has to run after the frames above are set, because each line takes its place from its field's
  // new frame.
  for (const auto& [field, line] : fieldLines_) {
    bool shown = true;
    // The country field sits inside countryView and may not be hidden itself when that view is, so
    // the walk goes up through the parents to the content view. One hidden view on the way hides
    // the line.
    for (const View* v = field.get(); v && v != contentView().get(); v = v->superview().get())
      shown = shown && !v->isHidden();
    // Converts to the content view's coordinates, where the lines live. With countryView at 180,
    // the field inside it at 18 and 36 high, the bottom is 234 and the line goes to 233, inside
    // the field's lower edge.
    const auto box = field->convertRectTo(field->bounds(), contentView().get());
    line->setHidden(!shown);
    line->setFrame(platform::ui::Rect(box.minX(), box.maxY() - 1, box.width(), 1));
  }
  // Focusing begins editing, which closes the error area: an open one stays until the user acts.
  if (heightConstraintForErrorView == 0)
    focusPasswordIfNeeded();
}

}  // namespace vantaline
