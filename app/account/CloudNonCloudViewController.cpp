/*
 * Runs the cloud choice from the tap to the server's answer. With the box ticked,
 * proceedButtonAction() goes straight to submit(); otherwise the delegate, which is the screen
 * itself, shows a confirmation whose positive button leads there. submit() waits, writes the
 * choice into the shared account and calls the model's signUp(), which stores the answer before
 * handleSignUpAnswer() reads it. The same positive-button callback serves the confirmation and the
 * known-address alert, told apart by errorInResponse and the alert's tag.
 */
#include "account/CloudNonCloudViewController.h"

#include <algorithm>

#include "account/EmailVerificationViewController.h"
#include "account/SignUpViewController.h"
#include "account/SignUpViewModel.h"
#include "network/AuthenticationRequestType.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomCheckBox.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace cloudchoice {

constexpr double kCloudChoiceSubmitDelay = 0.6;

}  // namespace cloudchoice

// --- View model

void CloudNonCloudViewModel::signUp(std::function<void()> completion) {
  // The model must be owned by a shared_ptr: without one weak_from_this() is empty, and the answer
  // would be dropped.
  CloudDataManager::performAuthenticationRequest(
      AuthenticationRequestType::signup(userAccount->consentSignUpParameters()),
      [weak = weak_from_this(),
       completion = std::move(completion)](const platform::Dictionary& answer) {
        auto self = weak.lock();
        if (!self)
          return;
        // Stored before the completion runs, because the screen's completion takes no argument and
        // reads the answer from here.
        self->signupApiStatus = answer;
        if (completion)
          completion();
      },
      WebService::create());
}

// --- Screen

CloudNonCloudViewController::CloudNonCloudViewController() = default;

void CloudNonCloudViewController::buildViews() {
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  cloudOptCheckBox = std::make_shared<CustomCheckBox>(platform::ui::Rect(0, 0, 24, 24));
  cloudOptLabel = std::make_shared<platform::ui::Label>();
  cloudOptLabel->setNumberOfLines(0);
  proceedButton = std::make_shared<platform::ui::Button>();
  proceedButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  proceedButton->setTitleColor(colorFromHexString("#FFFFFF", 1));
  view()->addSubview(descriptionLabel);
  view()->addSubview(cloudOptCheckBox);
  view()->addSubview(cloudOptLabel);
  view()->addSubview(proceedButton);
}

void CloudNonCloudViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using platform::ui::Rect;
  // One column 20 points in from the sides: the whole width on a phone, the middle two thirds
  // on a tablet, as the sign-up form before it.
  const double side = padHorizontalMargin(0.67, 0) + 20;
  // With a side margin of 20 in a view 375 wide, inner is 335; the label then starts at 56 and is
  // 299 wide. The lower bound of 0 keeps a very narrow view from giving a negative width.
  const double inner = std::max(0.0, view()->bounds().size.width - 2 * side);
  descriptionLabel->setFrame(Rect(side, 20, inner, 360));
  // The box leads its label: at the right in a right-to-left language.
  const double width = view()->bounds().size.width;
  // The box spans 400 to 424 and its label 390 to 434, so both are centred on 412; moving one
  // means moving the other.
  cloudOptCheckBox->setFrame(mirroredForLayoutDirection(Rect(side, 400, 24, 24), width));
  cloudOptLabel->setFrame(
      mirroredForLayoutDirection(Rect(side + 36, 390, std::max(0.0, inner - 36), 44), width));
  proceedButton->setFrame(Rect(side, 460, inner, 48));
}

void CloudNonCloudViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  buildViews();
  // The button belongs to the screen, so a strong capture in its action would form a cycle and
  // keep the screen alive.
  std::weak_ptr<CloudNonCloudViewController> weak =
      std::static_pointer_cast<CloudNonCloudViewController>(shared_from_this());
  proceedButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->proceedButtonAction();
      },
      "proceedButtonAction:");
}

void CloudNonCloudViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureNavigationBarAppearance();
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  // Turns off the swipe back; this screen does not turn it on again.
  if (auto* navigation = navigationController())
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
  setTitle(localized("cloud_sync_title"));
  setBackButton();

  proceedButton->setTitle(localized("def_proceed"));
  proceedButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  proceedButton->setTitleColor(platform::graphics::Color::white(1, 0.5),
                               platform::ui::ControlState::disabled);
  proceedButton->layer()->cornerRadius = 4;
  proceedButton->setEnabled(true);

  platform::graphics::AttributedString description(localized("cloud_sync_message_header") + "\n\n");
  description.append(localized("cloud_sync_message_points"));
  description.append("\n\n" + localized("cloud_sync_message_footer"));
  descriptionLabel->setAttributedText(description);
  cloudOptLabel->setText(localized("cloud_sync_checkbox_label"));

  // setStatus redraws and tells the box's change callback.
  cloudOptCheckBox->setStatus(CustomCheckBox::CustomCheckBoxStatus::checked);

  // Set on each appearance; until then an unticked proceed finds no delegate and does nothing. The
  // member is weak, so the screen does not own itself.
  delegate = std::static_pointer_cast<CloudNonCloudViewController>(shared_from_this());
  errorInResponse = false;
}

