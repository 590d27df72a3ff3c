// The sign-up screen's form: its views and layout, appearing and leaving, the live password-rule
// bubble, the show/hide password buttons, the typing limit and how typed values reach the account.
#include <cmath>
#include <tuple>

#include "account/SignUpViewController.h"
#include "account/SignUpViewModel.h"
#include "account/UserAccount.h"
#include "analytics/WQAnalytics.h"
#include "platform/app/ApplicationState.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Regex.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/DropDownArrow.h"
#include "ui/ErrorView.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/TextValidation.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace signupform {

constexpr const char* kSignUpFormScreen = "CREATE_ACCOUNT";
constexpr double kSignUpFormMargin = 20;
constexpr double kSignUpFormFieldHeight = 44;
constexpr double kSignUpFormErrorHeight = 30;
constexpr double kSignUpFormGap = 8;
constexpr double kSignUpFormConditionHeight = 22;

// The colour of typed text and of the disclaimer.
platform::graphics::Color textColor() {
  return colorFromHexString("#0A1F44", 1);
}

// Takes a localization key, unlike the class's own placeholderText, which takes text that is
// already localized and adds only the font and colour.
platform::graphics::AttributedString placeholderText(const std::string& key) {
  return SignUpViewController::placeholderText(localized(key));
}

// Gives false when the pattern does not compile, so a bad pattern reads as a condition not met.
// The whole text has to match, which is why the callers put .* on both sides: ".*[a-z].*" accepts
// "A1b", while "[a-z]" alone would accept one letter and nothing longer.
bool matchesWholeText(const std::string& pattern, const std::string& text) {
  auto regex = platform::Regex::create(pattern);
  return regex && regex->matchesWhole(text);
}

// Draws one row of the bubble in either state: met is bold white with the tick, unmet is regular
// grey without it. The row's height does not depend on the state, so no new layout is needed for a
// style change.
void styleCondition(platform::ui::Label& label, platform::ui::ImageView& check, bool met) {
  label.setTextColor(met ? colorFromHexString("#FFFFFF", 1) : colorFromHexString("#DADDE2", 1));
  label.setFont(fontNamed(met ? "Lato-Bold" : "Lato-Regular",
                          SignUpViewController::passwordConditionFontSize));
  check.setHidden(!met);
}

// Both titles are set once here. The button picks between them by its selected state, which
// toggleSecureEntry keeps in step with the field.
std::shared_ptr<platform::ui::Button> makeToggleButton() {
  auto button = std::make_shared<platform::ui::Button>();
  button->setTitle(localized("def_show_password"));
  button->setTitle(localized("def_hide_password"), platform::ui::ControlState::selected);
  button->setTitleColor(colorFromHexString("#0168B5", 1));
  button->titleLabel()->setFont(fontNamed("Lato-Regular", 13));
  return button;
}

}  // namespace signupform

platform::graphics::AttributedString SignUpViewController::placeholderText(
    const std::string& text) {
  return platform::graphics::AttributedString(
      text, {fontNamed("Lato-Regular", 15), colorFromHexString("#53627C", 1)});
}

// shared_from_this needs a shared_ptr that already owns the screen, so this cannot be called from
// a constructor. The callers store the result as a weak_ptr.
std::shared_ptr<SignUpViewController> SignUpViewController::selfScreen() {
  return std::static_pointer_cast<SignUpViewController>(shared_from_this());
}

