#include "dashboard/DashboardViewController.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ImageAsset.h"
#include "sync/CloudDataManager.h"
#include "ui/Localization.h"

namespace vantaline {

void DashboardViewController::showIrregularHeartbeatDetectedAlert() {
  if (currentTileIndex != bloodPressureTile)
    return;
  auto alert = IrregularHeartbeatDetectedAlertView::create();
  alert->delegate = std::shared_ptr<IrregularHeartbeatDetectedAlertViewActionDelegate>(
      shared_from_this(), static_cast<IrregularHeartbeatDetectedAlertViewActionDelegate*>(this));
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(
      localized("def_sivaro"),
      localized("irregular_heart_beat_detected") + localized("redirection_to_sivaro_message"),
      platform::ui::imageNamed("Sivaro"), localized("def_goto_sivaro"), localized("def_skip"));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void DashboardViewController::requestSivaroSession(SessionCompletion completion) {
  platform::ui::ActivityIndicatorOverlay::show(view());
  CloudDataManager::requestSivaroSessionToken(std::move(completion));
}

void DashboardViewController::openSivaro(const platform::Dictionary& response) {
  openSivaroApp(response, *this);
}

}  // namespace vantaline
