#include "analytics/SessionState.h"

#include "analytics/AnalyticsClient.h"
#include "base/Authentication.h"
#include "base/ShellRoutes.h"
#include "data/DataManager.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void setCrashReportIdentity(bool loggedIn) {
  CrashReporter::shared().setCustomValue(
      "uniqueID",
      loggedIn ? std::optional<std::string>(AnalyticsClient::shared().distinctId()) : std::nullopt);
}

void clearLoginState() {
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("isUserLoggedIn");
  Authentication::removeUserLoggedIn();
  defaults->synchronize();
  // Nothing more of the signed-out user's synchronisation goes out or is stored.
  shellRoutes().stopSynchronisationAfterSignOut();
  DataManager::shared().openDatabase(false);
  shellRoutes().showSplashAfterSignOut();
}

}  // namespace vantaline
