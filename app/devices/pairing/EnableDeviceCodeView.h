// EnableDeviceCodeView: the pop-up in which the user enters the code of a device that needs one
// (a telehealth device, "TELEHEALTH"; a partner scale, "BRISEL"). Submit with an empty field shows
// "device_empty_device_code_error" in the error panel and sends nothing; otherwise the view model
// has the web service validate the code for the device type ("/validateCode"), stores an accepted
// code in the signed-in user's profile (marked unsynced, upload queued) and the pop-up goes before
// the delegate's positiveButtonAction. A refused code shows the error code's text in the panel,
// 0.3 s later, and the pop-up stays for another try; so does an accepted code that the profile
// could not keep (no profile, or its save failed: "def_something_went_wrong", logged); editing
// hides the panel and lifts the card 80 points while the keyboard is up. Return sends what the
// field holds. The code is never logged. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

class EnableDeviceCodeViewDelegate;
class ErrorView;

class EnableDeviceCodeViewModelDelegate {
 public:
  virtual ~EnableDeviceCodeViewModelDelegate() = default;
  virtual void didValidateCode(const platform::Dictionary& response) = 0;
  // The service accepted the code, but the profile that keeps it is missing or was not saved.
  virtual void didFailToStoreCode() = 0;
};

// The validation of one code and the profile update an accepted one brings.
class EnableDeviceCodeViewModel {
 public:
  std::string deviceTypeForValidation = "INVALID";
  std::weak_ptr<EnableDeviceCodeViewModelDelegate> delegate;

  // Sends the code for validation; without a code the answer is {"success": false} at once.
  void validate(const std::optional<std::string>& code);
  // An answer for the code: an accepted one is written to the profile field of the device type
  // ("TELEHEALTH" telehealthCode, "BRISEL" briselCode, none for another type) and uploaded, and
  // the delegate hears the answer; when the profile is missing or not saved, the failure is
  // logged and the delegate hears didFailToStoreCode instead. A refused answer goes to the
  // delegate as it is.
  void handle(const std::string& code, const platform::Dictionary& response);

 private:
  // Writes the accepted code to the signed-in user's profile and queues its upload.
  bool storeAcceptedCode(const std::string& code) const;
};

class EnableDeviceCodeView : public CustomAlertView,
                             public platform::ui::TextFieldDelegate,
                             public EnableDeviceCodeViewModelDelegate {
 public:
  static constexpr const char* kScreen = "PROFILE_CONNECTED_DEVICES";

  std::string deviceTypeForValidation = "INVALID";
  std::weak_ptr<EnableDeviceCodeViewDelegate> codeDelegate;
  std::shared_ptr<platform::ui::TextField> codeTextField;
  std::shared_ptr<ErrorView> deviceCodeErrorView;
  // The error panel's height; 0 while it is hidden.
  double constDeviceCodeErrorViewHeight = 0;
  // The order in which assistive technologies read the pop-up.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;
  std::shared_ptr<EnableDeviceCodeViewModel> viewModel =
      std::make_shared<EnableDeviceCodeViewModel>();

  void setupView() override;
  void layoutSubviews() override;
  // Title, message, submit and cancel titles.
  void configureCode(const std::string& title,
                     const std::string& message,
                     const std::string& submitTitle,
                     const std::string& cancelTitle);
  // The submit button.
  void constructiveButtonAction();
  // Sends what the field holds.
  void submitCode();
  void destructiveButtonAction();
  void closeButttonAction();
  // Shows the text in the error panel 0.3 s later.
  void showError(const std::string& text);
  // Whether the card is lifted for the keyboard.
  bool isLifted() const { return lifted_; }

  bool textFieldShouldBeginEditing(platform::ui::TextField& field) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void didValidateCode(const platform::Dictionary& response) override;
  // "def_something_went_wrong" in the error panel; the pop-up stays with the code typed.
  void didFailToStoreCode() override;

 private:
  void hideError();
  void lift(bool up);
  bool lifted_ = false;
};

}  // namespace vantaline
