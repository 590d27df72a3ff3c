/*
 * Drives the sign-in form from loading to an answered login request. Each submission that signIn()
 * lets through goes to loginDebounce, then scheduleSignIn(), then sendSignInRequest(), whose
 * answer comes back through handleSignInAnswer() and either continues in signInSucceeded() or ends
 * in showFailure(). An address that differs from the current user's first raises a question, and
 * the alert callbacks then resume or release the form. The form itself lives in a table cell that
 * is looked up again for each step, so the code copes with there being none. Deferred work holds
 * the screen weakly and does nothing for the screen once it is gone.
 */
#include "account/SignInViewController.h"

#include <algorithm>
#include <cctype>

#include "account/EmailVerificationViewController.h"
#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "network/AuthenticationRequestType.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/UserDefaultsStore.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace signinscreen {

constexpr const char* kSignInScreenName = "SIGN_IN";

std::string upperCasedCode(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes above 127 become where char is signed. Conversion goes byte by byte, so the length
  // never changes.
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string lowerCasedEmail(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The UTF-8 text of a Base64 user default; none when missing or undecodable.
std::optional<std::string> decodedDefault(const std::string& key) {
  // Three outcomes: a missing or empty default gives nullopt, text that fails to decode gives an
  // empty string, and anything else gives the decoded bytes. Callers that test for a value
  // therefore still enter their branch on undecodable text.
  auto stored = platform::UserDefaults::standard()->stringForKey(key);
  if (!stored || stored->empty())
    return std::nullopt;
  auto bytes = platform::Base64::decode(*stored);
  if (!bytes)
    return std::string();
  return std::string(bytes->begin(), bytes->end());
}

// "sign_in_incorrect_login_message_usa" with an empty argument and every "()" taken out.
std::string northAmericaMessage() {
  std::string text = Utilities::formatted(localized("sign_in_incorrect_login_message_usa"), {""});
  // The search restarts at the beginning after each removal, so a pair that forms when an inner
  // one goes is caught too: "a(())b" becomes "a()b" and then "ab".
  for (auto at = text.find("()"); at != std::string::npos; at = text.find("()"))
    text.erase(at, 2);
  return text;
}

}  // namespace signinscreen

namespace screenns = signinscreen;

// shared_from_this() requires that a shared_ptr already owns the screen, so this can't be used
// from a constructor. That is why the table and callbacks are wired in viewDidLoad() and later.
std::shared_ptr<SignInViewController> SignInViewController::selfScreen() {
  return std::static_pointer_cast<SignInViewController>(shared_from_this());
}

void SignInViewController::setAsRoot(const std::shared_ptr<platform::ui::Window>& window) {
  if (!window)
    return;
  auto storyboard = platform::ui::Storyboard::named("Account");
  auto navigation =
      BaseNavigationController::make(storyboard->instantiateViewController("SignInViewController"));
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
}

// --- Life cycle ---

void SignInViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Comes before the table is set up, because filling the form cell reads the stored address as
  // Base64.
  UserDefaultsStore::encodeStoredEmailIfPlain();
  setupTableView();
  std::weak_ptr<SignInViewController> weak = selfScreen();
  // Each call raises the generation and starts its own 0.5 s timer, and only the timer whose
  // number is still the latest goes on. With taps at 0 s and 0.2 s the calls are 1 and 2: at 0.5 s
  // call 1 finds generation 2 and stops, at 0.7 s call 2 matches and runs scheduleSignIn() with
  // its own copy of the request.
  loginDebounce = [weak](const LoginRequest& request) {
    auto self = weak.lock();
    if (!self)
      return;
    const uint64_t call = ++self->debounceGeneration_;
    platform::DispatchQueue::main()->asyncAfter(debounceInterval, [weak, call, request] {
      auto screen = weak.lock();
      if (screen && screen->debounceGeneration_ == call)
        screen->scheduleSignIn(request);
    });
  };
  auto& region = RegionSettingsManager::shared();
  // A saved country wins and becomes the selected one. Otherwise the current country code is saved
  // as the choice, and when there is none either, loading ends here without configuring analytics;
  // sendSignInRequest() configures it again once a country is settled.
  if (auto saved = region.savedCountrySelection()) {
    region.setSelectedCountry(saved);
  } else {
    auto current = region.currentCountryCode();
    if (!current)
      return;
    region.saveCountrySelection(current);
  }
  WQAnalytics::configure();
}

