#include "devices/catalogue/LegacyDevicesPairingInstructionViewController.h"

#include "devices/registry/PairDeviceModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ThemedButtons.h"

namespace vantaline {

LegacyDevicesPairingInstructionViewController::LegacyDevicesPairingInstructionViewController()
    : OtherDevicesPairingInstructionViewController(
          {"device_pairing_instruction_zero", "device_pairing_clock_instruction_one",
           "device_pairing_clock_instruction_two", "device_pairing_instruction_three"}) {}

void LegacyDevicesPairingInstructionViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
}

std::string LegacyDevicesPairingInstructionViewController::screenName() const {
  return "LEGACY_DEVICES_PAIRING_INSTRUCTION_SCREEN";
}

std::string LegacyDevicesPairingInstructionViewController::skipScreenName() const {
  return "DEVICE_PAIRING";
}

std::string LegacyDevicesPairingInstructionViewController::findDeviceAction() const {
  return "CHECK_DEVICE_COMPATIBILITY";
}

void LegacyDevicesPairingInstructionViewController::layOutDeviceArea() {
  const PairDeviceModel* model = selectedDeviceModel.get();
  const bool specific = model && !model->name.empty();
  findYourDeviceButton->setHidden(specific);
  pairImageView->setHidden(specific);
  pairTipLabel->setHidden(true);
  deviceView->setHidden(!specific);
  if (specific && model->bluetoothButtonImage.empty()) {
    deviceFrontImageView->setHidden(false);
    deviceBackImageView->setHidden(true);
    deviceFrontImageView->setImage(platform::ui::imageNamed(model->deviceHighlightClockImage));
  }
}

platform::graphics::AttributedString LegacyDevicesPairingInstructionViewController::stepText(
    const std::string& text) const {
  return iconAttributedString(text, "PLACEHOLDER_CLOCK", "ClockIcon");
}

}  // namespace vantaline
