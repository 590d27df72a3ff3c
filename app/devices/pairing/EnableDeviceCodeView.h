// EnableDeviceCodeView: the pop-up in which the user enters the code of a device that needs one.
// Submit sends the code with the device type for validation to the web service and reports to
// the delegate: validation started, failed (its message shown in the pop-up, which stays), or
// accepted (the pop-up goes). The code is never stored or logged. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "ui/CustomAlertView.h"

namespace platform::ui {
class TextField;
}

namespace vantaline {

class EnableDeviceCodeViewDelegate;

class EnableDeviceCodeView : public CustomAlertView {
 public:
  std::string deviceTypeForValidation;
  std::weak_ptr<EnableDeviceCodeViewDelegate> codeDelegate;
  std::shared_ptr<platform::ui::TextField> codeTextField;

  void setupView() override;
  // Title, message, submit and cancel titles; then show it with the message presenter.
  void configureCode(const std::string& title,
                     const std::string& message,
                     const std::string& submitTitle,
                     const std::string& cancelTitle);
  // Sends the entered code.
  void submit();
  // The service's answer to the validation.
  void validationAnswered(const platform::Dictionary& response);
};

}  // namespace vantaline
