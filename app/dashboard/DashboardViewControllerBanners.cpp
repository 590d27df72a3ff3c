// The dashboard's banners: insight, partner record service, in-app message, pairing
// instructions, migrated user, each 0.6 s after its trigger, and the migration status check.
#include "dashboard/CustomInAppMessageAlertView.h"
#include "dashboard/DashboardViewController.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void DashboardViewController::runAfterBannerDelay(
    std::function<void(DashboardViewController&)> step) {
  auto self = std::static_pointer_cast<DashboardViewController>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(0.6, [self, step] { step(*self); });
}

void DashboardViewController::scheduleInsightNotificationBanner() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showInsightNotificationBanner(); });
}

void DashboardViewController::showInsightNotificationBanner() {}

void DashboardViewController::scheduleZLTBanner() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showZLTBannerIfNeeded(); });
}

void DashboardViewController::showZLTBannerIfNeeded() {}

void DashboardViewController::scheduleInAppMessage() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showInAppMessageIfNeeded(); });
}

void DashboardViewController::showInAppMessageIfNeeded() {
  CustomInAppMessageAlertView::showPendingMessage();
}

void DashboardViewController::schedulePairingInstructions() {
  runAfterBannerDelay(
      [](DashboardViewController& self) { self.openPairingInstructionsIfNeeded(); });
}

void DashboardViewController::openPairingInstructionsIfNeeded() {}

void DashboardViewController::scheduleMigratedUserBanner() {
  runAfterBannerDelay([](DashboardViewController& self) { self.showMigratedUserBanner(); });
}

void DashboardViewController::showMigratedUserBanner() {}

void DashboardViewController::postZLTNotification() {}

void DashboardViewController::postMessageNotification() {
  if (platform::UserDefaults::standard()->boolForKey("showInAppMessage"))
    scheduleInAppMessage();
}

void DashboardViewController::tutorialOverlayEnded() {
  stopObserving("overlayEnded");
}

void DashboardViewController::notificationBannerDismissed() {}

void DashboardViewController::checkTDMigrationStatus() {}

}  // namespace vantaline
