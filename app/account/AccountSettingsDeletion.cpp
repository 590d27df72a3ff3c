// The account deletion row of the account settings screen: its confirmations, the deletion and
// the account-deleted screen.
#include <optional>
#include <string>

#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "analytics/WQAnalytics.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/Country.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace accountdeletion {

constexpr const char* kDeletedScreenIdentifier = "DeleteAccountSuccessViewController";

// The region code of the selected country; none without a selection or when it is not listed.
std::optional<std::string> selectedRegionCode() {
  auto& regions = RegionSettingsManager::shared();
  auto selected = regions.selectedCountry();
  auto countries = regions.sortedCountryList();
  if (!selected || !countries)
    return std::nullopt;
  for (const Country& country : *countries)
    if (country.countryCode == *selected)
      return country.regionCode;
  return std::nullopt;
}

bool isDeletionAccepted(const platform::Dictionary& answer) {
  const platform::Value& success = answer["success"];
  return success.isBool() && success.boolValue();
}

}  // namespace accountdeletion

void AccountSettingsViewController::deleteAccountButtonAction() {
  WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_DELETE_ACCOUNT_ACTION", kScreenName, {});
  // No tag (a country that is not listed, or none): the confirmation's Yes does nothing.
  int tag = 0;
  std::string message = localized("account_settings_delete_confirmation_message");
  if (auto region = accountdeletion::selectedRegionCode()) {
    if (*region == "NA") {
      tag = kDeleteAccountTag;
    } else if (*region == "AS") {
      tag = kAsianDeletionTag;
    } else {
      tag = kDeleteAccountTag;
      message =
          replacingAppNamePlaceholder(localized("account_settings_delete_confirmation_message_eu"));
    }
  }
  auto alert = makeAlert(tag);
  alert->configure(message, localized("def_yes"), localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive);
  presentAlert(alert);
}

void AccountSettingsViewController::reConfirmAccountDeletion() {
  auto alert = makeAlert(kDeleteAccountTag);
  alert->configure(
      replacingAppNamePlaceholder(localized("account_settings_delete_confirmation_message_jp")),
      localized("def_yes"), localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
  presentAlert(alert);
}

void AccountSettingsViewController::deleteAccount() {
  platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
    auto self = weak.lock();
    if (!self)
      return;
    if (UserProfileManager::isFullOfflineUser()) {
      // The account lives only on this phone: its database file goes with it, since the next
      // local account (a new id and key) could never open it. Then the sign-out's reset (the
      // phone's language again, no consents) and the signed-out start.
      CloudDataManager::resetAfterSignOut(false);
      return;
    }
    self->startLoadingIndicator();
    self->viewModel->deleteAccount([weak](const platform::Dictionary& answer) {
      if (auto screen = weak.lock())
        screen->handleAccountDeletionAnswer(answer);
    });
  });
}

void AccountSettingsViewController::handleAccountDeletionAnswer(
    const platform::Dictionary& answer) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (accountdeletion::isDeletionAccepted(answer)) {
    platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
      if (auto self = weak.lock())
        self->showAccountDeletedScreen();
    });
    return;
  }
  if (auto message = localizedErrorMessage(answer))
    showAlert(localized("def_alert") + "\n\n" + *message);
}

void AccountSettingsViewController::showAccountDeletedScreen() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto storyboard = platform::ui::Storyboard::named("Profile");
  if (!storyboard->contains(accountdeletion::kDeletedScreenIdentifier))
    return;
  auto deleted = storyboard->instantiateViewController(accountdeletion::kDeletedScreenIdentifier);
  if (!deleted || deleted->className() != accountdeletion::kDeletedScreenIdentifier)
    return;
  auto presented = BaseNavigationController::make(deleted);
  presented->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(presented, false);
}

}  // namespace vantaline
