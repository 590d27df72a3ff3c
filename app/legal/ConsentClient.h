// ConsentClient: the consent-management client the consent manager drives (one shared object).
// It starts for one identity from its storage location and domain, answers its start once with
// the consent data as JSON, keeps each purpose's consent value (1 = given), saves the values with
// the service and keeps a text log in Documents whose entries begin
// "yyyy-MM-dd HH:mm:ss <logTag>:". Its answers come on a queue of its own.
// ConsentClientStandIn: the client of this build: it starts from the answer a test queued or else
// from the offline data it was given, keeps the values in memory and answers on its own serial
// queue.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace vantaline {

struct ConsentProfileSyncParameters {
  std::string syncProfile = "true";
  std::string identifierToken;
  std::string identifier;
  std::string identifierType = "Email";
};

struct ConsentSdkParameters {
  std::string countryCode;
  std::optional<std::string> regionCode;
  ConsentProfileSyncParameters profileSync;
  std::string shouldCreateProfile = "true";
};

struct ConsentClientResponse {
  bool status = false;
  std::optional<std::string> responseString;
  std::optional<platform::Error> error;
};

class ConsentClient {
 public:
  virtual ~ConsentClient() = default;

  // The shared client; the stand-in unless another was installed.
  static std::shared_ptr<ConsentClient> shared();
  static void install(std::shared_ptr<ConsentClient> client);

  virtual std::string logFileName() const = 0;
  virtual std::string logTag() const = 0;
  virtual void setLogLevel(int level) = 0;
  virtual void writeLogToFile(bool on, bool debug) = 0;
  virtual void setOfflineData(const platform::Data& data) = 0;
  virtual void start(const std::string& cdnLocation,
                     const std::string& domainIdentifier,
                     const std::string& languageCode,
                     const ConsentSdkParameters& parameters,
                     bool loadOffline,
                     std::function<void(ConsentClientResponse)> completion) = 0;
  virtual int consentValue(const std::string& purposeId) = 0;
  virtual void updatePurposeConsent(const std::string& purposeId, bool consent) = 0;
  virtual void saveConsent(int interactionType, std::function<void()> completion) = 0;
  virtual void clearData() = 0;
};

class ConsentClientStandIn : public ConsentClient,
                             public std::enable_shared_from_this<ConsentClientStandIn> {
 public:
  // One start as the stand-in received it.
  struct StartCall {
    std::string cdnLocation;
    std::string domainIdentifier;
    std::string languageCode;
    ConsentSdkParameters parameters;
    bool loadOffline = false;
    std::optional<platform::Data> offlineData;  // the offline data held at the start
  };

  ConsentClientStandIn();
  // The shared client as the stand-in; nullptr when another client is installed.
  static std::shared_ptr<ConsentClientStandIn> shared();

  std::string logFileName() const override { return "ConsentClient.log"; }
  std::string logTag() const override { return "ConsentClient"; }
  void setLogLevel(int level) override;
  void writeLogToFile(bool on, bool debug) override;
  void setOfflineData(const platform::Data& data) override;
  void start(const std::string& cdnLocation,
             const std::string& domainIdentifier,
             const std::string& languageCode,
             const ConsentSdkParameters& parameters,
             bool loadOffline,
             std::function<void(ConsentClientResponse)> completion) override;
  int consentValue(const std::string& purposeId) override;
  void updatePurposeConsent(const std::string& purposeId, bool consent) override;
  void saveConsent(int interactionType, std::function<void()> completion) override;
  void clearData() override;

  // --- What tests set and read ---
  // Answers for the next starts, first first; without one a start answers from the offline data
  // (status false and no text without offline data).
  void queueAnswer(ConsentClientResponse answer);
  // A stored value of a purpose; a purpose without one reads 1 when its "status" text in the
  // data of the last start is "CONSENT_GIVEN", else 0.
  void setConsentValue(const std::string& purposeId, int value);
  std::vector<StartCall> startCalls() const;
  // The values saved with the service, by purpose id.
  std::map<std::string, int> savedValues() const;
  int saveCount() const;
  int clearCount() const;
  int logLevel() const;
  std::shared_ptr<platform::DispatchQueue> queue() const { return queue_; }

 private:
  void log(int level, const std::string& message);
  std::filesystem::path logPath() const;

  std::shared_ptr<platform::DispatchQueue> queue_;
  mutable std::mutex mutex_;
  int logLevel_ = 1;
  bool fileLogging_ = false;
  std::optional<platform::Data> offlineData_;
  std::deque<ConsentClientResponse> answers_;
  std::vector<StartCall> startCalls_;
  std::map<std::string, int> values_;
  std::map<std::string, int> saved_;
  std::map<std::string, std::string> purposeStatus_;
  int saveCount_ = 0;
  int clearCount_ = 0;
};

}  // namespace vantaline
