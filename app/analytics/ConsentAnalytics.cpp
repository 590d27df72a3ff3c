/*
 * Connects the consent manager's two callbacks to push and analytics. Installing again simply
 * replaces both handlers.
 */
#include "analytics/ConsentAnalytics.h"

#include "analytics/AnalyticsClient.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/PushClient.h"
#include "analytics/WQAnalytics.h"
#include "legal/ConsentManager.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

void installConsentAnalytics() {
  auto& manager = ConsentManager::shared();
  manager.analyticsConsentHandler = [](bool optOut) {
    // Called for its side effect: the first access configures the push client before the calls
    // below use it.
    PushAndInAppManager::shared();
    if (RegionSettingsManager::shared().currentCountryCode()) {
      PushClient::shared().disablePush(optOut);
      PushClient::shared().pauseInAppMessages(optOut);
    }
    if (optOut) {
      WQAnalytics::shared().trackOptOutChoice(true);
      // Opting out comes last, since AnalyticsClient drops events tracked after it; the other
      // branch opts in first.
      AnalyticsClient::shared().flush();
      AnalyticsClient::shared().optOutTracking();
    } else {
      AnalyticsClient::shared().optInTracking();
      WQAnalytics::shared().trackOptOutChoice(false);
    }
  };
  manager.consentsSavedHandler = [] { WQAnalytics::shared().updateUserProperties(); };
}

}  // namespace vantaline
