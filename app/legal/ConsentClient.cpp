/*
 * Holds the one consent client the process shares and an implementation that answers from queued
 * answers or offline data. The client mutex guards which client is installed, while each
 * instance's mutex_ guards its own state. Starting and saving finish on the instance's queue, and
 * their completions run there with mutex_ released, so a completion may call back into the client.
 * Consent statuses read from an answer's JSON are the fallback for purposes whose value was not
 * set explicitly.
 */
#include "legal/ConsentClient.h"

#include <fstream>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

std::mutex& clientMutex() {
  static std::mutex mutex;
  return mutex;
}

// Touch the returned pointer only while holding clientMutex.
std::shared_ptr<ConsentClient>& installedClient() {
  static std::shared_ptr<ConsentClient> client;
  return client;
}

// The "status" text of every purpose of consent data, by purpose id.
std::map<std::string, std::string> purposeStatuses(const std::string& json) {
  // Text that does not parse gives an empty map. A purpose without a text id is skipped, one
  // without a text status is kept with an empty one, and a repeated id keeps its last status.
  std::map<std::string, std::string> statuses;
  auto parsed = platform::Json::parse(json);
  if (!parsed)
    return statuses;
  platform::Value purposes = (*parsed)["culture"]["MobileData"]["ucPurposesData"]["purposes"];
  if (const platform::Array* list = purposes.asArray())
    for (const platform::Value& purpose : *list)
      if (purpose["id"].isString())
        statuses[purpose["id"].stringValue()] = purpose["status"].stringOr("");
  return statuses;
}

}  // namespace

std::shared_ptr<ConsentClient> ConsentClient::shared() {
  std::lock_guard lock(clientMutex());
  // The static makes the registration happen once. It runs with the mutex held, and the callback
  // takes the same mutex, so the callback must run later and not during registration.
  static const bool registered = [] {
    platform::testing::registerReset("vantaline.ConsentClient", [] {
      std::lock_guard lock(clientMutex());
      installedClient().reset();
    });
    return true;
  }();
  (void)registered;
  if (!installedClient())
    installedClient() = std::make_shared<ConsentClientStandIn>();
  return installedClient();
}

void ConsentClient::install(std::shared_ptr<ConsentClient> client) {
  // Makes sure the reset is registered even when install is the first call. It has to come before
  // the lock, since shared() takes the same non-recursive mutex.
  shared();
  std::lock_guard lock(clientMutex());
  // Installing null empties the slot, and the next shared() call makes a new ConsentClientStandIn.
  installedClient() = std::move(client);
}

ConsentClientStandIn::ConsentClientStandIn()
    : queue_(platform::DispatchQueue::create("vantaline.consent-client")) {}

// Null when a client of another class is installed.
std::shared_ptr<ConsentClientStandIn> ConsentClientStandIn::shared() {
  return std::dynamic_pointer_cast<ConsentClientStandIn>(ConsentClient::shared());
}

std::filesystem::path ConsentClientStandIn::logPath() const {
  return platform::Sandbox::documents() / logFileName();
}

void ConsentClientStandIn::log(int level, const std::string& message) {
  {
    // The lock covers just the settings and is released before the file is written. Callers must
    // not hold mutex_ here, or this would deadlock.
    std::lock_guard lock(mutex_);
    // Higher levels are more detailed: with the log level at 3, a message of level 3 is written
    // and one of level 5 is dropped.
    if (!fileLogging_ || level > logLevel_)
      return;
  }
  platform::DateFormatter formatter;
  // The fixed locale keeps the user's calendar and 12-hour setting from changing the timestamps.
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
  std::ofstream out(logPath(), std::ios::app);
  out << formatter.string(platform::Clock::now()) << " " << logTag() << ": " << message << "\n";
}

void ConsentClientStandIn::setLogLevel(int level) {
  std::lock_guard lock(mutex_);
  logLevel_ = level;
}

int ConsentClientStandIn::logLevel() const {
  std::lock_guard lock(mutex_);
  return logLevel_;
}

void ConsentClientStandIn::writeLogToFile(bool on, bool) {
  std::lock_guard lock(mutex_);
  fileLogging_ = on;
}

void ConsentClientStandIn::setOfflineData(const platform::Data& data) {
  std::lock_guard lock(mutex_);
  offlineData_ = data;
}

