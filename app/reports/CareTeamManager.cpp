#include "reports/CareTeamManager.h"

#include "base/NotificationExtensions.h"
#include "reports/CareTeamViewController.h"
#include "ui/TopViewController.h"

namespace vantaline {

CareTeamManager& CareTeamManager::shared() {
  static CareTeamManager* instance = new CareTeamManager();
  return *instance;
}

std::vector<CareTeamSupportedFeature> CareTeamManager::enabledSupportedFeatures() const {
  std::vector<CareTeamSupportedFeature> enabled;
  for (auto& feature : CareTeamSupportedFeature::fetchAll()) {
    const platform::Value value = feature.value("enabled");
    if (value.isInteger() && value.longLongValue() == 1)
      enabled.push_back(std::move(feature));
  }
  return enabled;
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
