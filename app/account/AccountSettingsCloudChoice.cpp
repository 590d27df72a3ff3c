// The cloud row of the account settings screen: choosing the cloud, and leaving it through the
// confirmation and the keep-or-delete question.
#include "account/AccountSettingsViewController.h"

namespace vantaline {

void AccountSettingsViewController::cloudOptInHelpButtonClicked() {}
void AccountSettingsViewController::cloudOptInSegmentedControlValueChanged(
    CustomSegmentedControl&) {}
void AccountSettingsViewController::showCloudOptOutConfirmation() {}
void AccountSettingsViewController::deleteReadingsPopUpShow() {}
void AccountSettingsViewController::deleteCloudUserData() {}
void AccountSettingsViewController::cloudToNonCloudUserAPICall() {}
void AccountSettingsViewController::handleCloudDataDeletionAnswer(const platform::Dictionary&) {}
void AccountSettingsViewController::handleNonCloudSwitchAnswer(const platform::Dictionary&) {}

}  // namespace vantaline
