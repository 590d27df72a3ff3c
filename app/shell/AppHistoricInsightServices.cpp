/*
 * Forwards the insights screen's request and error text to the sync code and reads its flags live
 * from the shared view manager and tab bar, caching nothing.
 */
#include "shell/AppHistoricInsightServices.h"

#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/ViewManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"

namespace vantaline {

void AppHistoricInsightServices::performProfileRequest(const ProfileRequestType& request,
                                                       ResponseCompletion completion) {
  CloudDataManager::performProfileRequest(request, std::move(completion));
}

std::optional<std::string> AppHistoricInsightServices::localizedErrorMessage(
    const platform::Dictionary& response) {
  // Without the namespace this would call the member itself and never end.
  return vantaline::localizedErrorMessage(response);
}

bool AppHistoricInsightServices::isInsightAvailable() {
  return ViewManager::shared().isInsightAvailable;
}

bool AppHistoricInsightServices::isMenuOpenedFromDisabledTab() {
  auto tabs = dashboardTabBarRoot();
  // Without a tab bar the answer is false. The cast brings the stored index to int for the
  // comparison.
  return tabs && static_cast<int>(tabs->lastIndexSelectedBeforeMenu) == tabs->disableTabIndex;
}

}  // namespace vantaline
