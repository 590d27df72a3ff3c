/*
 * Reads the stored report features, keeps the enabled ones and flips the tick of one by its place
 * in that filtered list. No list is held between calls: every call fetches the features again, so
 * a row number means the same feature only while the enabled set is unchanged.
 */
#include "reports/CareTeamManager.h"

#include "base/NotificationExtensions.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "reports/CareTeamViewController.h"
#include "ui/TopViewController.h"

namespace vantaline {

CareTeamManager& CareTeamManager::shared() {
  // Made on first use and never deleted, so the returned reference stays valid until the process
  // ends.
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

CareTeamManager::Toggle CareTeamManager::toggleEnabledFeature(size_t row) const {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "CareTeamManager: ticking a feature");
    return Toggle::failed;
  }
  auto features = enabledSupportedFeatures();
  // The row counts enabled features only: with A disabled and B and C enabled, row 1 is C, and row
  // 2 gives `nothing`.
  if (row >= features.size())
    return Toggle::nothing;
  auto& feature = features[row];
  const int64_t active = feature.active() == 0 ? 1 : 0;
  auto written = (*database)->writeSilently(
      [&] { CareTeamSupportedFeature::setActive(feature, active, **database); });
  if (!written) {
    LogManager::addError(written.error(), "CareTeamManager: ticking a feature");
    return Toggle::failed;
  }
  return Toggle::toggled;
}

bool CareTeamManager::hasUnsavedCareTeamChanges() const {
  // The cast gives null for any other screen on top.
  auto careTeam = std::dynamic_pointer_cast<CareTeamViewController>(
      topViewController(keyWindowRootViewController()));
  if (!careTeam || !careTeam->viewModel || !careTeam->viewModel->hasUnsavedChanges())
    return false;
  postNotification(notificationname::careTeamUnsavedPopup());
  return true;
}

}  // namespace vantaline
