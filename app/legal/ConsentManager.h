// ConsentManager: the user's consents as the consent-management client keeps them. The client
// here is a recording one: it keeps whether its stored data was cleared and sends nothing.
#pragma once

#include <optional>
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

  // --- Consent restart of the account settings
  // Who consent collection was started again for: the user's e-mail, the profile locale ("en-US"
  // when none), the country code and the state (none for "OTHER").
  struct CollectionStart {
    std::string emailAddress;
    std::string locale;
    std::string countryCode;
    std::optional<std::string> state;
  };
  // Removes "onlineConsentCachingKey" and clears the client's stored data; with restart, starts
  // consent collection again for the signed-in user when the region has consent credentials and
  // a country code is known.
  void resetConsentData(bool restart);
  // The collection starts asked for, oldest first.
  const std::vector<CollectionStart>& collectionStarts() const { return collectionStarts_; }
  // --- End of the consent restart

 private:
  bool clientDataCleared_ = false;
  std::vector<CollectionStart> collectionStarts_;
};

}  // namespace vantaline