// Creates the views and nests them, without frames, texts or actions: layoutForm places them, and
// viewDidLoad fills in the rest. The text fields and error views are used here but not created, so
// they must exist before this runs. The order of addSubview matters, because a later view lies
// over an earlier one.
void SignUpViewController::buildViews() {
  using platform::ui::Button;
  using platform::ui::ImageView;
  using platform::ui::Label;
  using platform::ui::View;
  scrollView = std::make_shared<platform::ui::ScrollView>();
  view()->addSubview(scrollView);
  hintLabel = std::make_shared<Label>();
  scrollView->addSubview(hintLabel);
  for (const auto& field : {nameTextField, emailTextField, passwordTextField,
                            confirmPasswordTextField, countryTextField, stateTextField}) {
    field->setFont(fontNamed("Lato-Regular", 15));
    field->textColor = signupform::textColor();
  }
  for (const auto& [field, errorView] :
       {std::pair{nameTextField, nameErrorview}, std::pair{emailTextField, emailErrorview},
        std::pair{passwordTextField, passwordErrorview},
        std::pair{confirmPasswordTextField, confirmPasswordErrorView}}) {
    field->setBackgroundColor(colorFromHexString("#F2F4F7", 1));
    field->layer()->cornerRadius = 4;
    scrollView->addSubview(field);
    // The form places its boxes by frame; the box's own constraints lay out its label.
    errorView->setTranslatesAutoresizingMaskIntoConstraints(true);
    scrollView->addSubview(errorView);
  }
  // Added after the password fields, so that the buttons lie over the fields' ends and get the
  // taps there.
  showPasswordButton = signupform::makeToggleButton();
  showConfirmPasswordButton = signupform::makeToggleButton();
  scrollView->addSubview(showPasswordButton);
  scrollView->addSubview(showConfirmPasswordButton);

  countryView = std::make_shared<View>();
  stateView = std::make_shared<View>();
  showPickerButton = std::make_shared<Button>();
  statePickerButton = std::make_shared<Button>();
  for (const auto& [row, field, button, errorView] :
       {std::tuple{countryView, countryTextField, showPickerButton, countryErrorview},
        std::tuple{stateView, stateTextField, statePickerButton, stateErrorview}}) {
    field->setBackgroundColor(colorFromHexString("#F2F4F7", 1));
    field->layer()->cornerRadius = 4;
    // The row's button takes the taps: the field only shows the choice.
    field->setEnabled(false);
    (field == countryTextField ? countryArrow : stateArrow) =
        dropdownarrow::add(field, signupform::textColor());
    // The field goes in before the button, which then covers it completely in layoutForm.
    row->addSubview(field);
    row->addSubview(button);
    scrollView->addSubview(row);
    errorView->setTranslatesAutoresizingMaskIntoConstraints(true);
    scrollView->addSubview(errorView);
  }

  ccpaNoticeLabel = std::make_shared<Label>();
  ccpaNoticeLabel->setNumberOfLines(0);
  ccpaNoticeLabel->setFont(fontNamed("Lato-Regular", 13));
  ccpaNoticeLabel->setTextColor(colorFromHexString("#0168B5", 1));
  scrollView->addSubview(ccpaNoticeLabel);
  disclaimerView = std::make_shared<View>();
  disclaimerLabel = std::make_shared<Label>();
  disclaimerLabel->setNumberOfLines(0);
  disclaimerLabel->setFont(fontNamed("Lato-Regular", 13));
  disclaimerLabel->setTextColor(signupform::textColor());
  disclaimerView->addSubview(disclaimerLabel);
  scrollView->addSubview(disclaimerView);

  nextButton = std::make_shared<Button>();
  nextButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  nextButton->setTitleColor(colorFromHexString("#FFFFFF", 1));
  scrollView->addSubview(nextButton);

  passwordInstructionView = std::make_shared<View>();
  passwordInstructionImgView = std::make_shared<ImageView>();
  // Under the bubble's image, so the white conditions read without it.
  passwordInstructionView->setBackgroundColor(colorFromHexString("#0A1F44", 1));
  passwordInstructionView->layer()->cornerRadius = 6;
  passwordInstructionView->addSubview(passwordInstructionImgView);
  // The loop goes over the addresses of the members, because it fills them in. Iterating over
  // copies of the pointers would leave the members null.
  for (auto* condition : {&countStackView, &numberStackView, &uppercaseStackView,
                          &lowercaseStackView, &specialCaseStackView}) {
    *condition = std::make_shared<View>();
    passwordInstructionView->addSubview(*condition);
  }
  // The stacks are taken by value since the loop above has just created them, while labels and
  // ticks are taken by address to be created here. Swapping the two loops would copy null stacks
  // into the tuples.
  for (const auto& [stack, label, check] :
       {std::tuple{countStackView, &countConditionLabel, &countImageView},
        std::tuple{numberStackView, &numberConditionLabel, &numberImageView},
        std::tuple{uppercaseStackView, &uppercaseConditionLabel, &uppercaseImageView},
        std::tuple{lowercaseStackView, &lowercaseConditionLabel, &lowercaseImageView},
        std::tuple{specialCaseStackView, &specialCaseConditionLabel, &specialCaseImageView}}) {
    *label = std::make_shared<Label>();
    *check = std::make_shared<ImageView>(platform::ui::imageNamed("CheckboxSelected"));
    stack->addSubview(*check);
    stack->addSubview(*label);
  }
  // Added last, so the bubble is drawn over the form's rows.
  scrollView->addSubview(passwordInstructionView);
}

