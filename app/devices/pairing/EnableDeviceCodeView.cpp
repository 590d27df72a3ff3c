#include "devices/pairing/EnableDeviceCodeView.h"

#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "network/ProfileRequestType.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextField.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ControlActions.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace enabledevicecode {

constexpr const char* kLogTag = "EnableDeviceCode";
constexpr double kFieldHeight = 44;
constexpr double kLift = 80;

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(
      action, EnableDeviceCodeView::kScreen,
      {platform::Dictionary{{"DeviceType", platform::Value("TELEHEALTH")}}});
}

bool accepted(const platform::Dictionary& response) {
  const platform::Value* success = response.find("success");
  return success && success->isBool() && success->boolValue();
}

std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace enabledevicecode

namespace edc = enabledevicecode;

// --- View model ---

void EnableDeviceCodeViewModel::validate(const std::optional<std::string>& code) {
  if (!code) {
    handle("", platform::Dictionary{{"success", platform::Value(false)}});
    return;
  }
  ProfileRequestType::Payload payload;
  payload.code = *code;
  payload.deviceType = deviceTypeForValidation;
  auto keep = delegate;
  const std::string type = deviceTypeForValidation;
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::validateCode, payload),
      [keep, type, code = *code](const platform::Dictionary& response) {
        EnableDeviceCodeViewModel model;
        model.deviceTypeForValidation = type;
        model.delegate = keep;
        model.handle(code, response);
      });
}

void EnableDeviceCodeViewModel::handle(const std::string& code,
                                       const platform::Dictionary& response) {
  auto listener = delegate.lock();
  if (edc::accepted(response) && !storeAcceptedCode(code)) {
    if (listener)
      listener->didFailToStoreCode();
    return;
  }
  if (listener)
    listener->didValidateCode(response);
}

bool EnableDeviceCodeViewModel::storeAcceptedCode(const std::string& code) const {
  // The code itself is never logged.
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile) {
    platform::Log::write(platform::LogLevel::Error, edc::kLogTag,
                         "The accepted " + deviceTypeForValidation +
                             " device code was not stored: the user has no profile");
    return false;
  }
  UserProfile copy(profile->detachedCopy());
  if (deviceTypeForValidation == "TELEHEALTH")
    copy.setTelehealthCode(code);
  else if (deviceTypeForValidation == "BRISEL")
    copy.setBriselCode(code);
  if (!UserProfileManager::saveUserProfile(copy)) {
    platform::Log::write(platform::LogLevel::Error, edc::kLogTag,
                         "The accepted " + deviceTypeForValidation +
                             " device code was not stored: the profile was not saved");
    return false;
  }
  SynchronizationManager::shared().syncProfile();
  return true;
}

// --- Pop-up ---

void EnableDeviceCodeView::setupView() {
  CustomAlertView::setupView();
  codeTextField = std::make_shared<platform::ui::TextField>();
  codeTextField->setPlaceholder(localized("device_enter_code"));
  codeTextField->setFont(fontNamed("Lato-Regular", 15));
  codeTextField->textColor = *platform::graphics::Color::fromHex("#0A1F44");
  codeTextField->layer()->borderWidth = 1;
  codeTextField->layer()->borderColor = *platform::graphics::Color::fromHex("#7B92AA");
  codeTextField->layer()->cornerRadius = 4;
  codeTextField->isAccessibilityElement = true;
  codeTextField->accessibilityLabel = localized("device_enter_code");
  // A tap on the pop-up away from its controls closes the keyboard; the controls keep their taps.
  auto closeKeyboard = std::make_shared<platform::ui::TapGestureRecognizer>(
      [this](platform::ui::GestureRecognizer&) { endEditing(true); });
  closeKeyboard->setCancelsTouchesInView(false);
  addGestureRecognizer(closeKeyboard);
  // Laid out by frame within the card, as the rest of the pop-up.
  deviceCodeErrorView = ErrorView::createInFrame({});
  deviceCodeErrorView->setHidden(true);
  titleMessageLabel->setText(localized("device_tele_health_code"));
  messageLabel->setText(localized("device_code_message"));
  closeButton->accessibilityLabel = localized("def_close_button");
  if (holderView) {
    holderView->addSubview(codeTextField);
    holderView->addSubview(deviceCodeErrorView);
    // The card is read on its own, not the screen behind it.
    holderView->isAccessibilityElement = false;
    holderView->accessibilityViewIsModal = true;
  }
}