void ConsentClientStandIn::start(const std::string& cdnLocation,
                                 const std::string& domainIdentifier,
                                 const std::string& languageCode,
                                 const ConsentSdkParameters& parameters,
                                 bool loadOffline,
                                 std::function<void(ConsentClientResponse)> completion) {
  // The queued answer is taken during the call, not on the queue, so answers are matched to starts
  // in the order of the calls.
  std::optional<ConsentClientResponse> queued;
  {
    std::lock_guard lock(mutex_);
    startCalls_.push_back(
        {cdnLocation, domainIdentifier, languageCode, parameters, loadOffline, offlineData_});
    if (!answers_.empty()) {
      queued = std::move(answers_.front());
      answers_.pop_front();
    }
  }
  // The client's debug log holds its start parameters.
  log(5, "Start: storage " + cdnLocation + ", domain " + domainIdentifier + ", language " +
             languageCode + ", country " + parameters.countryCode + ", region " +
             parameters.regionCode.value_or("(none)") + ", identifier " +
             parameters.profileSync.identifier + ", authorization " +
             parameters.profileSync.identifierToken + ", offline " +
             (loadOffline ? "true" : "false"));
  // Holding self keeps the client alive until the block has run; shared_from_this requires that a
  // shared_ptr already owns it.
  queue_->async([self = shared_from_this(), queued = std::move(queued),
                 completion = std::move(completion)]() mutable {
    ConsentClientResponse response;
    if (queued) {
      response = std::move(*queued);
    } else {
      std::lock_guard lock(self->mutex_);
      // Read when the block runs, so offline data set or cleared after the call still counts here,
      // whereas the recorded StartCall keeps what was set at the time of the call.
      if (self->offlineData_) {
        response.status = true;
        response.responseString = self->offlineData_->toString();
      } else {
        response.error = platform::Error::withDescription("ConsentClient", 1, "No consent data");
      }
    }
    // An answer with text replaces all earlier statuses, whatever its status flag; one without
    // text leaves them as they were. The JSON is parsed before the lock is taken.
    if (response.responseString) {
      auto statuses = purposeStatuses(*response.responseString);
      std::lock_guard lock(self->mutex_);
      self->purposeStatus_ = std::move(statuses);
    }
    self->log(3, response.status ? "Start finished" : "Start failed");
    // The completion must not be empty: calling an empty std::function throws.
    completion(std::move(response));
  });
}

int ConsentClientStandIn::consentValue(const std::string& purposeId) {
  std::lock_guard lock(mutex_);
  // An explicitly set value wins over the status from the consent data. A purpose with
  // "CONSENT_GIVEN" and a set value of 0 gives 0; an unknown purpose also gives 0.
  if (auto found = values_.find(purposeId); found != values_.end())
    return found->second;
  auto status = purposeStatus_.find(purposeId);
  return status != purposeStatus_.end() && status->second == "CONSENT_GIVEN" ? 1 : 0;
}

void ConsentClientStandIn::setConsentValue(const std::string& purposeId, int value) {
  std::lock_guard lock(mutex_);
  values_[purposeId] = value;
}

void ConsentClientStandIn::updatePurposeConsent(const std::string& purposeId, bool consent) {
  setConsentValue(purposeId, consent ? 1 : 0);
}

void ConsentClientStandIn::saveConsent(int, std::function<void()> completion) {
  queue_->async([self = shared_from_this(), completion = std::move(completion)] {
    {
      std::lock_guard lock(self->mutex_);
      // Copied when the block runs, so a value set after the call but before the block is saved
      // too. Statuses that came only from the consent data are not included.
      self->saved_ = self->values_;
      ++self->saveCount_;
    }
    if (completion)
      completion();
  });
}

// Queued answers, recorded start calls, the save count and the log settings survive the clearing.
void ConsentClientStandIn::clearData() {
  std::lock_guard lock(mutex_);
  values_.clear();
  saved_.clear();
  purposeStatus_.clear();
  offlineData_.reset();
  ++clearCount_;
}

void ConsentClientStandIn::queueAnswer(ConsentClientResponse answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

// Returns a copy made under the lock, so the caller can go through it while further starts are
// recorded.
std::vector<ConsentClientStandIn::StartCall> ConsentClientStandIn::startCalls() const {
  std::lock_guard lock(mutex_);
  return startCalls_;
}

std::map<std::string, int> ConsentClientStandIn::savedValues() const {
  std::lock_guard lock(mutex_);
  return saved_;
}

int ConsentClientStandIn::saveCount() const {
  std::lock_guard lock(mutex_);
  return saveCount_;
}

int ConsentClientStandIn::clearCount() const {
  std::lock_guard lock(mutex_);
  return clearCount_;
}

}  // namespace vantaline
