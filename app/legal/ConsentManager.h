// ConsentManager: the user's consents as the consent-management client keeps them. The client
// here is a recording one: it keeps whether its stored data was cleared and sends nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "legal/UserConsent.h"

namespace vantaline {

class ConsentManager {
 public:
  static ConsentManager& shared();

  bool isInitialized = false;
  std::vector<UserConsent> consents;

  // isInitialized false, consents empty, the user default "onlineConsentCachingKey" removed and
  // the client's stored data cleared.
  void resetClient();
  // The client's stored data was cleared since it was last started.
  bool clientDataCleared() const { return clientDataCleared_; }

  // --- Consent updates (ConsentManagerUpdates.cpp) ---
  // Nothing unless enabled and initialised. Otherwise every consent whose feature tags hold the
  // feature takes the status and is passed to FeatureManager::notifyUserConsentChanged; then the
  // completion runs.
  void updateConsents(const std::string& feature,
                      bool accepted,
                      bool enabled,
                      std::function<void()> completion = nullptr);
  // --- End of consent updates ---

  // --- Reset of the client's data (ConsentManagerResetData.cpp) ---
  // Removes "onlineConsentCachingKey" and clears the client's stored data. The recording client
  // collects nothing, so there is nothing to restart.
  void resetConsentData(bool restart);
  // --- End of the reset of the client's data ---

 private:
  bool clientDataCleared_ = false;
};

}  // namespace vantaline
