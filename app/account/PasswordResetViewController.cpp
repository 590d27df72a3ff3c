/*
 * Runs the forgotten-password screen: it collects an e-mail address and, where the region asks for
 * one, a country, sends the reset request and shows the answer with a tappable support link. The
 * view model holds the address, the chosen country and the last answer; the screen reads that
 * answer once the request's completion runs. Field and picker callbacks feed the view model and
 * updateResetButtonState, which decides whether the button can be pressed. Views are created in
 * viewDidLoad before anything is wired to them, and layOutBelowErrorBox sets their final positions
 * on each layout pass.
 */
#include "account/PasswordResetViewController.h"

#include <algorithm>
#include <cctype>

#include "account/UserAccount.h"
#include "analytics/WQAnalytics.h"
#include "network/AuthenticationRequestType.h"
#include "network/WebService.h"
#include "platform/foundation/Regex.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ShellServices.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace passwordreset {

constexpr const char* kPasswordResetScreen = "PASSWORD_RESET";

// The whole text must match: one @, no spaces, at least one character before the @, and after it a
// part without dots, a dot and at least one more character. Further dots after that one are
// accepted, while a domain without a dot is refused. If the pattern can't be created, each text is
// refused.
bool isResetEmailAddress(const std::string& text) {
  static const auto pattern = platform::Regex::create(R"([^@ ]+@[^@ .]+\.[^@ ]{1,})");
  return pattern && pattern->matchesWhole(text);
}

std::string trimmedOfWhiteSpace(const std::string& text) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), blank);
  // The reverse search yields the position just past the last non-blank character. For a text of
  // blanks alone, first is the end and last the beginning, so the comparison below fails and the
  // result is empty.
  auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

// Works byte by byte, which suits the ASCII error codes it is used for. The parameter is unsigned
// char because toupper is undefined for negative values.
std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

void trackResetAction(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kPasswordResetScreen, {});
}

RegionAppSupportConfiguration selectedSupportConfiguration() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    return *settings->appSupportConfiguration;
  // Without region settings the callers still get a configuration, built from an empty dictionary,
  // and need no null check of their own.
  return RegionAppSupportConfiguration(platform::Dictionary{});
}

platform::graphics::Color white() {
  return colorFromHexString("#FFFFFF", 1);
}

// The length in bytes of the UTF-8 character that starts at the offset (1 past the text).
size_t characterLengthAt(const std::string& text, size_t offset) {
  if (offset >= text.size())
    return 1;
  const auto lead = static_cast<unsigned char>(text[offset]);
  // The high bits of the first byte give the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and
  // 0xF0 gives 4. A continuation byte would also give 4, so the offset must stand at the start of
  // a character.
  return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
}

}  // namespace passwordreset

// --- View model

PasswordResetViewModel::PasswordResetViewModel() : userAccount(std::make_shared<UserAccount>()) {
  auto& regions = RegionSettingsManager::shared();
  userAccount->selectedCountry = regions.selectedCountry();
  if (auto countries = regions.enableCountries())
    userAccount->countries = *countries;
}

// Stores the chosen country, then sends the request. Without an address it returns and the
// completion never runs, so a caller that shows a loading indicator must check the address first.
void PasswordResetViewModel::requestPasswordReset(std::function<void()> completion) {
  if (!emailAddress)
    return;
  // The country is stored before the analytics are configured and the request is made, so that
  // both come after the user's choice and not the earlier one.
  if (userAccount && userAccount->selectedCountry)
    RegionSettingsManager::shared().setSelectedCountry(userAccount->selectedCountry);
  WQAnalytics::configure();
  // The request holds no owning reference: if the screen and its view model are gone when the
  // answer comes, the answer is dropped.
  std::weak_ptr<PasswordResetViewModel> weak = weak_from_this();
  CloudDataManager::performAuthenticationRequest(
      AuthenticationRequestType::forgotPassword(*emailAddress),
      [weak, completion = std::move(completion)](const platform::Dictionary& answer) {
        auto self = weak.lock();
        if (!self)
          return;
        // Stored before the completion runs, because showResetAnswer takes the error code from
        // here.
        self->apiStaus = answer;
        if (completion)
          completion();
      },
      WebService::create());
}

platform::graphics::AttributedString PasswordResetViewModel::resetMessageAttributedText() const {
  return linkAttributedString(localized("reset_password_message"), "[ ", " ]", std::nullopt, 13);
}

