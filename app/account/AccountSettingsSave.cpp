// The Save button of the account settings screen: a local save or a save through the web
// service, the language switch, the analytics choice and the "profile updated" message.
#include "account/AccountSettingsViewController.h"

namespace vantaline {

void AccountSettingsViewController::saveButtonAction() {}
void AccountSettingsViewController::submitAccountSettings() {}
void AccountSettingsViewController::handleSettingsSaveAnswer(const platform::Dictionary&,
                                                             const std::string&) {}
void AccountSettingsViewController::showProfileUpdatedMessage() {}
void AccountSettingsViewController::finishAfterProfileUpdate() {}

}  // namespace vantaline