// Lays the form out from top to bottom with y as a running cursor: each visible part is placed at
// y and then moves it on. It runs from viewDidLayoutSubviews and works from what is hidden at that
// moment, so code that shows or hides a part has to call setNeedsLayout for the gaps to open or
// close.
void SignUpViewController::layoutForm() {
  using platform::ui::Rect;
  const double margin =
      signupform::kSignUpFormMargin + padHorizontalMargin(0.67, defaultSideMargin);
  const double width = view()->bounds().size.width;
  const double inner = width - 2 * margin;
  scrollView->setFrame(view()->bounds());
  double y = signupform::kSignUpFormMargin;
  // Places one row and its error box, then moves y past both. A row without a visible error takes
  // 44 + 8 = 52; with a visible error 30 high it takes 44 + 30 + 8 = 82.
  auto placeRow = [&](const std::shared_ptr<platform::ui::View>& row,
                      const std::shared_ptr<ErrorView>& errorView) {
    row->setFrame(Rect(margin, y, inner, signupform::kSignUpFormFieldHeight));
    y += signupform::kSignUpFormFieldHeight;
    if (errorView) {
      // As tall as its message needs in the language shown (Arabic lines reach deeper).
      const double height = errorView->heightFitting(inner, signupform::kSignUpFormErrorHeight);
      // A hidden error box gets its frame too but does not move y, so the next row closes up
      // beneath the field.
      errorView->setFrame(Rect(margin, y, inner, height));
      if (!errorView->isHidden())
        y += height;
    }
    y += signupform::kSignUpFormGap;
  };
  // The hint has no height and leaves y alone, so the name field starts at the top margin.
  hintLabel->setFrame(Rect(margin, y, inner, 0));
  placeRow(nameTextField, nameErrorview);
  placeRow(emailTextField, emailErrorview);
  // Kept before placeRow moves y, because the bubble and the first show button are placed from the
  // top of the password field further down.
  const double passwordY = y;
  placeRow(passwordTextField, passwordErrorview);
  // While the password's conditions show, the rows below stand under them, none half covered.
  const double conditionsShown = signupViewModel->isNewPasswordRuleAvailable ? 1 : 5;
  // Eight above and eight below the rows, plus 22 for each row shown: 16 + 22 = 38 with one
  // condition, 16 + 5 * 22 = 126 with five. The count has to agree with the stacks that
  // updatePasswordInstructions leaves visible.
  const double bubbleHeight = 16 + conditionsShown * signupform::kSignUpFormConditionHeight;
  // The bubble starts 4 below the field. With five conditions the confirm field cannot start
  // before passwordY + 48 + 126 + 8 = passwordY + 182, instead of passwordY + 52 when bubble and
  // error are both hidden. Taking the larger value keeps a tall password error from being
  // overlapped by the next row.
  const double bubbleY = passwordY + signupform::kSignUpFormFieldHeight + 4;
  if (!passwordInstructionView->isHidden())
    y = std::max(y, bubbleY + bubbleHeight + signupform::kSignUpFormGap);
  placeRow(confirmPasswordTextField, confirmPasswordErrorView);
  // Show lies over the end of its field (its left under right-to-left, clear of the text).
  constexpr double toggleWidth = 64;
  // The unmirrored frame ends where the field ends: with a width of 375 and a margin of 20, inner
  // is 335 and the button runs from 291 to 355. The full view width is passed for mirroring
  // because the frame is in the form's coordinates.
  showPasswordButton->setFrame(
      mirroredForLayoutDirection(Rect(margin + inner - toggleWidth, passwordY, toggleWidth,
                                      signupform::kSignUpFormFieldHeight),
                                 width));
  // Reads the confirm field's frame, so it has to come after that field's placeRow, whose y
  // already allows for the password error and the bubble.
  showConfirmPasswordButton->setFrame(mirroredForLayoutDirection(
      Rect(margin + inner - toggleWidth, confirmPasswordTextField->frame().origin.y, toggleWidth,
           signupform::kSignUpFormFieldHeight),
      width));
  for (const auto& [row, field, button, errorView] :
       {std::tuple{countryView, countryTextField, showPickerButton, countryErrorview},
        std::tuple{stateView, stateTextField, statePickerButton, stateErrorview}}) {
    // A box of no height comes first, so a hidden row leaves no error area behind and takes no
    // space. For a visible row placeRow replaces this frame.
    errorView->setFrame(Rect(margin, y, inner, 0));
    if (row->isHidden())
      continue;
    placeRow(row, errorView);
    // Field and button fill the row in the row's own coordinates, hence the origin at 0, 0 and not
    // at the margin.
    field->setFrame(Rect(0, 0, inner, signupform::kSignUpFormFieldHeight));
    button->setFrame(Rect(0, 0, inner, signupform::kSignUpFormFieldHeight));
  }
  if (!ccpaNoticeLabel->isHidden()) {
    ccpaNoticeLabel->setFrame(Rect(margin, y, inner, 36));
    y += 36 + signupform::kSignUpFormGap;
  }
  if (!disclaimerView->isHidden()) {
    disclaimerView->setFrame(Rect(margin, y, inner, 56));
    disclaimerLabel->setFrame(Rect(0, 0, inner, 56));
    y += 56 + signupform::kSignUpFormGap;
  }
  // The button sits 8 below the cursor and is 48 high. The cursor then moves 48 + 2 * 8 = 64,
  // which leaves 8 free under the button at the end of the scrollable content.
  nextButton->setFrame(Rect(margin, y + signupform::kSignUpFormGap, inner, 48));
  y += 48 + 2 * signupform::kSignUpFormGap;
  scrollView->setContentSize({width, y});

  // The bubble hangs under the password field.
  passwordInstructionView->setFrame(Rect(margin, bubbleY, inner, bubbleHeight));
  passwordInstructionImgView->setFrame(Rect(0, 0, inner, bubbleHeight));
  // Starts at the bubble's upper padding of 8. Five rows of 22 bring it to 118, and the 8 left
  // over make up the bubble's height of 126.
  double rowY = 8;
  for (const auto& [stack, label, check] :
       {std::tuple{countStackView, countConditionLabel, countImageView},
        std::tuple{numberStackView, numberConditionLabel, numberImageView},
        std::tuple{uppercaseStackView, uppercaseConditionLabel, uppercaseImageView},
        std::tuple{lowercaseStackView, lowercaseConditionLabel, lowercaseImageView},
        std::tuple{specialCaseStackView, specialCaseConditionLabel, specialCaseImageView}}) {
    // Hidden conditions are skipped without moving rowY, so under the new rule the count row alone
    // stands at 8 in the small bubble.
    if (stack->isHidden())
      continue;
    stack->setFrame(Rect(12, rowY, inner - 24, signupform::kSignUpFormConditionHeight));
    // These frames lie inside the stack, so they are mirrored within its width, inner - 24, and
    // not within the view's width.
    check->setFrame(mirroredForLayoutDirection(Rect(0, 3, 16, 16), inner - 24));
    label->setFrame(mirroredForLayoutDirection(
        Rect(24, 0, inner - 48, signupform::kSignUpFormConditionHeight), inner - 24));
    rowY += signupform::kSignUpFormConditionHeight;
  }
}

