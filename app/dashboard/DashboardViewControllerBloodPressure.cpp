#include "base/AppLanguage.h"
#include "dashboard/DashboardViewController.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/Error.h"
#include "platform/net/URL.h"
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
  openSivaroApp(response, *this);
}

platform::Error sivaroAppError(SivaroAppError error) {
  return platform::Error::withDescription("SivaroAppError", static_cast<int64_t>(error),
                                          error == SivaroAppError::malformedUrl
                                              ? "The partner app's address is not valid."
                                              : "The partner app's address cannot be opened.");
}

void openSivaroApp(const platform::Dictionary& sessionResponse, BaseViewController& presenter) {
  platform::ui::ActivityIndicatorOverlay::hide(presenter.view());
  if (!sivaroSessionSucceeded(sessionResponse)) {
    if (auto message = localizedErrorMessage(sessionResponse); message && !message->empty())
      presenter.showAlert(*message);
    return;
  }
  const std::optional<std::string> token = sivaroSessionToken(sessionResponse);
  if (!token)
    return;
  // The token and the language go in percent-encoded after the region's address. The address
  // carries the token: it is never logged, and a failure is recorded without it.
  const std::string address =
      sivaroInvocationAddress(dashboardsivaro::invocationUrl(), *token, appLocalizedLanguage());
  if (!platform::net::URL::parse(address)) {
    CrashReporter::shared().recordError(sivaroAppError(SivaroAppError::malformedUrl));
    return;
  }
  auto& application = platform::ui::Application::shared();
  if (!application.canOpenURL(address)) {
    CrashReporter::shared().recordError(sivaroAppError(SivaroAppError::cannotOpenUrl));
    return;
  }
  // The partner cardiogram fetch starts from the moment the page really opened.
  application.openURL(address, {}, [](bool opened) { sivaroPageOpened(opened); });
}

}  // namespace vantaline
