// LegacyDevicesPairingInstructionViewController: the get-ready-to-pair screen of the legacy models,
// put into pairing mode with their clock button: the clock steps (their "PLACEHOLDER_CLOCK" drawn
// as a 14 x 14 clock icon), the clock-highlight front picture when the model has no Bluetooth
// button picture, the video link as laid out, and a legacy scan. Unlike the current-device screen
// it refuses a full-offline user without network and never hands the migrated device to the
// pairing screen; its skip is recorded under "DEVICE_PAIRING".
#pragma once

#include "devices/catalogue/OtherDevicesPairingInstructionViewController.h"

namespace vantaline {

class LegacyDevicesPairingInstructionViewController
    : public OtherDevicesPairingInstructionViewController {
 public:
  LegacyDevicesPairingInstructionViewController();

  void viewWillAppear(bool animated) override;

 protected:
  std::string screenName() const override;
  std::string skipScreenName() const override;
  std::string findDeviceAction() const override;
  void layOutDeviceArea() override;
  platform::graphics::AttributedString stepText(const std::string& text) const override;
  bool isLegacyScreen() const override { return true; }
};

}  // namespace vantaline
