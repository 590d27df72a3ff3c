// EnablingYourThermometerDeviceViewController: sets up the sound thermometer: it asks for the
// microphone and registers the thermometer as the user's device (with the web service for a cloud
// user, on the phone for a full-offline one), then shows the pairing result. From the pairing
// flow it is a step of adding devices (Skip makes the dashboard the root); from the dashboard it
// is a flow of its own (Cancel closes it). Storyboard "ThermometerEnableDevice", identifier its
// class name; built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "devices/pairing/PairingScenes.h"
#include "platform/foundation/Value.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class EnablingYourThermometerDeviceViewController;

// The app-origin marker a registration carries for the device information: the stored device's
// own marker when the thermometer is stored on the phone, "TDM" otherwise.
std::string thermometerAppOriginMarker(const std::optional<platform::Dictionary>& deviceInfo);

class EnablingYourThermometerDeviceViewModel {
 public:
  // The body of the registration request: empty without a thermometer in the catalogue.
  static platform::Dictionary registrationDetails();
  // Stores the device (on the phone; for a cloud user after the web service accepted it) and
  // reports the result to the screen.
  void registerThermometer(
      const std::shared_ptr<EnablingYourThermometerDeviceViewController>& screen);

 private:
  static bool storeOnPhone();
};

class EnablingYourThermometerDeviceViewController : public PairingSceneBase,
                                                    public CustomAlertViewActionDelegate {
 public:
  EnablingYourThermometerDeviceViewController();

  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<DayGreenNightBlueButton> yesBtn;
  std::shared_ptr<platform::ui::Label> allowAccesslabel;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  std::shared_ptr<EnablingYourThermometerDeviceViewModel> viewModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void yesButtonAction();
  void skipButtonAction();
  void positiveButtonActionInView(CustomAlertView& view) override;
  // Pushes the pairing result screen (on the main queue).
  void showRegistrationResult(bool success);
  void hideBusyOverlay();

 private:
  void startRegistration();
};

}  // namespace vantaline
