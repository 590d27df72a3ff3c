// ConsentManager: purpose consents set by the app's features, and the reset of the client's data.
#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"
#include "region/FeatureManager.h"

namespace vantaline {

void ConsentManager::updateConsents(const std::string& feature,
                                    bool accepted,
                                    bool enabled,
                                    std::function<void()> completion) {
  if (!enabled || !isInitialized)
    return;
  for (UserConsent& consent : consents) {
    if (!consent.governs(feature))
      continue;
    consent.status = accepted;
    FeatureManager::shared().notifyUserConsentChanged(consent);
  }
  if (completion)
    completion();
}

void ConsentManager::resetConsentData(bool /*restart*/) {
  platform::UserDefaults::standard()->removeObjectForKey("onlineConsentCachingKey");
  clientDataCleared_ = true;
}

}  // namespace vantaline