void SignInViewController::setupTableView() {
  tableView = std::make_shared<platform::ui::TableView>();
  tableView->setBackgroundColor(platform::graphics::Color::clear());
  tableView->showsVerticalScrollIndicator = false;
  tableView->registerCell(SignInTableViewCell::reuseIdentifier,
                          [] { return SignInTableViewCell::create(); });
  tableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(selfScreen()));
  tableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(selfScreen()));
  view()->addSubview(tableView);
}

void SignInViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Appearing can happen many times for one loaded view, so the recognizer is made once and kept;
  // otherwise each return to the screen would add another.
  if (!closeKeyboardRecognizer_) {
    std::weak_ptr<SignInViewController> weak = selfScreen();
    closeKeyboardRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer&) {
          if (auto self = weak.lock())
            self->closeKeyboard();
        });
    // Lets a tap that closes the keyboard still reach the control under it, so the form's buttons
    // work on the first tap.
    closeKeyboardRecognizer_->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(closeKeyboardRecognizer_);
  }
  setNavigationBarColored(Authentication::isUserLoggedIn());
  // Without a country question the row loses the country part: 730 - 60 = 670 points. The cell may
  // already have been built with that part showing, so it is collapsed here as well, and its own
  // country is reset; signIn() then passes none and sendSignInRequest() falls back to the saved
  // country.
  if (!RegionSettingsManager::shared().requiresCountrySelection(false)) {
    signInCellHeight = formRowHeight - countryRowHeight;
    if (auto cell = signInCell()) {
      cell->countryView->setHidden(true);
      cell->heightConstantForCountryView = 0;
      cell->userAccount.selectedCountry.reset();
      cell->showForm(true);
      cell->applyCountry(RegionSettingsManager::shared().savedCountrySelection());
    }
  }
  std::weak_ptr<SignInViewController> weak = selfScreen();
  // Dropping the earlier token first keeps a single foreground observer even if the screen appears
  // twice with no disappearance between. viewWillDisappear() removes it, so a return to the
  // foreground starts a biometric sign-in only while this screen is showing.
  platform::NotificationCenter::defaultCenter().removeObserver(foregroundObserver_);
  foregroundObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::ui::Application::willEnterForegroundNotification,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock())
          self->loadBiometricIfRequired();
      });
}

void SignInViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  auto cell = signInCell();
  if (!cell)
    return;
  // The sign-up address takes precedence over the remembered one, as in prefillEmail(). Here,
  // though, the remembered address must also pass isValidEmail(), or the field is emptied.
  if (auto signUp = platform::UserDefaults::standard()->stringForKey("emailAddressForSignUp");
      signUp && !signUp->empty()) {
    cell->emailTextField->setText(screenns::decodedDefault("emailAddressForSignUp").value_or(""));
    cell->updateSignInButtonState();
  } else if (auto stored = screenns::decodedDefault("emailAddress")) {
    if (SignInTableViewCell::isValidEmail(*stored)) {
      cell->emailTextField->setText(*stored);
      cell->updateSignInButtonState();
    } else {
      cell->emailTextField->setText("");
    }
  }
  cell->focusPasswordIfNeeded();
  cell->updateSignInButtonState();
}

void SignInViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  spaceConstraint = padHorizontalMargin(0.67, 0);
  // Takes the margin off both sides: on a tablet view 1000 points wide, 67 % leaves 330, so the
  // margin is 165 and the table is 670 wide. The check covers a layout pass that comes before
  // viewDidLoad() has made the table.
  if (tableView) {
    const auto bounds = view()->bounds();
    tableView->setFrame(platform::ui::Rect(spaceConstraint, bounds.origin.y,
                                           bounds.size.width - 2 * spaceConstraint,
                                           bounds.size.height));
  }
}

void SignInViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  view()->endEditing(true);
  // The question about another address belongs to this form: left open over the next screen, its
  // Yes would sign the other user in behind it and remove the readings of the one now signed in.
  if (auto question = differentEmailAlert_.lock();
      question && platform::ui::MessagePresenter::shared().current() == question)
    platform::ui::MessagePresenter::shared().hide();
  differentEmailAlert_.reset();
  platform::NotificationCenter::defaultCenter().removeObserver(foregroundObserver_);
  foregroundObserver_ = {};
}

platform::ui::StatusBarStyle SignInViewController::preferredStatusBarStyle() {
  return platform::ui::StatusBarStyle::lightContent;
}

// --- Table ---

std::shared_ptr<SignInTableViewCell> SignInViewController::signInCell() {
  // The result is null before the table exists and whenever the table has no cell for row 0, so
  // callers test it each time instead of keeping the pointer.
  if (!tableView)
    return nullptr;
  return std::dynamic_pointer_cast<SignInTableViewCell>(tableView->cellForRow({0, 0}));
}

double SignInViewController::rowHeight() {
  const double tableHeight = tableView ? tableView->bounds().size.height : 0;
  // The row fills the table when there is room and otherwise keeps the form's full height so that
  // it scrolls: with a 730-point form, a 900-point table gives 900 and a 600-point table gives
  // 730. Before the table exists the form height alone counts.
  return std::max(tableHeight, signInCellHeight);
}

std::shared_ptr<platform::ui::TableViewCell> SignInViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath) {
  auto cell = std::dynamic_pointer_cast<SignInTableViewCell>(
      table.dequeueReusableCell(SignInTableViewCell::reuseIdentifier));
  if (!cell)
    cell = SignInTableViewCell::create();
  // The wiring and texts are set on every request for the cell, since a dequeued cell may have
  // been used before.
  cell->delegate = std::static_pointer_cast<SignInTableViewCellDelegate>(selfScreen());
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  cell->contentView()->setBackgroundColor(platform::graphics::Color::clear());
  if (UserProfileManager::isFullOfflineUser())
    configureFullOfflineCell(*cell);
  else
    prefillEmail(*cell);
  // The screen keeps this cell in cell_, so a strong capture in the cell's action would form a
  // cycle and neither would be released.
  std::weak_ptr<SignInViewController> weak = selfScreen();
  cell->biometricAction = [weak] {
    if (auto self = weak.lock())
      self->biometricSignIn();
  };
  cell_ = cell;
  return cell;
}

void SignInViewController::configureFullOfflineCell(SignInTableViewCell& cell) {
  // The landing is shown even when no country is selected; the country row and its name are added
  // only after that check. A selected code that has no matching country shows the row but leaves
  // its text as it was.
  cell.showOfflineLanding(true);
  auto selected = RegionSettingsManager::shared().selectedCountry();
  if (!selected)
    return;
  cell.heightConstantForCountryView = countryRowHeight;
  cell.countryView->setHidden(false);
  if (auto country = RegionSettingsManager::shared().countryWithCode(*selected))
    cell.countryTextField->setText(localized(country->countryName));
}

void SignInViewController::prefillEmail(SignInTableViewCell& cell) {
  if (auto signUp = platform::UserDefaults::standard()->stringForKey("emailAddressForSignUp");
      signUp && !signUp->empty())
    cell.emailTextField->setText(screenns::decodedDefault("emailAddressForSignUp").value_or(""));
  else
    cell.emailTextField->setText(screenns::decodedDefault("emailAddress").value_or(""));
  cell.updateSignInButtonState();
}

// --- The cell's requests ---