void EnableDeviceCodeView::configureCode(const std::string& title,
                                         const std::string& message,
                                         const std::string& submitTitle,
                                         const std::string& cancelTitle) {
  configure(message, submitTitle, cancelTitle, CustomAlertButtons::positiveAndDestructive,
            std::nullopt, std::nullopt, title);
  codeTextField->setDelegate(
      std::static_pointer_cast<platform::ui::TextFieldDelegate>(sharedOf(*this)));
  std::weak_ptr<EnableDeviceCodeView> weak = sharedOf(*this);
  // The buttons keep the pop-up up until the code is accepted, and report to the code delegate.
  auto rewire = [weak](platform::ui::Button& button, const char* name,
                       void (EnableDeviceCodeView::*action)()) {
    for (const char* old : {"positiveButtonAction:", "negetiveButtonAction:", "closeButtonAction:"})
      button.removeTarget(old);
    button.addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [weak, action](platform::ui::Control&) {
          if (auto me = weak.lock())
            ((*me).*action)();
        },
        name);
  };
  rewire(*positiveButton,
         "constructiveButtonAction:", &EnableDeviceCodeView::constructiveButtonAction);
  rewire(*destructiveButton,
         "destructiveButtonAction:", &EnableDeviceCodeView::destructiveButtonAction);
  rewire(*closeButton, "closeButttonAction:", &EnableDeviceCodeView::closeButttonAction);
}

void EnableDeviceCodeView::layoutSubviews() {
  CustomAlertView::layoutSubviews();
  if (!holderView || !codeTextField)
    return;
  // The field and the error panel go below the message; the buttons move down to make room.
  const auto message = messageLabel->frame();
  double y = message.origin.y + message.size.height + 12;
  codeTextField->setFrame({message.origin.x, y, message.size.width, edc::kFieldHeight});
  y += edc::kFieldHeight + 12;
  double added = edc::kFieldHeight + 12;
  if (!deviceCodeErrorView->isHidden() && constDeviceCodeErrorViewHeight > 0) {
    deviceCodeErrorView->setFrame(
        {message.origin.x, y, message.size.width, constDeviceCodeErrorViewHeight});
    added += constDeviceCodeErrorViewHeight + 12;
  } else {
    deviceCodeErrorView->setFrame({message.origin.x, y, message.size.width, 0});
  }
  for (const auto& button : {positiveButton, destructiveButton}) {
    auto frame = button->frame();
    frame.origin.y += added;
    button->setFrame(frame);
  }
  auto card = holderView->frame();
  card.size.height += added;
  holderView->setFrame(card);
  if (frame().size.height < card.size.height)
    setHeightKeepingPlace(card.size.height);
  isAccessibilityElement = false;
  accessibilityElements = {closeButton,         titleMessageLabel, messageLabel,  codeTextField,
                           deviceCodeErrorView, destructiveButton, positiveButton};
}

void EnableDeviceCodeView::constructiveButtonAction() {
  edc::track("TELEHEALTH_DEVICE_SUBMIT_POP_UP_ACTION");
  if (!codeTextField->text().empty()) {
    if (auto delegate = codeDelegate.lock())
      delegate->constructiveButtonAction();
    submitCode();
    return;
  }
  const std::string text = localized("device_empty_device_code_error");
  platform::ui::Accessibility::postLayoutChanged(codeTextField);
  announceForAccessibilityAfterDelay(text);
  showError(text);
}

void EnableDeviceCodeView::submitCode() {
  endEditing(true);
  viewModel->delegate =
      std::static_pointer_cast<EnableDeviceCodeViewModelDelegate>(sharedOf(*this));
  viewModel->deviceTypeForValidation = deviceTypeForValidation;
  viewModel->validate(codeTextField->text());
}

