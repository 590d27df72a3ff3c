// ConsentManager: purpose consents set by the app's features.
#include "legal/ConsentManager.h"
#include "region/FeatureManager.h"

namespace vantaline {

// The completion runs only after the matching consents were updated, even when none matched; with
// enabled false or the manager not initialised it is not called.
void ConsentManager::updateConsents(const std::string& feature,
                                    bool accepted,
                                    bool enabled,
                                    std::function<void()> completion) {
  if (!enabled || !isInitialized)
    return;
  for (UserConsent& consent : consents) {
    if (!consent.governs(feature))
      continue;
    // Set before the notification, which carries this consent.
    consent.status = accepted;
    FeatureManager::shared().notifyUserConsentChanged(consent);
  }
  if (completion)
    completion();
}

}  // namespace vantaline
