// AnalyticsClient: the product-analytics client as the app uses it. Nothing leaves the phone: the
// client keeps what it was told (its set-up, the events tracked with their properties, the
// identity, the people properties, the opt-in state) so that the app's analytics can be checked.
// It answers a distinct id as the service does: an anonymous one until identify() names the user,
// and a new anonymous one after reset(). Safe from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class AnalyticsClient {
 public:
  // The people property the service reserves for the push service's user id.
  static constexpr const char* pushUserIdPropertyKey = "$push_user_id";

  struct Setup {
    std::string token;
    bool trackAutomaticEvents = false;
    double flushInterval = 0;
    // Two settings of the main instance, applied after each initialisation.
    int64_t maximumQueueSize = 0;
    bool networkActivityIndicator = true;
  };
  struct Event {
    std::string name;
    platform::Dictionary properties;
  };

  static AnalyticsClient& shared();

  // (Re-)initialises the main instance. Tracking is not opted out by a new set-up.
  void initialize(const std::string& token, bool trackAutomaticEvents, double flushInterval);
  void applySettings(int64_t maximumQueueSize, bool networkActivityIndicator);
  // Until the first initialisation there is no instance: tracked events are dropped.
  bool isInitialized() const;
  std::optional<Setup> setup() const;
  int initializeCount() const;

  void track(const std::string& name, const platform::Dictionary& properties);
  void identify(const std::string& distinctId);
  // People properties are merged into those already set.
  void setPeopleProperties(const platform::Dictionary& properties);
  // A new anonymous identity; the people properties kept on the phone are dropped.
  void reset();
  void optInTracking();
  void optOutTracking();
  bool hasOptedOutTracking() const;
  void flush();
  std::string distinctId() const;

  // What was recorded.
  std::vector<Event> events() const;
  platform::Dictionary peopleProperties() const;
  int flushCount() const;

  // Forgets everything (tests).
  void clear();

 private:
  AnalyticsClient();
  std::string newAnonymousId();

  mutable std::mutex mutex_;
  std::optional<Setup> setup_;
  int initializeCount_ = 0;
  std::vector<Event> events_;
  platform::Dictionary people_;
  std::string distinctId_;
  bool optedOut_ = false;
  int flushes_ = 0;
  uint64_t anonymousCount_ = 0;
};

}  // namespace vantaline
