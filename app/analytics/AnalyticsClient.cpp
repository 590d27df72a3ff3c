/*
 * Keeps the analytics state in memory behind one mutex, which the public instance methods hold for
 * their whole body. initialize() lets track() start recording, and the opt-out flag stops both
 * events and people properties. reset() replaces only the identity and its properties, while
 * clear() empties the rest as well.
 */
#include "analytics/AnalyticsClient.h"

#include "platform/foundation/UUID.h"
#include "platform/testing/Reset.h"

namespace vantaline {

AnalyticsClient& AnalyticsClient::shared() {
  static AnalyticsClient* instance = [] {
    auto* made = new AnalyticsClient();
    platform::testing::registerReset("vantaline.AnalyticsClient", [made] { made->clear(); });
    return made;
  }();
  return *instance;
}

AnalyticsClient::AnalyticsClient() : distinctId_(newAnonymousId()) {}

// Touches no member state, so reset() and clear() can call it while they hold the non-recursive
// mutex.
std::string AnalyticsClient::newAnonymousId() {
  return "$device:" + platform::UUID().uuidString();
}

void AnalyticsClient::initialize(const std::string& token,
                                 bool trackAutomaticEvents,
                                 double flushInterval) {
  std::lock_guard lock(mutex_);
  Setup setup;
  setup.token = token;
  setup.trackAutomaticEvents = trackAutomaticEvents;
  setup.flushInterval = flushInterval;
  // The new set-up replaces the old one whole, so the queue size falls back to 0 and the network
  // indicator to true until applySettings() is called again. Recorded events and the opt-out flag
  // stay.
  setup_ = setup;
  ++initializeCount_;
}

void AnalyticsClient::applySettings(int64_t maximumQueueSize, bool networkActivityIndicator) {
  std::lock_guard lock(mutex_);
  // Without a set-up the settings are dropped, not kept for later, so initialize() has to come
  // first.
  if (!setup_)
    return;
  setup_->maximumQueueSize = maximumQueueSize;
  setup_->networkActivityIndicator = networkActivityIndicator;
}

bool AnalyticsClient::isInitialized() const {
  std::lock_guard lock(mutex_);
  return setup_.has_value();
}

std::optional<AnalyticsClient::Setup> AnalyticsClient::setup() const {
  std::lock_guard lock(mutex_);
  return setup_;
}

int AnalyticsClient::initializeCount() const {
  std::lock_guard lock(mutex_);
  return initializeCount_;
}

void AnalyticsClient::track(const std::string& name, const platform::Dictionary& properties) {
  std::lock_guard lock(mutex_);
  if (!setup_ || optedOut_)
    return;
  events_.push_back({name, properties});
}

void AnalyticsClient::identify(const std::string& distinctId) {
  std::lock_guard lock(mutex_);
  distinctId_ = distinctId;
}

void AnalyticsClient::setPeopleProperties(const platform::Dictionary& properties) {
  std::lock_guard lock(mutex_);
  if (optedOut_)
    return;
  // Merges key by key: {a: 1, b: 2} followed by {b: 3} leaves {a: 1, b: 3}. Unlike track(), this
  // needs no set-up.
  for (const auto& [key, value] : properties)
    people_.set(key, value);
}

void AnalyticsClient::reset() {
  std::lock_guard lock(mutex_);
  distinctId_ = newAnonymousId();
  people_ = platform::Dictionary();
}

void AnalyticsClient::optInTracking() {
  std::lock_guard lock(mutex_);
  optedOut_ = false;
}

void AnalyticsClient::optOutTracking() {
  std::lock_guard lock(mutex_);
  optedOut_ = true;
}

bool AnalyticsClient::hasOptedOutTracking() const {
  std::lock_guard lock(mutex_);
  return optedOut_;
}

void AnalyticsClient::flush() {
  std::lock_guard lock(mutex_);
  // Only counts the call; the recorded events stay in the list.
  ++flushes_;
}

std::string AnalyticsClient::distinctId() const {
  std::lock_guard lock(mutex_);
  return distinctId_;
}

std::vector<AnalyticsClient::Event> AnalyticsClient::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

platform::Dictionary AnalyticsClient::peopleProperties() const {
  std::lock_guard lock(mutex_);
  return people_;
}

int AnalyticsClient::flushCount() const {
  std::lock_guard lock(mutex_);
  return flushes_;
}

void AnalyticsClient::clear() {
  std::lock_guard lock(mutex_);
  setup_.reset();
  initializeCount_ = 0;
  events_.clear();
  people_ = platform::Dictionary();
  distinctId_ = newAnonymousId();
  optedOut_ = false;
  flushes_ = 0;
}

}  // namespace vantaline
