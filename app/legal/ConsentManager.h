// ConsentManager: the user's consents as the consent-management client keeps them. The client
// here is a recording one: it keeps whether its stored data was cleared and sends nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "region/UserConsent.h"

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

  // --- Client start ---
  // What the client was started with.
  struct StartRequest {
    std::string identifier;
    std::string language;
    std::string countryCode;
    std::optional<std::string> state;
  };
  // Starts the client for the signed-in user (e-mail, profile locale or "en-US", country code,
  // state; "OTHER" counts as no state) and answers on the main queue with (given, status):
  // status 3 and false while the consent is still to be given, 4 and true once given, another
  // status when the client fails. Without the region's consent credential or a known country the
  // answer is (true, 2) at once.
  void start(const std::optional<std::string>& state, std::function<void(bool, int)> completion);
  // The recording client's answer to a start (4: consent given).
  int clientStartStatus = 4;
  std::vector<StartRequest> startRequests;

  // --- Consent restart of the account settings
  // Removes "onlineConsentCachingKey" and clears the client's stored data; with restart, starts
  // the client again (start()) for the signed-in user with the stored state.
  void resetConsentData(bool restart);
  // --- End of the consent restart

  // --- Consent updates (ConsentManagerUpdates.cpp) ---
  // Nothing unless enabled and initialised. Otherwise every consent whose feature tags hold the
  // feature takes the status and is passed to FeatureManager::notifyUserConsentChanged; then the
  // completion runs.
  void updateConsents(const std::string& feature,
                      bool accepted,
                      bool enabled,
                      std::function<void()> completion = nullptr);
  // --- End of consent updates ---

 private:
  bool clientDataCleared_ = false;
};

}  // namespace vantaline
