#include "devices/pairing/EnableDeviceCodeView.h"

#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "network/ProfileRequestType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TextField.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/Localization.h"

namespace vantaline {

void EnableDeviceCodeView::setupView() {
  CustomAlertView::setupView();
  codeTextField = std::make_shared<platform::ui::TextField>();
  if (holderView)
    holderView->addSubview(codeTextField);
}

void EnableDeviceCodeView::configureCode(const std::string& title,
                                         const std::string& message,
                                         const std::string& submitTitle,
                                         const std::string& cancelTitle) {
  configure(message, submitTitle, cancelTitle, CustomAlertButtons::positiveAndDestructive,
            std::nullopt, std::nullopt, title);
  std::weak_ptr<EnableDeviceCodeView> weak =
      std::static_pointer_cast<EnableDeviceCodeView>(shared_from_this());
  // The submit keeps the pop-up up until the code is accepted.
  positiveButton->removeTarget("positiveButtonAction:");
  positiveButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->submit();
      },
      "submit");
}

void EnableDeviceCodeView::submit() {
  if (auto delegate = codeDelegate.lock())
    delegate->constructiveButtonAction();
  ProfileRequestType::Payload payload;
  payload.code = codeTextField ? codeTextField->text() : std::string();
  payload.deviceType = deviceTypeForValidation;
  std::weak_ptr<EnableDeviceCodeView> weak =
      std::static_pointer_cast<EnableDeviceCodeView>(shared_from_this());
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::validateCode, payload),
      [weak](const platform::Dictionary& response) {
        if (auto self = weak.lock())
          self->validationAnswered(response);
      });
}

void EnableDeviceCodeView::validationAnswered(const platform::Dictionary& response) {
  auto delegate = codeDelegate.lock();
  const platform::Value* success = response.find("success");
  if (success && success->isBool() && success->boolValue()) {
    platform::ui::MessagePresenter::shared().hide();
    if (delegate)
      delegate->positiveButtonAction();
    return;
  }
  messageLabel->setText(
      localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
  if (delegate)
    delegate->errorMessageShown();
}

}  // namespace vantaline
