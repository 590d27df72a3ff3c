#include "base/AppLanguage.h"
#include "dashboard/DashboardViewController.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"

namespace vantaline {

namespace dashboardsivaro {

std::string invocationUrl() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->appSupportConfiguration)
    return "";
  return settings->appSupportConfiguration->sivaroInvocationUrl;
}

}  // namespace dashboardsivaro

void DashboardViewController::requestSivaroSession(SessionCompletion completion) {
  platform::ui::ActivityIndicatorOverlay::show(view());
  CloudDataManager::requestSivaroSessionToken(std::move(completion));
}

void DashboardViewController::openSivaro(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!sivaroSessionSucceeded(response)) {
    if (auto message = localizedErrorMessage(response); message && !message->empty())
      showAlert(*message);
    return;
  }
  const std::optional<std::string> token = sivaroSessionToken(response);
  if (!token)
    return;
  const std::string address =
      sivaroInvocationAddress(dashboardsivaro::invocationUrl(), *token, appLocalizedLanguage());
  auto& application = platform::ui::Application::shared();
  if (!application.canOpenURL(address)) {
    // The address carries the session token: the report names the failure only.
    CrashReporter::shared().recordError(platform::Error::withDescription(
        "DashboardViewController", 1, "the partner app's page could not be opened"));
    return;
  }
  application.openURL(address, {}, [](bool opened) { sivaroPageOpened(opened); });
}

}  // namespace vantaline