void SignInViewController::signIn(const std::string& email,
                                  const std::string& password,
                                  const std::optional<std::string>& country) {
  // An empty previous address means there is no earlier user to protect, so the request goes
  // straight to the debounce. For a changed address the fields are locked while the question is
  // open, which keeps the address and password that Yes will read from the form unchanged.
  const std::string previous = UserProfileManager::currentUserEmail();
  // Compared exactly: another spelling of the same address still asks.
  if (!previous.empty() && previous != email) {
    setSignInControlsEnabled(false);
    showDifferentEmailAlert();
    return;
  }
  if (loginDebounce)
    loginDebounce(LoginRequest{email, password, country});
}

void SignInViewController::forgotPassword() {
  WQAnalytics::shared().trackAction("FORGOT_PASSWORD_ACTION", screenns::kSignInScreenName, {});
  performSegueWhenBuilt("PasswordResetViewController");
}

void SignInViewController::createNewAccount() {
  WQAnalytics::shared().trackAction("SIGN_UP_HERE_ACTION", screenns::kSignInScreenName, {});
  if (auto cell = signInCell())
    cell->passwordTextField->setText("");
  // Tokens of an earlier session are dropped before the sign-up screen opens, so it doesn't start
  // with them.
  Authentication::clearTokens();
  performSegueWhenBuilt("SignUpViewController");
}

void SignInViewController::performSegueWhenBuilt(const std::string& identifier) {
  // A build without the destination's scene stays on this screen.
  auto board = storyboard();
  if (board && board->contains(identifier))
    performSegue(identifier);
}

void SignInViewController::showDataUsageInfo() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("disclaimer_message"), localized("def_close_button"), "",
                   CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void SignInViewController::closeKeyboard() {
  view()->endEditing(true);
}

// Reached from the foreground observer, where nobody has asked for a sign-in, hence the check of
// the user's setting. The cell's biometricAction is an explicit request and calls
// biometricSignIn() directly.
void SignInViewController::loadBiometricIfRequired() {
  if (platform::UserDefaults::standard()->boolForKey("enabledBiometric"))
    biometricSignIn();
}

// --- Submitting ---

void SignInViewController::setSignInControlsEnabled(bool enabled) {
  auto cell = signInCell();
  if (!cell)
    return;
  cell->dashboardButton->setEnabled(enabled);
  cell->emailTextField->setEnabled(enabled);
  cell->passwordTextField->setEnabled(enabled);
}

void SignInViewController::showDifferentEmailAlert() {
  auto alert = CustomAlertView::create<CustomVerticalButtonAlert>();
  // This screen is the delegate of more than one alert, and the tag is how
  // positiveButtonActionInView() tells this question from the resend alert.
  alert->setTag(differentEmailAlertTag);
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(selfScreen());
  alert->configure(localized("sign_in_different_email_dialog_message"),
                   localized("sign_in_different_email_dialog_yes_button_text"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, localized("def_alert"), true);
  // Closed without an answer (a tap beside it under VoiceOver): the form comes back as on Cancel.
  // The buttons' own answers run after the hiding, so the check waits for them.
  differentEmailAnswered_ = false;
  std::weak_ptr<SignInViewController> weak = selfScreen();
  alert->popupConfig.didHide = [weak] {
    platform::DispatchQueue::main()->async([weak] {
      if (auto self = weak.lock(); self && !self->differentEmailAnswered_)
        self->setSignInControlsEnabled(true);
    });
  };
  // Held weakly so that the record doesn't keep a closed alert alive; viewWillDisappear() uses it
  // to hide this alert and leave any other message alone.
  differentEmailAlert_ = alert;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void SignInViewController::positiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() == differentEmailAlertTag) {
    // Set before anything else, even the cell lookup, because the check queued by didHide would
    // otherwise unlock the form straight after Yes.
    differentEmailAnswered_ = true;
    auto cell = signInCell();
    if (!cell)
      return;
    const std::string email = cell->emailTextField->text();
    // Goes to the debounce directly, since signIn() would compare the addresses again and repeat
    // the question. An invalid address sends nothing, but the controls still come back through the
    // timer below.
    if (SignInTableViewCell::isValidEmail(email) && loginDebounce)
      loginDebounce(
          LoginRequest{email, cell->passwordTextField->text(), cell->userAccount.selectedCountry});
    std::weak_ptr<SignInViewController> weak = selfScreen();
    // The request leaves 0.5 + 0.3 = 0.8 s after Yes, so the 2 s lock spans that wait and about
    // the first 1.2 s of the request. The unlock depends on time alone, not on the answer.
    platform::DispatchQueue::main()->asyncAfter(reenableDelay, [weak] {
      if (auto self = weak.lock())
        self->setSignInControlsEnabled(true);
    });
    return;
  }
  // The resend alert carries its address in data. any_cast on a pointer gives null when data holds
  // no string, so an alert without an address does nothing here.
  if (const auto* email = std::any_cast<std::string>(&alert.data))
    resendVerificationEmail(*email);
}