// Sets up what stays the same between visits: texts, actions, gestures and delegates. What must be
// fresh each time is done in viewWillAppear. buildViews has to come first, since every later step
// uses the views it creates.
void SignUpViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  buildViews();
  // The handlers below hold the screen weakly. The screen owns the views and the views keep the
  // handlers, so a strong pointer would form a cycle and the screen would never be freed.
  std::weak_ptr<SignUpViewController> weak = selfScreen();
  // Turns a method of this class into a control handler that ignores its control and does nothing
  // once the screen is gone.
  auto on = [weak](void (SignUpViewController::*action)()) {
    return [weak, action](platform::ui::Control&) {
      if (auto self = weak.lock())
        ((*self).*action)();
    };
  };
  // 1. The disclaimer, hidden until a country outside North America is chosen.
  disclaimerView->setHidden(true);
  disclaimerLabel->setText(localized("data_security_disclaimer_message"));
  setLocalizedTextAlignment(*disclaimerLabel, platform::ui::TextAlignment::left);
  // 2. Next.
  nextButton->setTitle(localized("def_next"));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->layer()->cornerRadius = 4;
  nextButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                        on(&SignUpViewController::verifyemail), "verifyemail:");
  // 3. Back button and title.
  setBackButton();
  setTitle(localized("sign_up_your_details"));
  // 4. The hint, always collapsed.
  hintLabel->setHidden(true);
  hintLabel->setText(localized("sign_up_td_hint_label"));
  // 5. The conditions, none met yet.
  countConditionLabel->setText(signupViewModel->passwordLengthRuleText());
  numberConditionLabel->setText(localized("def_password_at_least_one_number"));
  uppercaseConditionLabel->setText(localized("def_password_at_least_one_uppercase_letter"));
  lowercaseConditionLabel->setText(localized("def_password_at_least_one_lowercase_letter"));
  specialCaseConditionLabel->setText(localized("def_password_at_least_one_special_character"));
  for (const auto& [label, check] : {std::pair{countConditionLabel, countImageView},
                                     std::pair{numberConditionLabel, numberImageView},
                                     std::pair{uppercaseConditionLabel, uppercaseImageView},
                                     std::pair{lowercaseConditionLabel, lowercaseImageView},
                                     std::pair{specialCaseConditionLabel, specialCaseImageView}})
    signupform::styleCondition(*label, *check, false);
  // 6. The privacy-notice link.
  ccpaNoticeLabel->setHidden(true);
  ccpaNoticeLabel->setText(localized("sign_up_ccpa_notice"));
  ccpaNoticeLabel->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock())
          self->openCCPAUrlLink();
      }));
  ccpaNoticeLabel->setUserInteractionEnabled(true);
  // 7. A tap anywhere else closes the keyboard.
  auto dismiss = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock())
          self->dismissKeyboard();
      });
  // Lets the touch go on to the view under the finger, so a tap on a button closes the keyboard
  // and still presses the button.
  dismiss->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(dismiss);
  // 8. The bubble starts hidden.
  updatePasswordInstructions(true, 0, 0);
  // 9. The bubble follows every change of the password.
  passwordTextField->addTarget(platform::ui::ControlEvent::editingChanged,
                               on(&SignUpViewController::textFieldDidChange),
                               "textFieldDidChange:");

  showPasswordButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                on(&SignUpViewController::showOrHidePassword),
                                "showOrHidePassword:");
  showConfirmPasswordButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                                       on(&SignUpViewController::showOrHideConfirmPassword),
                                       "showOrHideConfirmPassword:");
  showPickerButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                              on(&SignUpViewController::showCountryPicker), "showCountryPicker:");
  statePickerButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                               on(&SignUpViewController::showStatePicker), "showStatePicker:");
  // The screen is the delegate of all six fields, so the delegate methods below tell the fields
  // apart by address or by tag.
  std::weak_ptr<platform::ui::TextFieldDelegate> delegate = selfScreen();
  for (const auto& field : {nameTextField, emailTextField, passwordTextField,
                            confirmPasswordTextField, countryTextField, stateTextField})
    field->setDelegate(delegate);
}

