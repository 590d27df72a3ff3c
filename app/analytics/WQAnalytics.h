// WQAnalytics: the app's analytics. The product-analytics client here is a recording one: it keeps
// the project token it was started with and the events it was given, and sends nothing.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectedDevice;
class PairDeviceModel;

class WQAnalytics {
 public:
  static WQAnalytics& shared();

  // When the build settings enable the analytics service, starts it with the key of the selected
  // region's analytics section; a region without one signs a signed-in user out
  // (WebService::forceLogoutIfLoggedIn) and starts with the default section's empty key.
  static void configure();

  // An event as the client received it.
  struct TrackedEvent {
    std::string name;
    platform::Dictionary properties;
  };

  // "API_FAILURE" with {"endPoint": endPoint, "errorCode": errorCode}, sent only when a country is
  // known (RegionSettingsManager::currentCountryCode) and the user opted in (OptInTracking).
  static void trackAPIFailure(const std::string& endPoint, const std::string& errorCode);

  // A background event; its properties are the entries of the list's dictionaries.
  static void trackEvent(const std::string& name, const platform::Array& properties = {});
  // A user action on a screen ("screen" joins the properties).
  static void trackAction(const std::string& name,
                          const std::string& screen,
                          const platform::Array& properties = {});
  // [{"DeviceLocalName" (or "NOT_AVAILABLE"), "DeviceIdentifier", "DeviceUserList"}].
  static platform::Array deviceProperties(const ConnectedDevice& device);
  // Empty for no model; else [{"DeviceIdentifier": its identifier, or "NOT_AVAILABLE"}].
  static platform::Array pairDeviceModelProperties(const PairDeviceModel* model);

  // The events handed to the client, oldest first.
  std::vector<TrackedEvent> trackedEvents() const;

  // The key the service was last started with; none before the first start.
  std::optional<std::string> startedKey() const;
  // How many times the service was started.
  int startCount() const;

 private:
  void start(const std::string& key);
  void reset();
  // The guards every event passes: a known country, then the opt-in.
  static bool mayTrack();
  void send(std::string name, platform::Dictionary properties);

  mutable std::mutex mutex_;
  std::optional<std::string> startedKey_;
  int startCount_ = 0;
  std::vector<TrackedEvent> events_;
};

}  // namespace vantaline