void SignInViewController::closeButtonActionInView(CustomAlertView&) {
  setSignInControlsEnabled(true);
}

// Cancel on the different-address question leaves differentEmailAnswered_ false, so the didHide
// check may enable the controls as well; the second call changes nothing. The resend alert's
// Cancel also arrives here.
void SignInViewController::destructiveButtonActionInView(CustomAlertView&) {
  setSignInControlsEnabled(true);
}

// The delay starts when the debounce ends, which puts the request 0.8 s after the last tap. If the
// screen is destroyed in that time, nothing is sent.
void SignInViewController::scheduleSignIn(const LoginRequest& request) {
  std::weak_ptr<SignInViewController> weak = selfScreen();
  platform::DispatchQueue::main()->asyncAfter(sendDelay, [weak, request] {
    if (auto self = weak.lock())
      self->sendSignInRequest(request);
  });
}

void SignInViewController::sendSignInRequest(const LoginRequest& request) {
  startLoadingIndicator();
  auto& region = RegionSettingsManager::shared();
  std::string country;
  // A country from the form becomes the region's selection. Without one the selection is left
  // alone and only the request's country falls back, first to the saved choice and then to "US".
  // The region settings are built after this, so they follow the new selection.
  if (request.country) {
    region.setSelectedCountry(request.country);
    country = *request.country;
  } else {
    country = region.savedCountrySelection().value_or("US");
  }
  region.makeSelectedRegionSettings();
  // Read before the request goes out, because handling the answer records the newly signed-in
  // user. It is reset first so that a missing or undecodable address can't leave the value of an
  // earlier attempt.
  initialEmailAddress.reset();
  if (auto stored = UserDefaultsStore::userEmail()) {
    if (auto bytes = platform::Base64::decode(*stored))
      initialEmailAddress = std::string(bytes->begin(), bytes->end());
  }
  WQAnalytics::configure();
  std::weak_ptr<SignInViewController> weak = selfScreen();
  const std::string email = request.email;
  CloudDataManager::performAuthenticationRequest(
      AuthenticationRequestType::login(request.email, request.password, country),
      [weak, email, country](const platform::Dictionary& answer) {
        // The answer is handed to the cloud client without checking the screen, so its handling
        // doesn't depend on the screen still existing; only the follow-up in the inner callback
        // does. That is why email and country are captured by value.
        CloudDataManager::handleSignInResponse(
            answer, email, country, [weak, email](const platform::Dictionary& finished) {
              auto self = weak.lock();
              if (!self)
                return;
              const std::string lowered = screenns::lowerCasedEmail(email);
              // Must precede the answer handling: viewWillAppear() may have cleared the form
              // account's country, and this fills it in before signInSucceeded() takes over.
              self->ensureSelectedCountry();
              self->handleSignInAnswer(finished, lowered);
              // The screens after the answer keep the app language's direction (an Arabic
              // user's sign-up and password reset stay right-to-left).
              RegionSettingsManager::applyLayoutDirection();
            });
      });
}

