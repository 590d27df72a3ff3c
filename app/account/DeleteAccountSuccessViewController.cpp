/*
 * Puts a stored flag up before the confirmation pop-up is shown and takes it down in one static
 * clean-up, which both ways of dismissing the pop-up reach. The controller acts as the pop-up's
 * delegate, so its two callbacks carry control from the alert to the sign-out.
 */
#include "account/DeleteAccountSuccessViewController.h"

#include "analytics/SessionState.h"
#include "legal/ConsentManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/Localization.h"

namespace vantaline {

void DeleteAccountSuccessViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isAccountDeleted");
  auto alert = CustomAlertView::create();
  alert->configurePopup("#17365E", 1);
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("account_settings_delete_confirmation") + ".", localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly);
  alert->delegate =
      std::static_pointer_cast<DeleteAccountSuccessViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void DeleteAccountSuccessViewController::positiveButtonActionInView(CustomAlertView&) {
  // The queued lambda captures nothing, so the clean-up still runs if the screen is released
  // before its turn comes.
  platform::DispatchQueue::main()->async([] { clearDeletedAccountState(); });
}

void DeleteAccountSuccessViewController::closeButtonActionInView(CustomAlertView&) {
  clearDeletedAccountState();
}

void DeleteAccountSuccessViewController::clearDeletedAccountState() {
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("isAccountDeleted");
  // Written out before the consent reset and the sign-out, so both already run with the flag gone.
  defaults->synchronize();
  ConsentManager::shared().reset(false);
  clearLoginState();
}

}  // namespace vantaline