// Uses the same string and the same markers as resetMessageAttributedText. The two must change
// together, or the tappable range no longer matches the link that is shown.
platform::ui::TextRange PasswordResetViewModel::resetMessageLinkRange() {
  return markedTextRange(localized("reset_password_message"), "[ ", " ]");
}

// --- Screen

PasswordResetViewController::PasswordResetViewController()
    : viewModel(std::make_shared<PasswordResetViewModel>()) {}

platform::ui::StatusBarStyle PasswordResetViewController::preferredStatusBarStyle() {
  return platform::ui::StatusBarStyle::lightContent;
}

// Creates the views with starting frames. The x positions and widths, and the vertical places from
// the error box down, are set again by layOutBelowErrorBox; the heights of the fields and the
// button stay as given here.
void PasswordResetViewController::buildViews() {
  using platform::ui::Rect;
  auto root = view();
  const double width = root->bounds().size.width;
  emailTextField = std::make_shared<platform::ui::TextField>(Rect(20, 40, width - 40, 44));
  countryView = std::make_shared<platform::ui::View>(Rect(20, 100, width - 40, 44));
  countryTextField =
      std::make_shared<platform::ui::TextField>(Rect(0, 0, countryView->bounds().size.width, 44));
  // The country can't be typed: the field is disabled, and the picker button of the same size,
  // added after it, lies on top and takes the taps.
  countryTextField->setEnabled(false);
  emailTextField->textColor = passwordreset::white();
  countryTextField->textColor = passwordreset::white();
  countryView->addSubview(countryTextField);
  showPickerButton =
      std::make_shared<platform::ui::Button>(Rect(0, 0, countryView->bounds().size.width, 44));
  countryView->addSubview(showPickerButton);
  errorView = ErrorView::createInFrame(Rect(20, 150, width - 40, 36));
  errorView->setHidden(true);
  resetButton = std::make_shared<platform::ui::Button>(Rect(20, 200, width - 40, 48));
  resetButton->setTitleColor(passwordreset::white());
  // On the blue screen the button is outlined and each field underlined in white, as they have no
  // colour of their own.
  resetButton->layer()->borderWidth = 1;
  resetButton->layer()->borderColor = passwordreset::white();
  resetButton->layer()->cornerRadius = 4;
  messageLabel = std::make_shared<platform::ui::Label>(Rect(20, 264, width - 40, 120));
  messageLabel->setNumberOfLines(0);
  for (const auto& child : std::vector<std::shared_ptr<platform::ui::View>>{
           emailTextField, countryView, errorView, resetButton, messageLabel})
    root->addSubview(child);
  // Draws a one-point line along the bottom edge of a field, in the parent's coordinates: a field
  // at y 40 with height 44 gets its line at y 83. The line ignores touches so that it doesn't take
  // them from the field.
  auto underline = [](platform::ui::View& parent, const platform::ui::Rect& field) {
    auto line = std::make_shared<platform::ui::View>(
        Rect(field.minX(), field.maxY() - 1, field.width(), 1));
    line->setBackgroundColor(passwordreset::white().withAlpha(0.7));
    line->setUserInteractionEnabled(false);
    line->setAutoresizingMask(platform::ui::flexibleWidth);
    parent.addSubview(line);
    return line;
  };
  // This line is a child of the root view and does not move with the field, so it is kept for
  // layOutBelowErrorBox to place. The country's line sits inside countryView and follows that
  // view's width.
  emailLine_ = underline(*root, emailTextField->frame());
  underline(*countryView, countryTextField->frame());
  // The country's field and picker button follow the width the layout gives the country row.
  for (const auto& part :
       std::vector<std::shared_ptr<platform::ui::View>>{countryTextField, showPickerButton})
    part->setAutoresizingMask(platform::ui::flexibleWidth);
}

void PasswordResetViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  buildViews();
  // The handlers below are stored in views that this screen owns; a strong reference in them would
  // form a cycle and keep the screen alive after it closes.
  std::weak_ptr<PasswordResetViewController> weak =
      std::static_pointer_cast<PasswordResetViewController>(shared_from_this());

  emailTextField->attributedPlaceholder = platform::graphics::AttributedString(
      localized("def_email_address"), {fontNamed("Lato-Light", 15), passwordreset::white()});
  emailTextField->setDelegate(weak);
  emailTextField->addTarget(
      platform::ui::ControlEvent::editingChanged,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->updateResetButtonState();
      },
      "textFieldDidChange:");
  emailTextField->textAlignment = themedviews::leadingTextAlignment();
  emailTextField->keyboardType = platform::ui::KeyboardType::asciiCapable;

  auto dismiss = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock())
          self->view()->endEditing(true);
      });
  // A tap outside the field closes the keyboard, yet the touch still goes on to the view under it,
  // so the buttons keep working with a single tap.
  dismiss->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(dismiss);

  setTitle(localized("reset_password_title"));
  setBackButton(passwordreset::white());
  view()->setBackgroundColor(colorFromHexString("#0168B5", 1));
  messageLabel->setTextAlignment(platform::ui::TextAlignment::center);

  // Filled in before the updateResetButtonState call below, so a prefilled address already counts
  // when the button's first state is worked out.
  if (!emailString.empty())
    emailTextField->setText(emailString);

  auto& regions = RegionSettingsManager::shared();
  if (regions.requiresCountrySelection(true)) {
    countryView->setHidden(false);
    countryTextField->attributedPlaceholder = platform::graphics::AttributedString(
        localized("def_country"), {fontNamed("Lato-Light", 15), passwordreset::white()});
  } else {
    countryView->setHidden(true);
  }
  updateResetButtonState();
  resetButton->setTitle("  " + localized("reset_password_label") + "  ");
  resetButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->resetPasswordAction();
      },
      "resetPasswordAction:");
  showPickerButton->accessibilityLabel = localized("def_select_country");
  showPickerButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->showCountryPicker();
      },
      "showCountryPicker:");
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& gesture) {
        // Taps on the message do nothing until showResetAnswer has put the text with the link
        // there and set the flag.
        if (auto self = weak.lock(); self && self->messageLabelTappable_)
          self->messageLabelTapWithGesture(
              static_cast<const platform::ui::TapGestureRecognizer&>(gesture));
      });
  messageLabel->addGestureRecognizer(tap);

  // A country saved earlier becomes the selected one again, and the analytics are configured after
  // that so they start from the restored selection.
  if (auto saved = regions.savedCountrySelection()) {
    regions.setSelectedCountry(saved);
    WQAnalytics::configure();
  }
}

void PasswordResetViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  emailTextField->becomeFirstResponder();
}

void PasswordResetViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  view()->endEditing(true);
}

// Enables the button when the address is not blank and, where the region asks for a country, one
// has been chosen. The address format is left to resetPasswordAction. It has to be called after
// each change of either field.
void PasswordResetViewController::updateResetButtonState() {
  if (!resetButton)
    return;
  bool countryValid = !RegionSettingsManager::shared().requiresCountrySelection(true);
  if (!countryValid) {
    const std::string& country = countryTextField->text();
    // The literal "Select" counts as no choice, just like an empty field.
    countryValid = !country.empty() && country != "Select";
  }
  const bool enabled =
      !passwordreset::trimmedOfWhiteSpace(emailTextField->text()).empty() && countryValid;
  resetButton->setEnabled(enabled);
  resetButton->setAlpha(enabled ? 1.0 : 0.5);
}

// Checks the address and either starts the request or shows the error box. The address is matched
// as typed; the trimming in updateResetButtonState serves the button's state alone.
void PasswordResetViewController::resetPasswordAction() {
  if (!emailTextField->text().empty())
    passwordreset::trackResetAction("RESET_PASSWORD_ACTION");
  view()->endEditing(true);
  // Ending the edit stores the text even when the field was not being edited.
  if (!emailTextField->text().empty())
    viewModel->emailAddress = emailTextField->text();
  // Clears the outcome of the previous attempt, both error and message, before the new one begins.
  errorView->setHidden(true);
  messageLabel->setAttributedText(platform::graphics::AttributedString(""));
  if (viewModel->emailAddress && passwordreset::isResetEmailAddress(*viewModel->emailAddress)) {
    // showResetAnswer takes this indicator away when the answer arrives.
    startLoadingIndicator();
    std::weak_ptr<PasswordResetViewController> weak =
        std::static_pointer_cast<PasswordResetViewController>(shared_from_this());
    viewModel->requestPasswordReset([weak] {
      if (auto self = weak.lock())
        self->showResetAnswer();
    });
    return;
  }
  errorView->errorLabel->setText(localized("def_invalid_email"));
  errorView->setHidden(false);
  // Runs after the text is set and the box is visible, since the box's height depends on its text
  // and a hidden box is left out of the layout.
  layOutBelowErrorBox();
}

void PasswordResetViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layOutBelowErrorBox();
}

void PasswordResetViewController::layOutBelowErrorBox() {
  // A layout pass may come before buildViews has run; there is nothing to place then.
  if (!errorView || !resetButton || !messageLabel || !emailTextField || !countryView)
    return;
  // The form stands 20 points in from the sides of its column: the whole width on a phone, the
  // middle two thirds on a tablet.
  constexpr double formInset = 20;
  const double side = padHorizontalMargin(0.67, defaultSideMargin) + formInset;
  // Kept at zero or above, so a view narrower than its two margins gives no negative width.
  const double width = std::max(0.0, view()->bounds().size.width - 2 * side);
  auto across = [&](platform::ui::View& part) {
    auto frame = part.frame();
    frame.origin.x = side;
    frame.size.width = width;
    part.setFrame(frame);
  };
  // Widths come first: the height of the error box is measured further down for the width it
  // receives here.
  for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
           emailTextField, countryView, emailLine_, errorView, resetButton, messageLabel})
    if (part)
      across(*part);
  // The country row takes its room only where a country is asked for; without it the error box
  // and the button stand that much higher, under the e-mail field.
  constexpr double countryRoom = 56, boxTop = 150, buttonTop = 200, boxHeight = 36,
                   gapAboveButton = 14, gapBelowButton = 16;
  // With the country row hidden the lift is 56, so the box starts at 94 and the button at 144;
  // with the row shown they start at 150 and 200.
  const double lift = countryView->isHidden() ? countryRoom : 0;
  // A message that wraps (a longer language's, on a narrow phone) makes the box taller: the
  // button and the message below move down with it and keep the form's gaps, instead of the box
  // growing onto the button.
  double top = buttonTop - lift;
  if (!errorView->isHidden()) {
    auto box = errorView->frame();
    box.origin.y = boxTop - lift;
    box.size.height = errorView->heightFitting(box.width(), boxHeight);
    errorView->setFrame(box);
    // With the country row shown, a box 36 high ends at 186 and the button stays at 200. A box 54
    // high ends at 204, which moves the button to 218 and, as the button is 48 high, the message
    // to 282.
    top = std::max(top, box.maxY() + gapAboveButton);
  }
  auto button = resetButton->frame();
  button.origin.y = top;
  resetButton->setFrame(button);
  auto message = messageLabel->frame();
  message.origin.y = button.maxY() + gapBelowButton;
  messageLabel->setFrame(message);
}

// Shows one of two outcomes. The three codes below put an error text in the message label; an
// answer with a different code, or with none, gets the general reset message with its support
// link.
void PasswordResetViewController::showResetAnswer() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const std::string* code = viewModel->apiStaus.get("errorCode").asString();
  // A missing code, or one that is not a string, becomes an empty text, and upper case lets the
  // comparisons ignore how the code was written.
  const std::string errorCode = passwordreset::upperCased(code ? *code : "");
  if (errorCode == "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER" || errorCode == "PROCESSING_ERROR" ||
      errorCode == "INVALID_RESPONSE") {
    // The success flag is changed on a copy, so the view model keeps the answer as it was
    // received.
    platform::Dictionary answer = viewModel->apiStaus;
    answer.set("success", false);
    messageLabel->setAttributedText(std::nullopt);
    messageLabel->setText(localizedErrorMessage(answer).value_or(""));
    return;
  }
  messageLabel->setTextColor(passwordreset::white());
  messageLabel->setTextAlignment(platform::ui::TextAlignment::center);
  messageLabel->setFont(fontNamed("Lato-Regular", 13));
  auto text = viewModel->resetMessageAttributedText();
  // The paragraph style belongs to the attributed text, so centring is set on it as well as on the
  // label.
  text.setParagraphStyle({platform::graphics::TextAlignment::center});
  messageLabel->setAttributedText(text);
  messageLabel->setUserInteractionEnabled(true);
  // Set last, when the text whose link range the tap handler tests is in place.
  messageLabelTappable_ = true;
}