void CloudNonCloudViewController::proceedButtonAction() {
  if (cloudOptCheckBox->checked()) {
    submit();
    return;
  }
  if (auto confirmer = delegate.lock())
    confirmer->confirmNonCloudSelection();
}

void CloudNonCloudViewController::confirmNonCloudSelection() {
  // Tested again here because the method is public and can be called without passing through
  // proceedButtonAction().
  if (cloudOptCheckBox->checked())
    return;
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->delegate = std::static_pointer_cast<CloudNonCloudViewController>(shared_from_this());
  alert->configure(localized("cloud_sync_confirm_message"), localized("def_proceed"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, std::nullopt, localized("cloud_sync_confirm_title"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void CloudNonCloudViewController::positiveButtonActionInView(CustomAlertView& view) {
  // The confirmation's Proceed sends the choice, also again after a send that failed.
  if (errorInResponse && view.tag() == knownAddressAlertTag)
    popToSignUp();
  else
    submit();
}

void CloudNonCloudViewController::popToSignUp() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // Searches the stack for a screen of the sign-up type and returns right after the pop, so the
  // loop does not go on over a changed stack. Without such a screen nothing happens.
  for (const auto& screen : navigation->viewControllers()) {
    if (std::dynamic_pointer_cast<SignUpViewController>(screen)) {
      navigation->popToViewController(screen.get(), true);
      return;
    }
  }
}

void CloudNonCloudViewController::submit() {
  // Blocks touches for the delay and the whole request; handleSignUpAnswer() allows them again.
  // The button stays enabled, so it does not take on its disabled title colour.
  proceedButton->setUserInteractionEnabled(false);
  std::weak_ptr<CloudNonCloudViewController> weak =
      std::static_pointer_cast<CloudNonCloudViewController>(shared_from_this());
  // The screen is held weakly during the wait: if it goes away within the 0.6 seconds, nothing is
  // sent.
  platform::DispatchQueue::main()->asyncAfter(cloudchoice::kCloudChoiceSubmitDelay, [weak] {
    auto self = weak.lock();
    if (!self)
      return;
    self->startLoadingIndicator();
    // The box is read after the delay, so a change made during the wait still counts.
    self->viewModel->userAccount->cloudOpt = self->cloudOptCheckBox->checked() ? 1 : 0;
    self->viewModel->signUp([weak] {
      if (auto screen = weak.lock())
        screen->handleSignUpAnswer();
    });
  });
}

void CloudNonCloudViewController::handleSignUpAnswer() {
  // Done before the answer is examined, so the button works again after a refusal as well as after
  // a success.
  proceedButton->setUserInteractionEnabled(true);
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Dictionary& answer = viewModel->signupApiStatus;
  // Only a boolean true counts as accepted; a missing "success" or one of another type is handled
  // as a refusal.
  if (const platform::Value success = answer["success"]; success.isBool() && success.boolValue()) {
    SignUpViewModel::endLeftoverSession();
    auto storyboard = platform::ui::Storyboard::named("Account");
    auto* navigation = navigationController();
    if (!navigation || !storyboard->contains("EmailVerificationViewController"))
      return;
    auto next = storyboard->instantiateViewController("EmailVerificationViewController");
    // The account is handed over before the push, so the next screen has it when it is shown.
    if (auto verification = std::dynamic_pointer_cast<EmailVerificationViewController>(next))
      verification->viewModel->userAccount = viewModel->userAccount;
    navigation->pushViewController(next, true);
    return;
  }
  // Set before the alert goes up, since its button returns to the sign-up form only while this
  // flag is true. Without it the button would submit the same account again.
  errorInResponse = true;
  if (SignUpViewModel::upperCasedErrorCode(answer) == "PROCESSING_ERROR") {
    auto alert = CustomAlertView::create();
    alert->setTag(knownAddressAlertTag);
    alert->delegate = std::static_pointer_cast<CloudNonCloudViewController>(shared_from_this());
    alert->configure(localized("error_codes_user_and_email_exists"), localized("def_ok"), "",
                     CustomAlertButtons::positiveOnly);
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    return;
  }
  // An answer that yields no message, or an empty one, shows no alert; the user can still press
  // proceed again.
  if (auto message = localizedErrorMessage(answer); message && !message->empty())
    showAlert(*message);
}

}  // namespace vantaline
