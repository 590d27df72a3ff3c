// The account deletion row of the account settings screen: its confirmations, the deletion and
// the account-deleted screen.
#include "account/AccountSettingsViewController.h"

namespace vantaline {

void AccountSettingsViewController::deleteAccountButtonAction() {}
void AccountSettingsViewController::reConfirmAccountDeletion() {}
void AccountSettingsViewController::deleteAccount() {}
void AccountSettingsViewController::handleAccountDeletionAnswer(const platform::Dictionary&) {}
void AccountSettingsViewController::showAccountDeletedScreen() {}

}  // namespace vantaline
