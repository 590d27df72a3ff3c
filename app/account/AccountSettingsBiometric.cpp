// The biometric sign-in row of the account settings screen.
#include "account/AccountSettingsViewController.h"

namespace vantaline {

void AccountSettingsViewController::showBiometricOptions(bool) {}
void AccountSettingsViewController::touchIdButtonAction() {}
void AccountSettingsViewController::faceIdButtonAction() {}
void AccountSettingsViewController::confirmBiometricSetup(const std::optional<std::string>&) {}

}  // namespace vantaline
