// LocationPermissionViewController: explains why the app wants the phone's location (the
// automatic transfer watches the paired devices' beacon regions) and asks for it. It keeps the
// background its scene gives. The right bar button reads "def_skip" for the add flows (add, the
// older app's user moving over, the remote-monitoring add) and "def_cancel" for every other flow;
// it closes the screen and asks nothing. Allow closes the screen and, once it is gone, asks the
// shared LocationManager's platform manager for when-in-use access; the step up to always is the
// LocationManager's. Any "locationStatus" while the screen is up (a final answer, or a change made
// in the system settings) closes it. Showing it records the signed-in user's pop-up date.
// Main thread only.
#pragma once

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class LocationPermissionViewController : public BaseViewController {
 public:
  LocationPermissionViewController();
  ~LocationPermissionViewController() override;

  std::shared_ptr<platform::ui::Button> okButton;
  std::shared_ptr<platform::ui::ImageView> locationImageView;
  std::shared_ptr<platform::ui::Label> requestPermissionLabel;
  std::shared_ptr<platform::ui::Label> allowPermisionLabel;
  // The flow that opened the screen; it only chooses the right bar button's title.
  PairingViewType viewType = PairingViewType::add;

  void viewDidLoad() override;

  // The title key of the right bar button for a flow.
  static const char* skipButtonTitleKey(PairingViewType viewType);
  // The explanation: the format with both choice names put in, the app name in place of its
  // placeholders, then the allow-once text.
  static std::string permissionExplanation();

  void setUpView();
  void okButtonAction();
  void skipButtonAction();
  // The "locationStatus" observer's step (locationManagerStatusChanged): the screen closes.
  void locationAuthorizationDidChange() override;

 private:
  platform::NotificationCenter::Token statusObserver_;
};

void registerLocationPermissionClasses();

}  // namespace vantaline