void EnableDeviceCodeView::didValidateCode(const platform::Dictionary& response) {
  auto delegate = codeDelegate.lock();
  if (edc::accepted(response)) {
    platform::ui::MessagePresenter::shared().hide();
    if (delegate)
      delegate->positiveButtonAction();
    return;
  }
  if (delegate)
    delegate->errorMessageShown();
  const platform::Value* success = response.find("success");
  if (!success || !success->isBool())
    return;
  const platform::Value* code = response.find("errorCode");
  const std::string key = edc::upperCased(code && code->isString() ? *code->asString() : "");
  const auto table = CloudDataManager::loadErrorCodes();
  const auto found = table.find(key);
  const std::string text = found == table.end() ? std::string() : localized(found->second);
  platform::ui::Accessibility::postLayoutChanged(codeTextField);
  announceForAccessibilityAfterDelay(text);
  showError(text);
  if (text.empty())
    return;
  platform::ui::Accessibility::postLayoutChanged(codeTextField);
  announceForAccessibilityAfterDelay(text);
}

void EnableDeviceCodeView::didFailToStoreCode() {
  if (auto delegate = codeDelegate.lock())
    delegate->errorMessageShown();
  const std::string text = localized("def_something_went_wrong");
  platform::ui::Accessibility::postLayoutChanged(codeTextField);
  announceForAccessibilityAfterDelay(text);
  showError(text);
}

void EnableDeviceCodeView::showError(const std::string& text) {
  if (auto delegate = codeDelegate.lock())
    delegate->errorMessageShown();
  std::weak_ptr<EnableDeviceCodeView> weak = sharedOf(*this);
  platform::DispatchQueue::main()->asyncAfter(0.3, [weak, text] {
    auto me = weak.lock();
    if (!me)
      return;
    me->deviceCodeErrorView->errorLabel->setText(text);
    me->deviceCodeErrorView->setHidden(false);
    me->constDeviceCodeErrorViewHeight =
        height(text, 150, fontNamed("Lato-Regular", 14)) + 2 * ErrorView::verticalSpacing;
    me->setNeedsLayout();
    me->layoutIfNeeded();
  });
}

void EnableDeviceCodeView::hideError() {
  deviceCodeErrorView->setHidden(true);
  constDeviceCodeErrorViewHeight = 0;
  setNeedsLayout();
  layoutIfNeeded();
}

void EnableDeviceCodeView::lift(bool up) {
  if (lifted_ == up)
    return;
  lifted_ = up;
  std::weak_ptr<EnableDeviceCodeView> weak = sharedOf(*this);
  platform::ui::View::animate(0.3, [weak, up] {
    if (auto me = weak.lock()) {
      auto frame = me->frame();
      frame.origin.y += up ? -edc::kLift : edc::kLift;
      me->setFrame(frame);
    }
  });
}

bool EnableDeviceCodeView::textFieldShouldBeginEditing(platform::ui::TextField&) {
  hideError();
  std::weak_ptr<EnableDeviceCodeView> weak = sharedOf(*this);
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto me = weak.lock())
      me->lift(true);
  });
  return true;
}

void EnableDeviceCodeView::textFieldDidEndEditing(platform::ui::TextField&) {
  lift(false);
}

bool EnableDeviceCodeView::textFieldShouldReturn(platform::ui::TextField& field) {
  if (&field == codeTextField.get())
    submitCode();
  return true;
}

void EnableDeviceCodeView::destructiveButtonAction() {
  edc::track("TELEHEALTH_DEVICE_CANCEL_POP_UP_ACTION");
  platform::ui::MessagePresenter::shared().hide();
  if (auto delegate = codeDelegate.lock())
    delegate->destructiveButtonAction();
}

void EnableDeviceCodeView::closeButttonAction() {
  edc::track("TELEHEALTH_DEVICE_CLOSE_POP_UP_ACTION");
  platform::ui::MessagePresenter::shared().hide();
  if (auto delegate = codeDelegate.lock())
    delegate->closeButtonAction();
}

}  // namespace vantaline