// Prepares the form for each visit, including a return from a later screen. Name and email keep
// what was typed, while the passwords, placeholders, country row and foreground observer are set
// up again.
void SignUpViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // 1. The passwords are typed again on every visit.
  passwordTextField->setText("");
  confirmPasswordTextField->setText("");
  // 2. Placeholders, alignment and keyboards.
  nameTextField->attributedPlaceholder = signupform::placeholderText("def_name");
  emailTextField->attributedPlaceholder = signupform::placeholderText("def_email_address");
  passwordTextField->attributedPlaceholder = signupform::placeholderText("def_password");
  countryTextField->attributedPlaceholder = signupform::placeholderText("def_select_country");
  confirmPasswordTextField->attributedPlaceholder =
      signupform::placeholderText("def_confirm_password");
  resetStateSelection();
  const auto alignment = themedviews::leadingTextAlignment();
  for (const auto& field : {nameTextField, emailTextField, passwordTextField, countryTextField,
                            confirmPasswordTextField})
    field->textAlignment = alignment;
  emailTextField->keyboardType = platform::ui::KeyboardType::asciiCapable;
  passwordTextField->keyboardType = platform::ui::KeyboardType::asciiCapable;
  for (const auto& button : {showPasswordButton, showConfirmPasswordButton}) {
    button->accessibilityLabel = localized("def_show_password");
    button->accessibilityTraits = 0;
  }
  // 3-4. The country row when the user must choose, else the only country's notices.
  if (signupViewModel->isCountrySelectionRequired()) {
    countryView->setHidden(false);
    // countryIndex is a position in this very list, so the same list is handed to applyCountryRow.
    // If the selected country is not in it, countryIndex keeps its earlier value.
    const auto countries = signupViewModel->userAccount->selectableCountries();
    if (auto selected = RegionSettingsManager::shared().selectedCountry())
      for (size_t row = 0; row < countries.size(); ++row)
        if (countries[row].countryCode == *selected) {
          countryIndex = static_cast<int>(row);
          break;
        }
    applyCountryRow(countries);
  } else {
    // By now isCountrySelectionRequired has already set the selected country, so this branch only
    // brings the views in line. An empty list also comes here; it leaves updateRegionViews
    // uncalled, as there is no entry to take a code from.
    const auto& countries = signupViewModel->userAccount->countries;
    if (countries.size() == 1)
      updateRegionViews(countries.front().countryCode);
    countryView->setHidden(true);
    stateView->setHidden(true);
  }
  // 5. Coming back to the app closes the password keyboard.
  std::weak_ptr<SignUpViewController> weak = selfScreen();
  // The previous observer goes before a new one is added, so repeated visits do not stack up
  // several handlers for one notification.
  platform::NotificationCenter::defaultCenter().removeObserver(foregroundObserver_);
  foregroundObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::ui::Application::willEnterForegroundNotification,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock())
          self->handleAppEnterInForeground();
      });
  // Rows may have been shown or hidden above, and only layoutForm moves the others to suit.
  view()->setNeedsLayout();
}

void SignUpViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // A first visit starts at the name. Once a name is there, as on a return to the form, typing
  // goes on at the email.
  if (nameTextField->text().empty())
    nameTextField->becomeFirstResponder();
  else
    emailTextField->becomeFirstResponder();
}

void SignUpViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  view()->endEditing(true);
  // Together with viewWillAppear this limits the observer to the time the form is in use. Clearing
  // the token afterwards keeps it from naming a registration that is gone.
  platform::NotificationCenter::defaultCenter().removeObserver(foregroundObserver_);
  foregroundObserver_ = {};
}

void SignUpViewController::handleAppEnterInForeground() {
  // Only the password field loses the keyboard here; typing in another field can go on after the
  // return.
  if (passwordTextField->isFirstResponder())
    view()->endEditing(true);
}

void SignUpViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layoutForm();
}

void SignUpViewController::dismissKeyboard() {
  view()->endEditing(true);
}

// Leaving by the back button restores the saved country, if there is one, before the region
// settings are made again and stored. Without a saved selection the current country stays and
// analytics is not configured again. The screen is popped last, after the shared region state is
// in place.
void SignUpViewController::backAction() {
  auto& regions = RegionSettingsManager::shared();
  if (auto saved = regions.savedCountrySelection()) {
    regions.setSelectedCountry(saved);
    WQAnalytics::configure();
  }
  regions.setSelectedRegionSettings(regions.makeSelectedRegionSettings());
  regions.saveDeviceLanguage(true);
  if (auto navigation = navigationController())
    navigation->popViewController(true);
}

// --- Password rules

void SignUpViewController::textFieldDidChange() {
  updatePasswordConditions();
}

