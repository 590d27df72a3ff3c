// TeleHealthPairingViewController: pairs one telehealth device (storyboard "TeleHealthPairing").
// On appearing it starts the connectivity manager's telehealth scan for the chosen model and
// follows the session: connected shows the pairing look (the cancel button gone); a finished
// session registers the device with the web service ("/user-device"), stores it and opens the
// result screen. Bluetooth off or not allowed (tags 100 and 51), the device not found (100), the
// cancel question and a refused registration (101) are pop-ups answered here; any other failure
// opens the result screen as failed. The model must be set before the screen appears. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/pairing/PairingErrorAlertView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class AnimatedImageView;
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class SelectedTDMigratedDeviceViewModel;
class TeleHealthPairDeviceModel;

class TeleHealthPairingViewController : public BaseViewController,
                                        public ZKMTelehealthPairDelegate,
                                        public CustomAlertViewActionDelegate,
                                        public PairingErrorAlertViewDelegate {
 public:
  static constexpr const char* kScreen = "TELEHEALTH_PAIR_SCREEN";
  static constexpr int kBluetoothUnauthorizedTag = 51;
  static constexpr int kBluetoothOffOrNotFoundTag = 100;
  static constexpr int kCancelOrRefusedTag = 101;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::Button> cancelPairButton;
  std::shared_ptr<platform::ui::ImageView> pairingIntroImageView;
  std::vector<double> spaceConstraints{0, 0};
  std::shared_ptr<platform::ui::AnimatedImageView> bluetoothAnimationImage;
  PairingViewType viewType = PairingViewType::add;
  int64_t pairErrorRetryCount = 0;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedDeviceModel;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  bool isDataTransferred = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void startPairing();
  void cancelPairButtonPressed();
  // Development entry: the pairing look, then a finished pairing with the model's sample device.
  void mockPairDevice();

  // ZKMTelehealthPairDelegate.
  void telehealthPairingDidFail(const platform::Error& error) override;
  void telehealthConnectionStateDidChange(int64_t state) override;
  void telehealthPairingDidFinish(bool success, const platform::Dictionary& deviceInfo) override;

  // CustomAlertViewActionDelegate.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;
  // PairingErrorAlertViewDelegate.
  void positiveButtonAction() override;
  void destructiveButtonAction() override;
  void closeButtonAction() override;

  // The body of the "/user-device" request for what the session delivered.
  static platform::Dictionary registrationBody(const platform::Dictionary& deviceInfo);

 private:
  const TeleHealthPairDeviceModel& model() const;
  void track(const std::string& action);
  void configureTexts();
  void configureCancelButton();
  void showPairingInProgress();
  void handleSaveResponse(const platform::Dictionary& response,
                          const platform::Dictionary& deviceInfo);
  void showRegistrationFailure(const std::string& messageKey);
  void showCompletion(bool success);
  void showBluetoothOffAlert();
  void showDeviceNotFoundAlert();
  void showAlertWithTag(const std::string& message,
                        const std::string& positiveKey,
                        const std::string& negativeKey,
                        int tag);
  void leave();
};

}  // namespace vantaline
