// WQAnalytics: the app's one gateway to the product-analytics client (AnalyticsClient). It starts
// the client with the selected region's analytics key, builds every event's properties in one
// way, and drops every event while no country is known or while the user has not opted in
// (OptInTracking); only the user's answer to the opt-out question itself is sent without the
// opt-in check. It also names screens for screen views (WQAnalyticsScreenNames.cpp) and ties the
// client's identity and people properties to the signed-in user (WQAnalyticsUser.cpp). Nothing is
// stored by the app; every operation runs on the caller's thread. User ids, tokens and e-mail
// addresses are never logged.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectedDevice;
class PairDeviceModel;

// An array of 32-bit integers as a property value: the event carries their decimal texts.
class AnalyticsInt32Array : public platform::Object {
 public:
  explicit AnalyticsInt32Array(std::vector<int32_t> values) : values(std::move(values)) {}
  std::vector<int32_t> values;
};

class WQAnalytics {
 public:
  // What callers pass: one-key dictionaries, in order.
  using PropertyList = std::vector<platform::Dictionary>;

  // The process-wide instance; its first use (after a test reset too) configures the client unless
  // a configure() already has.
  static WQAnalytics& shared();

  // (Re-)initialises the client for the current region: nothing without a country; a region
  // without an analytics section signs a signed-in user out (WebService::forceLogoutIfLoggedIn)
  // and uses the empty key. With the build's analytics switch off, the client runs with an empty
  // token and automatic events off; otherwise with the region's key and automatic events on; a
  // 60-second flush interval either way.
  static void configure();

  // Events. Each is dropped without a country and, but for trackOptOutChoice, unless the user is
  // opted in.
  void trackAction(const std::string& name,
                   const std::string& screen,
                   const PropertyList& properties);
  void trackEvent(const std::string& name, const PropertyList& properties);
  void trackScreen(const std::string& screen);
  void trackUntypedEvent(const std::string& name, const PropertyList& properties);
  // "API_FAILURE" with {"endPoint": endPoint, "errorCode": errorCode}.
  static void trackAPIFailure(const std::string& endPoint, const std::string& errorCode);
  void trackOptOutChoice(bool optOut);
  // The common builder: "Screen Name" when a screen is given, "TransferErrorCode" when a code is
  // given, "eventType", then the caller's entries merged in order (an array of 32-bit integers as
  // decimal texts; an analytics value as it is, replacing what was there; anything else removes
  // the key). No check of its own.
  void track(const std::string& name,
             const std::optional<std::string>& screen,
             std::optional<int64_t> errorCode,
             const std::string& eventType,
             const PropertyList& properties);

  // Property lists of devices.
  static PropertyList deviceProperties(const ConnectedDevice* device);
  static PropertyList deviceModelProperties(const PairDeviceModel* model);
  // An ECG device model: anything with an `identifier` text.
  template <class Model>
  static PropertyList ecgDeviceProperties(const Model* model) {
    if (!model)
      return {};
    return {modelIdentifierProperty(model->identifier)};
  }

  // A telehealth catalogue model (anything with an `identifier` text): "DeviceIdentifier" = the
  // identifier, "NOT_AVAILABLE" when it is empty or there is no model.
  template <class Model>
  static PropertyList teleHealthDeviceProperties(const Model* model) {
    return {modelIdentifierProperty(model ? model->identifier : std::string())};
  }

  // Screen names.
  std::string screenName(const std::string& className, const std::string& previousScreenName) const;
  void trackDashboardScreen(const std::string& key);
  // What a base screen records each time it is about to appear.
  void trackScreenAppearance(const std::string& className,
                             const std::string& previousScreenName,
                             const std::string& checkRepeatedView);

  // The user.
  void updateUserProperties();
  void recordFAQTimeSpent(const std::string& time);
  // The milliseconds spent on the questions page, as decimal text: recordFAQTimeSpent.
  void setFAQTimeSpent(const std::string& time) { recordFAQTimeSpent(time); }
  static std::optional<std::string> resolveUserId();
  static std::string userGroup(const std::string& userId);
  // "A" up to 44, "B" 45 to 54, "C" 55 to 65, "D" from 66.
  static std::string ageGroup(int64_t age);

  // Applies the opt-in state to the clients: with a country known, push delivery off and in-app
  // messages paused exactly when the user is not opted in; the analytics client opted in or out.
  static void applyOptInState();

  // Whether a country is known and the user is opted in.
  static bool isCountryKnown();
  static bool isOptedIn();

  // Written by the telehealth pairing screen on the main thread.
  std::atomic<bool> isSuccessfulTeleHealthPairing{false};
  // The dashboard recorded its blood-pressure screen; a tap on a dashboard tile clears it so the
  // screen is recorded again the next time it shows.
  std::atomic<bool> isBPDashboardScreenTracked{false};

  // An event as the client received it.
  struct TrackedEvent {
    std::string name;
    platform::Dictionary properties;
  };
  // The events handed to the client, oldest first.
  std::vector<TrackedEvent> trackedEvents() const;

  // The key the client was last initialised with; none before the first initialisation.
  std::optional<std::string> startedKey() const;
  // How many times the client was initialised.
  int startCount() const;

 private:
  WQAnalytics() = default;
  static platform::Dictionary modelIdentifierProperty(const std::string& identifier);
};

}  // namespace vantaline