// Restyles all five conditions from the current text, then decides on the bubble: hidden with the
// form scrolled to the top once the whole password is valid, otherwise shown with the form
// scrolled to the password field. For "abcdefg1" under the old rule, length, lowercase and number
// are met and uppercase is not.
void SignUpViewController::updatePasswordConditions() {
  using signupform::matchesWholeText;
  const std::string& text = passwordTextField->text();
  const bool newRule = signupViewModel->isNewPasswordRuleAvailable;
  // Counts code points and not bytes, the same unit as the typing limit. In UTF-8 "pässword" is 9
  // bytes long but counts as 8, enough for the old rule.
  const size_t length = platform::codePointCount(text);
  // Under the new rule the other four rows are hidden, so this one stands for the complete check.
  // Under the old rule it covers length alone, with both ends included: 7 fails, 8 and 20 pass, 21
  // fails.
  const bool lengthMet =
      newRule ? vantaline::isValidPassword(text, true) : (length >= 8 && length <= 20);
  signupform::styleCondition(*countConditionLabel, *countImageView, lengthMet);
  signupform::styleCondition(*lowercaseConditionLabel, *lowercaseImageView,
                             matchesWholeText(".*[a-z].*", text));
  signupform::styleCondition(*uppercaseConditionLabel, *uppercaseImageView,
                             matchesWholeText(".*[A-Z].*", text));
  signupform::styleCondition(*numberConditionLabel, *numberImageView,
                             matchesWholeText(".*\\d+.*", text));
  // The brackets are added here, so passwordPunctuationClass has to supply the inside of a
  // character class, escaped for use there.
  signupform::styleCondition(*specialCaseConditionLabel, *specialCaseImageView,
                             matchesWholeText(".*[" + passwordPunctuationClass() + "].*", text));
  // Asks the view model for the overall verdict instead of adding up the rows, so the bubble
  // closes by the model's check and not by how the rows are styled.
  if (signupViewModel->isValidPassword(text)) {
    updatePasswordInstructions(true, 0, 0);
    return;
  }
  // The scroll view's origin taken as a point of the password field: the field's place in the form.
  const double y =
      scrollView->convertPointFrom(scrollView->frame().origin, passwordTextField.get()).y;
  updatePasswordInstructions(false, 0, y);
}

// Shows or hides the bubble and scrolls the form. x and y are the scroll offset to reach, not the
// bubble's position, which layoutForm works out from the password field. Image, visible rows and
// rule text are set on every call, so they follow the model's current rule.
void SignUpViewController::updatePasswordInstructions(bool hidden, double x, double y) {
  const bool newRule = signupViewModel->isNewPasswordRuleAvailable;
  passwordBubbleImageName = newRule ? "PasswordBubbleSmall" : "PasswordBubble";
  // The bubble's shape in the panel's navy, so the white conditions read over it.
  auto bubble = platform::ui::imageNamed(passwordBubbleImageName);
  // The image may be missing; the panel's own navy background then carries the text by itself.
  if (bubble)
    bubble = bubble->withRenderingMode(platform::graphics::ImageRenderingMode::alwaysTemplate);
  passwordInstructionImgView->setImage(bubble);
  passwordInstructionImgView->setTintColor(colorFromHexString("#0A1F44", 1));
  for (const auto& stack :
       {numberStackView, uppercaseStackView, lowercaseStackView, specialCaseStackView})
    stack->setHidden(newRule);
  countConditionLabel->setText(signupViewModel->passwordLengthRuleText());
  passwordInstructionView->setHidden(hidden);
  // Starts an animated scroll only when the form is more than 3 away from its target: at offset
  // 200 a target of 202 is left alone, while 204 scrolls. This runs on every change of the
  // password, and the tolerance keeps small differences from moving the form with each key. Only
  // the vertical distance is compared.
  if (std::abs(scrollView->contentOffset().y - y) > 3)
    scrollView->setContentOffset({x, y}, true);
  // The rows below the password make room for the bubble in layoutForm, so a change of its
  // visibility needs a new layout.
  view()->setNeedsLayout();
}

// --- Show or hide the passwords