void SignInViewController::ensureSelectedCountry() {
  auto cell = signInCell();
  if (cell && !cell->userAccount.selectedCountry)
    cell->userAccount.selectedCountry = RegionSettingsManager::shared().selectedCountry();
}

// --- Answers ---

void SignInViewController::handleSignInAnswer(const platform::Dictionary& answer,
                                              const std::string& email) {
  // Only a Boolean true counts as success; a missing field or the text "true" is handled as a
  // failure. On success the loading overlay stays up for signInSucceeded().
  if (answer.get("success").isBool() && answer.get("success").boolValue()) {
    signInSucceeded(answer, email);
    return;
  }
  // Hidden before the early returns, so a failure that has no cell or no message to show still
  // doesn't leave the form covered.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!signInCell())
    return;
  auto message = localizedErrorMessage(answer);
  if (!message)
    return;
  showFailure(answer, *message);
}

void SignInViewController::announceFailure(const std::string& text) {
  announceForAccessibilityAfterDelay(text);
}

// Picks one presentation, and the first match wins. It needs the form cell, which
// handleSignInAnswer() has checked. For example "invalid_grant" is upper-cased to INVALID_GRANT:
// outside North America it gives the contact text in the error area; inside, it gives the linked
// message when the resend flag is off, and the server-derived message at the end when the flag is
// on.
void SignInViewController::showFailure(const platform::Dictionary& answer,
                                       const std::string& message) {
  auto cell = signInCell();
  const std::string code = screenns::upperCasedCode(answer.get("errorCode").stringOr(""));
  const bool resendFlag =
      RegionAppDisplaySettingsConfiguration::selected()->accountResendVerification;
  const bool northAmerica =
      UserProfileManager::isNorthAmericaCountry(RegionSettingsManager::shared().selectedCountry());
  const std::string typed = cell->emailTextField->text();
  auto inErrorArea = [&](const std::string& text, bool announced) {
    cell->showError(text, {});
    if (announced)
      announceFailure(text);
  };
  // Tested first, so a deleted account gets its own text whatever the region or resend flag.
  // Unlike the other failures it is shown without an accessibility announcement.
  if (code == "ACCOUNT_FOR_DELETION") {
    inErrorArea(localized("error_code_deleted_account"), false);
    return;
  }
  if (code == "INVALID_GRANT" && !northAmerica) {
    inErrorArea(Utilities::formatted(localized("sign_in_incorrect_login_message"),
                                     {localized("sign_in_contact_us")}),
                true);
    return;
  }
  if (!resendFlag) {
    // The resend alert needs an address to send to, so with an empty field this code falls through
    // to the plain message in the error area.
    if (code == "INVALID_CREDS_VERIFICATION" && !typed.empty()) {
      showResendVerificationAlert(message, typed);
      return;
    }
    if (code == "INVALID_GRANT") {
      showNorthAmericaMessage();
      return;
    }
  } else if (code == "PROCESSING_ERROR") {
    const std::string text = screenns::northAmericaMessage();
    showResendVerificationAlert(text, typed);
    announceFailure(text);
    return;
  }
  inErrorArea(message, true);
}

