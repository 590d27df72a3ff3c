// ConsentManager: the app's one access point to the consent-management client (ConsentClient).
// It starts the client for the signed-in user (e-mail, profile language, country, state), keeps
// the decoded consent data and one UserConsent per purpose, writes consent changes back to the
// client and hands every consent to the feature objects (FeatureManager). A start that fails is
// tried again as it was, then offline, before it ends in unknownError; the client always has
// offline data (the last decoded answer, or the country's file in the bundle, or the US file).
//
// Threads: data, consents and isInitialized belong to the main queue. The client's answers hop to
// the main queue before they touch them; a start's completion runs on the main queue, after the
// state it reports, except the immediate answers (already initialised; no region, credential or
// country), which run at once on the caller's thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "legal/ConsentClient.h"
#include "legal/ConsentTypes.h"
#include "region/OneTrustCredential.h"
#include "region/OneTrustData.h"
#include "region/UserConsent.h"

namespace vantaline {

// One start attempt; every attempt works on its own copy.
struct ConsentStartParameters {
  std::string identifier;
  std::string languageCode;
  std::string countryCode;
  std::optional<std::string> regionCode;
  std::shared_ptr<const OneTrustCredential> credential;
  bool isRetry = false;
  bool loadOffline = false;
  std::string offlineFileName;
  std::optional<std::string> fallbackOfflineFileName;
  std::optional<OneTrustResponse> lastResponse;
};

class ConsentManager {
 public:
  using Completion = std::function<void(std::optional<ConsentErrorCode>)>;
  using AcceptanceCompletion = std::function<void(bool, std::optional<ConsentErrorCode>)>;

  static ConsentManager& shared();

  // Main queue only.
  bool isInitialized = false;
  std::optional<OneTrustData> data;
  std::vector<UserConsent> consents;

  // What the analytics layer does with an "analytics" consent (push and in-app switches, the
  // opt-out event and the tracking opt-out) and after consents were saved (user properties).
  // Installed by the analytics layer; nothing happens without them.
  std::function<void(bool optOut)> analyticsConsentHandler;
  std::function<void()> consentsSavedHandler;

  // Starts the client for the signed-in user with the state ("OTHER" becomes the empty region
  // code). The completion runs once per call.
  void initialize(const std::optional<std::string>& state, Completion completion);
  // As above; accepted is false only for policyNotAccepted.
  void initialize(const std::optional<std::string>& state, AcceptanceCompletion completion);
  // isInitialized false, consents emptied (data kept), "onlineConsentCachingKey" removed and the
  // client's data cleared; with reinitialize, starts again for the signed-in user's state.
  void reset(bool reinitialize);
  // Tells the client; the first consent of that purpose takes the value and reaches the features.
  void updateConsent(const std::string& purposeId, bool consent);
  // Nothing unless enabled and initialised. Otherwise every consent tagged with the feature tag
  // takes the value, the client saves, and the completion runs on the client's queue after the
  // save.
  void updateConsents(const std::string& featureTag,
                      bool consent,
                      bool enabled,
                      std::function<void()> completion);
  // As above, with an outcome: false at once when nothing is sent (not enabled, not initialised),
  // true once the client saved. The completion runs exactly once.
  void updateConsentsWithOutcome(const std::string& featureTag,
                                 bool consent,
                                 bool enabled,
                                 std::function<void(bool saved)> completion);

  // --- Steps (public for tests) ---
  void start(ConsentStartParameters parameters, Completion completion);
  // The client's log entries, the last `lastEntries` of them joined by line feeds; absent when
  // the log cannot be read.
  std::optional<std::string> readConsentLog(size_t lastEntries) const;
  // The bundle's "json" resource of that name (else the fallback's) handed to the client.
  bool loadOfflineData(const std::string& fileName,
                       const std::optional<std::string>& fallbackFileName);

 private:
  void handleStartResponse(ConsentClientResponse response,
                           ConsentStartParameters parameters,
                           Completion completion);
  void handleStartFailure(ConsentStartParameters parameters,
                          std::optional<ConsentErrorCode> errorCode,
                          Completion completion);
  void retryOrFinish(std::optional<ConsentErrorCode> errorCode,
                     ConsentStartParameters parameters,
                     Completion completion);
  void loadConsents();
  bool setOfflineData(const platform::Data& data);
  void deleteConsentLog();
  void applyAnalyticsConsent(const UserConsent& consent, bool value);
  static bool policiesAccepted();
};

}  // namespace vantaline