// Opens the support page when the tap falls on the link inside the message; taps on the rest of
// the text end at the range test.
void PasswordResetViewController::messageLabelTapWithGesture(
    const platform::ui::TapGestureRecognizer& tap) {
  passwordreset::trackResetAction("PASSWORD_RESET_HERE_ACTION");
  const platform::ui::TextRange link = PasswordResetViewModel::resetMessageLinkRange();
  // Without both markers in the localized message there is no link to test.
  if (link.location == textNotFound)
    return;
  // The tested range starts one character after the link's start, with the link's length.
  const std::string clean = messageLabel->attributedText().string();
  // Offsets count bytes: a link at 10 that begins with a one-byte letter is tested from 11, and
  // one that begins with a two-byte letter from 12, so the range never starts inside a character.
  const platform::ui::TextRange shifted{
      link.location + passwordreset::characterLengthAt(clean, link.location), link.length};
  if (!tapInLabelTextRange(tap, *messageLabel, shifted))
    return;
  std::string address = passwordreset::selectedSupportConfiguration().supportURL().value_or("");
  if (address.empty())
    address = " ";
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    const auto codes = CloudDataManager::loadErrorCodes();
    auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
    showAlert(found == codes.end() ? std::string() : localized(found->second));
  }
  openExternalURL(address);
}

// Does nothing when the region's configuration has no contact address.
void PasswordResetViewController::contactUsTapped() {
  if (auto address = passwordreset::selectedSupportConfiguration().contactUsMainURL())
    openExternalURL(*address);
}

// Leaves the screen and puts the saved country back in place of the selected one. With none saved,
// the selection is cleared and the analytics keep their configuration.
void PasswordResetViewController::backAction() {
  auto& regions = RegionSettingsManager::shared();
  auto saved = regions.savedCountrySelection();
  regions.setSelectedCountry(saved);
  if (saved)
    WQAnalytics::configure();
  if (auto navigation = navigationController())
    navigation->popViewController(true);
}

// Opens the country picker with a country already taken: the row at countryIndex is written to the
// field and the account first, so the user may accept it without moving the wheel.
void PasswordResetViewController::showCountryPicker() {
  view()->endEditing(true);
  const auto offered = viewModel->userAccount->selectableCountries();
  if (!offered.empty()) {
    // The remembered row may lie outside the list offered now; it then falls back to the first,
    // which keeps the index below valid.
    if (countryIndex < 0 || static_cast<size_t>(countryIndex) >= offered.size())
      countryIndex = 0;
    const Country& row = offered[static_cast<size_t>(countryIndex)];
    countryTextField->setText(localized(row.countryName));
    viewModel->userAccount->selectedCountry = row.countryCode;
    RegionSettingsManager::shared().loadRegionSettings(row.countryCode);
    updateResetButtonState();
  }
  auto picker = CountryView::create();
  picker->countries = offered;
  picker->delegate = std::static_pointer_cast<PasswordResetViewController>(shared_from_this());
  pickerpopup::present(picker, nullptr);
  // Puts the wheel on the row whose name is already in the field.
  picker->countryPicker->selectRow(countryIndex, 0, false);
}

// The picker reports a choice in three parts. The name fills the field, whose text decides the
// button's state; the code and the row arrive through the two methods that follow.
void PasswordResetViewController::didSelectCountryName(const std::string& countryNameKey) {
  countryTextField->setText(localized(countryNameKey));
  updateResetButtonState();
}

void PasswordResetViewController::didSelectCountryCode(const std::string& countryCode) {
  // Kept in the account until requestPasswordReset makes it the selected country, while the
  // region's settings are loaded at once.
  viewModel->userAccount->selectedCountry = countryCode;
  RegionSettingsManager::shared().loadRegionSettings(countryCode);
}

void PasswordResetViewController::didSelectCountryRow(int row) {
  // Remembered so that the next opening starts on this row.
  countryIndex = row;
}

void PasswordResetViewController::textFieldDidBeginEditing(platform::ui::TextField&) {
  errorView->setHidden(true);
}

bool PasswordResetViewController::textFieldShouldReturn(platform::ui::TextField&) {
  // Return closes the keyboard without sending the request; ending the edit stores the address
  // through textFieldDidEndEditing.
  view()->endEditing(true);
  return true;
}

// Copies the typed address to the view model. An emptied field leaves the address stored before it
// unchanged.
void PasswordResetViewController::textFieldDidEndEditing(platform::ui::TextField& field) {
  if (!field.text().empty())
    viewModel->emailAddress = field.text();
}

}  // namespace vantaline