void SignInViewController::showNorthAmericaMessage() {
  auto cell = signInCell();
  const std::string text = screenns::northAmericaMessage();
  platform::graphics::TextAttributes plain;
  plain.font = cell->errorLabel->font();
  plain.foregroundColor = platform::graphics::Color::whiteColor();
  platform::graphics::TextAttributes underlined = plain;
  underlined.underline = true;
  platform::graphics::AttributedString attributed;
  if (appLocalizedLanguage() == "ja") {
    const std::string link = localized("Click here: Japanese based key");
    // Searching for an empty string would match at position 0, so an empty link text is treated as
    // not found. For a text "ABCDEF" and link "CD", at is 2 and the pieces are "AB" plain, "CD"
    // underlined and "EF" plain. If the link isn't in the text, the whole message stays plain.
    const auto at = link.empty() ? std::string::npos : text.find(link);
    if (at == std::string::npos) {
      attributed.append(text, plain);
    } else {
      attributed.append(text.substr(0, at), plain);
      attributed.append(link, underlined);
      attributed.append(text.substr(at + link.size()), plain);
    }
  } else {
    attributed.append(text, plain);
    attributed.append("(" + localized("sign_in_contact_us") + ")", underlined);
  }
  cell->showError("", attributed);
  announceFailure(attributed.string());
  // Made once, so repeated failures don't stack recognizers and open the contact page several
  // times per tap. It sits on the whole label, so a tap anywhere in the message counts, not just
  // on the underlined part.
  if (!contactUsRecognizer_) {
    std::weak_ptr<SignInViewController> weak = selfScreen();
    contactUsRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer&) {
          if (auto self = weak.lock())
            self->contactUsTapped();
        });
    cell->errorLabel->addGestureRecognizer(contactUsRecognizer_);
  }
  cell->errorLabel->setUserInteractionEnabled(true);
}

void SignInViewController::contactUsTapped() {
  openContactUs();
}

void SignInViewController::openContactUs() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // Without a selected region or its support settings, a configuration built from an empty
  // dictionary stands in, so the address lookup below is the same in either case.
  const RegionAppSupportConfiguration support =
      settings && settings->appSupportConfiguration
          ? *settings->appSupportConfiguration
          : RegionAppSupportConfiguration(platform::Dictionary());
  auto address = support.contactUsMainURL();
  // Opens only something shaped like a full web address: it must contain "://" and no space. A
  // bare host name or a mailto address fails the first test, and the tap then does nothing.
  if (!address || address->find("://") == std::string::npos ||
      address->find(' ') != std::string::npos)
    return;
  platform::ui::Application::shared().openURL(*address);
}

// --- Verification e-mail ---

void SignInViewController::showResendVerificationAlert(const std::string& message,
                                                       const std::string& email) {
  auto alert = CustomAlertView::create();
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(selfScreen());
  // Fixes the address at the time of the failure, so the resend goes there even if the field is
  // edited later. resendEmail() instead takes whatever the field holds when it is called.
  alert->data = email;
  alert->configure(message, localized("sign_in_resend_email"), localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void SignInViewController::resendEmail() {
  auto cell = signInCell();
  if (cell && !cell->emailTextField->text().empty())
    resendVerificationEmail(cell->emailTextField->text());
}

void SignInViewController::resendVerificationEmail(const std::string& email) {
  auto resend = std::make_shared<EmailVerificationViewModel>();
  resend->userAccount->email = email;
  // Checked before the loading indicator starts, because a refused resend has no callback that
  // would hide it again.
  if (!resend->canResendVerificationEmail())
    return;
  startLoadingIndicator();
  std::weak_ptr<SignInViewController> weak = selfScreen();
  // Capturing resend keeps the view model alive until the callback has run, and the callback reads
  // the answer from it. The screen is captured weakly, so a resend in progress doesn't keep a
  // closed screen in memory.
  resend->resendVerificationEmail([weak, resend] {
    auto self = weak.lock();
    if (!self)
      return;
    const platform::Dictionary& answer = resend->apiStaus;
    platform::ui::ActivityIndicatorOverlay::hide(self->view());
    if (answer.get("success").isBool() && answer.get("success").boolValue())
      self->showEmailSentAlert();
    else
      self->showAlert(
          localizedErrorMessage(answer).value_or(localized("def_something_went_wrong")));
    if (auto cell = self->signInCell()) {
      cell->passwordTextField->becomeFirstResponder();
      self->view()->endEditing(true);
    }
  });
}

void SignInViewController::showEmailSentAlert() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("email_sent_successfully"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace vantaline
