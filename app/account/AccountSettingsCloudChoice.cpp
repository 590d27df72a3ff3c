// The cloud row of the account settings screen: choosing the cloud, and leaving it through the
// confirmation and the keep-or-delete question. Readings stored on the phone stay there.
#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace accountsettingscloud {

bool isAcceptedAnswer(const platform::Dictionary& answer) {
  const platform::Value& success = answer["success"];
  return success.isBool() && success.boolValue();
}

}  // namespace accountsettingscloud

void AccountSettingsViewController::cloudOptInHelpButtonClicked() {
  auto alert = makeAlert(0);
  alert->configure(localized("account_settings_cloud_sync_tooltip_message"), "", "",
                   CustomAlertButtons::none);
  presentAlert(alert);
}

void AccountSettingsViewController::cloudOptInSegmentedControlValueChanged(
    CustomSegmentedControl& control) {
  if (control.selectedSegmentIndex == 1) {
    viewModel->cloudOptinStatus = true;
    refreshSaveButton();
    setSaveButtonEnabled(true);
    return;
  }
  setSaveButtonEnabled(false);
  // Leaving is asked of a cloud user only: the choice shown may be a Yes not yet saved (shown again
  // after a pop-up or the camera).
  auto cloudUser = FeatureManager::shared().feature<CloudUser>();
  if (cloudUser && cloudUser->isEnabled()) {
    showCloudOptOutConfirmation();
    return;
  }
  // Yes, then No, before saving: the choice goes back to the non-cloud one the account has.
  viewModel->cloudOptinStatus = false;
  refreshSaveButton();
}

void AccountSettingsViewController::showCloudOptOutConfirmation() {
  auto alert = makeAlert(kCloudOptOutTag);
  alert->configure(localized("cloud_opt_out_dialog_message"), localized("def_confirm"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive,
                   std::nullopt, localized("understand_and_agree_label"));
  presentAlert(alert);
}

void AccountSettingsViewController::deleteReadingsPopUpShow() {
  auto alert = makeAlert(kDeleteReadingsTag);
  alert->configure(
      replacingAppNamePlaceholder(localized("delete_your_past_reading_from_cloud_message")),
      localized("def_yes"), localized("def_no"), CustomAlertButtons::positiveAndDestructive);
  presentAlert(alert);
}

void AccountSettingsViewController::deleteCloudUserData() {
  startLoadingIndicator();
  auto self = std::static_pointer_cast<AccountSettingsViewController>(shared_from_this());
  viewModel->deleteCloudUserData(
      [self](const platform::Dictionary& answer) { self->handleCloudDataDeletionAnswer(answer); });
}

void AccountSettingsViewController::handleCloudDataDeletionAnswer(
    const platform::Dictionary& answer) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!accountsettingscloud::isAcceptedAnswer(answer)) {
    showCloudChoice();
    showAlert(localizedErrorMessage(answer).value_or(localized("def_something_went_wrong")));
    return;
  }
  WQAnalytics::shared().trackAction("NON_CLOUD_USER_SELECT_YES_ACTION", kScreenName, {});
  WQAnalytics::shared().updateUserProperties();
  viewModel->cloudOptinStatus = false;
  cloudToNonCloudUserAPICall();
  showCloudChoice();
  showProfileUpdatedMessage();
  returnToDashboardHome();
}

void AccountSettingsViewController::cloudToNonCloudUserAPICall() {
  startLoadingIndicator();
  viewModel->setCloudToNonCloud = true;
  auto self = std::static_pointer_cast<AccountSettingsViewController>(shared_from_this());
  viewModel->saveAccountSettings(
      [self](const platform::Dictionary& answer) { self->handleNonCloudSwitchAnswer(answer); });
}

void AccountSettingsViewController::handleNonCloudSwitchAnswer(const platform::Dictionary& answer) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!accountsettingscloud::isAcceptedAnswer(answer)) {
    // The account stays in the cloud: so does the form's choice, and a later Save keeps it.
    viewModel->setCloudToNonCloud = false;
    auto cloudUser = FeatureManager::shared().feature<CloudUser>();
    viewModel->cloudOptinStatus = cloudUser && cloudUser->isEnabled();
    showCloudChoice();
    if (auto message = localizedErrorMessage(answer))
      showAlert(*message);
    return;
  }
  WQAnalytics::shared().trackAction("NON_CLOUD_USER_SELECT_NO_ACTION", kScreenName, {});
  WQAnalytics::shared().updateUserProperties();
  applyNorthAmericaLayout();
  showCloudChoice();
  showProfileUpdatedMessage();
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    FeatureManager::shared().notifyUserProfileChanged(*profile);
}

}  // namespace vantaline