void SignUpViewController::toggleSecureEntry(platform::ui::TextField& field,
                                             platform::ui::Button& button,
                                             const std::string& action) {
  // The tap is tracked only when there is text to show or hide; the switch itself happens for an
  // empty field too.
  if (!field.text().empty())
    WQAnalytics::shared().trackAction(action, signupform::kSignUpFormScreen, {});
  field.isSecureTextEntry = !field.isSecureTextEntry;
  // Selected means the password is readable, so the button then offers to hide it.
  button.setSelected(!field.isSecureTextEntry);
  button.accessibilityLabel =
      localized(button.isSelected() ? "def_hide_password" : "def_show_password") + " " +
      buttonSelected;
  // The copy is taken before the field is emptied, so that the same text can be put back in the
  // new display mode.
  const std::string text = field.text();
  field.setText("");
  field.setText(text);
}

void SignUpViewController::showOrHidePassword() {
  toggleSecureEntry(*passwordTextField, *showPasswordButton, "SHOW_OR_HIDE_PASSWORD_ACTION");
}

void SignUpViewController::showOrHideConfirmPassword() {
  toggleSecureEntry(*confirmPasswordTextField, *showConfirmPasswordButton,
                    "SHOW_OR_HIDE_CONFIRM_PASSWORD_ACTION");
}

// --- Text fields

bool SignUpViewController::textFieldShouldBeginEditing(platform::ui::TextField& field) {
  // The delegate gets a plain reference, so the loop finds the shared_ptr that owns the field.
  // activeField can then hold it weakly and textFieldShouldReturn can check that it still exists.
  for (const auto& candidate : {nameTextField, emailTextField, passwordTextField,
                                confirmPasswordTextField, countryTextField, stateTextField})
    if (candidate.get() == &field)
      activeField = candidate;
  return true;
}

void SignUpViewController::textFieldDidBeginEditing(platform::ui::TextField& field) {
  // An error view is found by number: its tag has to be its field's tag plus tagOffset. Changing
  // one of the two without the other would leave the error standing while the user corrects the
  // field.
  if (auto errorView = view()->viewWithTag(field.tag() + signupViewModel->tagOffset)) {
    errorView->setHidden(true);
    view()->setNeedsLayout();
  }
  // Shows the conditions as soon as the password gets the focus, before the first key, unless the
  // text is already valid.
  if (&field == passwordTextField.get())
    updatePasswordConditions();
}

// Return closes the keyboard and does not move on to the next field. activeField is cleared
// afterwards, so a second call finds nothing to resign.
bool SignUpViewController::textFieldShouldReturn(platform::ui::TextField&) {
  if (auto field = activeField.lock())
    field->resignFirstResponder();
  activeField.reset();
  return true;
}

void SignUpViewController::textFieldDidEndEditing(platform::ui::TextField&) {
  copyFormValues();
}

// Copies the typed values into the account that signUp later reads. Empty fields are skipped, so
// the passwords cleared in viewWillAppear do not wipe the one already stored. The confirmation is
// not copied.
void SignUpViewController::copyFormValues() {
  auto& account = *signupViewModel->userAccount;
  if (!nameTextField->text().empty())
    account.name = nameTextField->text();
  if (!passwordTextField->text().empty())
    account.password = passwordTextField->text();
  if (!emailTextField->text().empty())
    account.email = emailTextField->text();
}

// Decides before each edit whether a password field may take it; the other fields have no limit
// here. A paste that would go over the limit is refused whole, not cut short.
bool SignUpViewController::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                             platform::ui::TextRange range,
                                                             const std::string& replacement) {
  if (&field != passwordTextField.get() && &field != confirmPasswordTextField.get())
    return true;
  const std::string& text = field.text();
  // Location is checked first, so the subtraction cannot wrap below zero. Comparing length with
  // what is left also avoids adding the two, which could overflow for a huge range. Past this
  // check substr cannot throw.
  if (range.location > text.size() || range.length > text.size() - range.location)
    return false;
  const size_t current = platform::codePointCount(text);
  const size_t replaced = platform::codePointCount(text.substr(range.location, range.length));
  // Works out the length after the edit. With a limit of 20 and 20 characters typed, replacing 3
  // by 3 gives 20 + 3 - 3 = 20 and is allowed, while adding one gives 21 and is refused. Adding
  // before subtracting keeps the unsigned value from going below zero.
  return current + platform::codePointCount(replacement) - replaced <=
         static_cast<size_t>(signupViewModel->maximumPasswordLength());
}

}  // namespace vantaline
