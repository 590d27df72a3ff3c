// The dashboard's part in the notification banners: the pairing-unmatched announcement follows
// the dashboard on and off the screen, and its tap leads to the connected devices.
#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MessagePresenter.h"

namespace vantaline {

void DashboardViewController::observePairingUnmatched() {
  if (pairingUnmatchedObserver_)
    return;
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  pairingUnmatchedObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::pairingUnmatchedNotificationReceived(),
      [weak](const platform::Notification&) {
        if (auto self = std::dynamic_pointer_cast<DashboardViewController>(weak.lock()))
          self->pairingUnmatchedNotificationReceived();
      });
}

void DashboardViewController::showPendingPairingUnmatchedBanner() {
  auto defaults = platform::UserDefaults::standard();
  if (!defaults->boolForKey("showZLTDashboardBanner") &&
      !defaults->boolForKey("showInAppMessage") &&
      defaults->boolForKey("pairingUnmatchedNotificationSent"))
    showPairingUnmatchedBannerIfNeeded();
}

void DashboardViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  auto defaults = platform::UserDefaults::standard();
  const bool pairingBanner = notificationBannerViewType == BannerViewType::errorMessage ||
                             notificationBannerViewType == BannerViewType::pairingUnmatchedError ||
                             defaults->boolForKey("pairingUnmatchedBannerShown");
  if (pairingBanner && defaults->boolForKey("pairingUnmatchedNotificationSent"))
    removePairingUnmatchedBanner();
  else
    hideNotificationBanner();
}

void DashboardViewController::pairingUnmatchedNotificationReceived() {
  platform::ui::MessagePresenter::shared().hide();
  didDismissNotificationBanner();
  navigateToProfileScreen("canMoveToConnectedDevices");
}

}  // namespace vantaline
