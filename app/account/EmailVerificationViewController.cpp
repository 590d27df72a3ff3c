/*
 * Lays out a message with two buttons and handles the taps on them. A resend goes from the button
 * through the view model to the authentication request; the answer is stored in the view model
 * first and then read back by the screen, which shows either a confirmation or an error. Signing
 * in stores the country and the address before popping to the root. Callbacks hold the screen and
 * the view model weakly, so an answer that arrives after they are gone is dropped.
 */
#include "account/EmailVerificationViewController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "account/UserAccount.h"
#include "analytics/WQAnalytics.h"
#include "network/AuthenticationRequestType.h"
#include "network/WebService.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace emailverification {

constexpr const char* kEmailVerificationScreen = "CREATE_ACCOUNT_EMAIL_VERIFICATION";

std::string lowerCasedSignUpAddress(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace emailverification

// --- View model

EmailVerificationViewModel::EmailVerificationViewModel()
    : userAccount(std::make_shared<UserAccount>()) {}

bool EmailVerificationViewModel::canResendVerificationEmail() const {
  // The checks run from left to right: account, then address present, then address not empty.
  // Callers may dereference the address once this returns true.
  return userAccount && userAccount->email && !userAccount->email->empty();
}

void EmailVerificationViewModel::resendVerificationEmail(std::function<void()> completion) {
  if (!canResendVerificationEmail())
    return;
  // The request must not keep the view model alive. If the model is gone when the answer comes,
  // neither the field nor the completion is touched.
  std::weak_ptr<EmailVerificationViewModel> weak = weak_from_this();
  CloudDataManager::performAuthenticationRequest(
      AuthenticationRequestType::resendVerificationEmail(*userAccount->email),
      [weak, completion = std::move(completion)](const platform::Dictionary& answer) {
        auto self = weak.lock();
        if (!self)
          return;
        // Stored before the completion runs, because the screen's completion takes no argument and
        // reads the answer from this field.
        self->apiStaus = answer;
        if (completion)
          completion();
      },
      WebService::create());
}

// --- Screen

EmailVerificationViewController::EmailVerificationViewController()
    : viewModel(std::make_shared<EmailVerificationViewModel>()) {}

void EmailVerificationViewController::buildViews() {
  using platform::ui::Rect;
  messageLabel = std::make_shared<platform::ui::Label>(Rect());
  // Zero lifts the line limit, so the message wraps; the layout pass measures its height to match.
  messageLabel->setNumberOfLines(0);
  messageLabel->setFont(fontNamed("Lato-Regular", 15));
  messageLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  messageLabel->setTextAlignment(platform::ui::TextAlignment::center);
  resendEmailButton = std::make_shared<platform::ui::Button>(Rect());
  signInButton = std::make_shared<platform::ui::Button>(Rect());
  // The theme paints the screen; the buttons keep the app's blue.
  const auto blue = colorFromHexString("#0168B5", 1);
  resendEmailButton->setTitleColor(blue);
  signInButton->setTitleColor(blue);
  view()->addSubview(messageLabel);
  view()->addSubview(resendEmailButton);
  view()->addSubview(signInButton);
}

void EmailVerificationViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // One column: the phone's width less 20 pt a side, on a pad the middle two thirds.
  const auto size = view()->bounds().size;
  const double margin = std::max(20.0, padHorizontalMargin(0.67, 0));
  // The clamp keeps the width from going negative while the view still has no size: with a width
  // of 0 and a margin of 20 the sum would be -40.
  const double width = std::max(0.0, size.width - 2 * margin);
  const double top = view()->safeAreaInsets().top + 24;
  // Measured at the final column width, since the wrapping and so the height depend on it.
  // Rounding up keeps a fraction of a point from cutting off the last line.
  const double messageHeight = std::ceil(messageLabel->sizeThatFits({width, 10000}).height);
  messageLabel->setFrame({margin, top, width, messageHeight});
  double y = top + messageHeight + 24;
  // A hidden resend button takes no space. With a safe area top of 47 and a message 36 high, top
  // is 71 and y is 131: the resend button sits at 131 and the sign-in button at 195, or at 131
  // when there is no resend.
  if (!resendEmailButton->isHidden()) {
    resendEmailButton->setFrame({margin, y, width, 48});
    y += 64;
  }
  signInButton->setFrame({margin, y, width, 48});
}

void EmailVerificationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  buildViews();
  // The buttons are owned by this controller and own their handlers, so a strong capture would
  // form a cycle that is never released.
  std::weak_ptr<EmailVerificationViewController> weak =
      std::static_pointer_cast<EmailVerificationViewController>(shared_from_this());
  signInButton->setTitle(localized("def_sign_in"));
  signInButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->signInAction();
      },
      "signInAction:");
  resendEmailButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  resendEmailButton->layer()->cornerRadius = 4;
  resendEmailButton->setTitle("  " + localized("sign_in_resend_email") + "  ");
  resendEmailButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->resendEmailAction();
      },
      "resendEmailAction:");
  navigationItem().hidesBackButton = true;
  setTitle(localized("email_verify"));
  messageLabel->setText(localized("email_verify_message"));
  // A missing display section signs a signed-in session out and reads as an empty one.
  resendEmailButton->setHidden(
      !RegionAppDisplaySettingsConfiguration::selected()->accountResendVerification);
}

void EmailVerificationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  platform::ui::NotificationFeedbackGenerator().notificationOccurred(
      platform::ui::NotificationFeedbackType::success);
}

void EmailVerificationViewController::resendEmailAction() {
  WQAnalytics::shared().trackAction("RESEND_EMAIL_ACTION",
                                    emailverification::kEmailVerificationScreen, {});
  // No address, no request: the indicator would never be taken down.
  if (!viewModel->canResendVerificationEmail())
    return;
  // Started only after the address check above, because the indicator is taken down in
  // showResendAnswer, which runs only once a request has been answered.
  startLoadingIndicator();
  std::weak_ptr<EmailVerificationViewController> weak =
      std::static_pointer_cast<EmailVerificationViewController>(shared_from_this());
  viewModel->resendVerificationEmail([weak] {
    if (auto self = weak.lock())
      self->showResendAnswer();
  });
}

void EmailVerificationViewController::showResendAnswer() {
  // Taken down before the answer is examined, so both the success and the error path leave the
  // screen usable.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // Only a real boolean true counts as success; a missing entry or a value of another type goes to
  // the error path.
  const platform::Value success = viewModel->apiStaus.get("success");
  if (success.isBool() && success.boolValue()) {
    showEmailSentAlert();
    return;
  }
  // The lookup gets a copy in which success is explicitly false, even if the answer had no such
  // entry or one of another type. The view model's own answer stays unchanged.
  platform::Dictionary answer = viewModel->apiStaus;
  answer.set("success", false);
  auto message = localizedErrorMessage(answer);
  // An absent or an empty message falls back to the general text, so the alert is not blank.
  showAlert(message && !message->empty() ? *message : localized("def_something_went_wrong"));
}

void EmailVerificationViewController::signInAction() {
  auto& regions = RegionSettingsManager::shared();
  const auto& account = viewModel->userAccount;
  // The country picked on the sign-up form wins; without one the region manager's current
  // selection is saved again, and that may be empty.
  std::optional<std::string> country =
      account && account->selectedCountry ? account->selectedCountry : regions.selectedCountry();
  regions.saveCountrySelection(country);
  // Runs after the country is saved and before the action is tracked, so the configuration and the
  // event both come after the new selection.
  WQAnalytics::configure();
  WQAnalytics::shared().trackAction("VERIFY_YOUR_EMAIL_SIGN_IN_ACTION",
                                    emailverification::kEmailVerificationScreen, {});
  auto defaults = platform::UserDefaults::standard();
  if (account && account->email && !account->email->empty())
    defaults->setObject(platform::Value(platform::Base64::encode(
                            emailverification::lowerCasedSignUpAddress(*account->email))),
                        "emailAddressForSignUp");
  else
    defaults->removeObjectForKey("emailAddressForSignUp");
  if (auto navigation = navigationController())
    navigation->popToRootViewController(true);
}

void EmailVerificationViewController::showEmailSentAlert() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("email_sent_successfully"), "", "", CustomAlertButtons::none);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

}  // namespace vantaline
