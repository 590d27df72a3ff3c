#include "insights/InsightsNavigation.h"

#include "analytics/NotificationRequests.h"
#include "network/WebService.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "ui/SharedConstants.h"
#include "ui/TopViewController.h"

namespace vantaline {

void showHistoricInsights() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings) {
    WebService::forceLogoutIfLoggedIn();
    return;
  }
  auto top = topMostViewController(keyWindowRootViewController());
  if (!top)
    return;
  auto screen = platform::ui::Storyboard::named("Insights")
                    ->instantiateViewController("HistoricInsightViewController");
  if (auto* navigation = top->navigationController())
    navigation->pushViewController(screen, true);
  else
    top->present(BaseNavigationController::make(screen), true);
}

void InsightsViewModel::requestInsight(
    std::function<void(const platform::Dictionary&)> completion) {
  NotificationRequests::shared().requestInsight(std::move(completion));
}

}  // namespace vantaline

namespace vantaline {

void HistoricInsightViewController::selectPeriod(int64_t period) {
  viewModelType = (period == 3 || period == 2) ? period : 1;
}

}  // namespace vantaline
