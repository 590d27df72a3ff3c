// ConsentManager: the user's consents as the consent-management client keeps them. The client
// here is a recording one: it keeps whether its stored data was cleared and sends nothing.
#pragma once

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

 private:
  bool clientDataCleared_ = false;
};

}  // namespace vantaline
