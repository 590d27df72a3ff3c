#include "reports/CareTeamManager.h"

#include "base/NotificationExtensions.h"
#include "reports/CareTeamViewController.h"
#include "ui/TopViewController.h"

namespace vantaline {

CareTeamManager& CareTeamManager::shared() {
  static CareTeamManager* instance = new CareTeamManager();
  return *instance;
}

bool CareTeamManager::hasUnsavedCareTeamChanges() const {
  auto careTeam = std::dynamic_pointer_cast<CareTeamViewController>(
      topViewController(keyWindowRootViewController()));
  if (!careTeam || !careTeam->viewModel || !careTeam->viewModel->hasUnsavedChanges())
    return false;
  postNotification(notificationname::careTeamUnsavedPopup());
  return true;
}

}  // namespace vantaline
