/*
 * Passes the cardiogram screen's token request and error lookups to the sync code, and after the
 * cloud opt-in updates the push token and the tabs.
 */
#include "shell/AppCardiogramScreenServices.h"

#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/ViewManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"

namespace vantaline {

void AppCardiogramScreenServices::requestSessionToken(ResponseCompletion completion) {
  CloudDataManager::requestSivaroSessionToken(std::move(completion));
}

std::map<std::string, std::string> AppCardiogramScreenServices::errorCodes() {
  return CloudDataManager::loadErrorCodes();
}

std::optional<std::string> AppCardiogramScreenServices::errorMessage(
    const platform::Dictionary& response) {
  return localizedErrorMessage(response);
}

void AppCardiogramScreenServices::cloudOptInCompleted() {
  CloudDataManager::updatePushNotificationToken();
  // The available tabs are refreshed before the bar is rebuilt; with no tab bar root, the rebuild
  // is skipped.
  ViewManager::shared().refreshAvailableTabs(true);
  if (auto tabs = dashboardTabBarRoot())
    tabs->rebuildTabs();
}

}  // namespace vantaline
