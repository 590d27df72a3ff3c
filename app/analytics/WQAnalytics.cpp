#include "analytics/WQAnalytics.h"

#include "analytics/OptInTracking.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "network/WebService.h"
#include "platform/testing/Reset.h"
#include "region/BuildSettings.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

WQAnalytics& WQAnalytics::shared() {
  static WQAnalytics* instance = [] {
    auto* made = new WQAnalytics();
    platform::testing::registerReset("vantaline.WQAnalytics", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void WQAnalytics::configure() {
  if (!BuildSettings::isAnalyticsEnabled())
    return;
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->analyticsConfiguration) {
    shared().start(settings->analyticsConfiguration->key);
    return;
  }
  WebService::forceLogoutIfLoggedIn();
  shared().start(RegionAnalyticsConfiguration::defaultConfiguration().key);
}

std::optional<std::string> WQAnalytics::startedKey() const {
  std::lock_guard lock(mutex_);
  return startedKey_;
}

int WQAnalytics::startCount() const {
  std::lock_guard lock(mutex_);
  return startCount_;
}

void WQAnalytics::start(const std::string& key) {
  std::lock_guard lock(mutex_);
  startedKey_ = key;
  ++startCount_;
}

void WQAnalytics::reset() {
  std::lock_guard lock(mutex_);
  startedKey_.reset();
  startCount_ = 0;
  events_.clear();
}

bool WQAnalytics::mayTrack() {
  if (!RegionSettingsManager::shared().currentCountryCode())
    return false;
  auto optIn = FeatureManager::shared().feature<OptInTracking>();
  return optIn && optIn->isEnabled();
}

void WQAnalytics::send(std::string name, platform::Dictionary properties) {
  std::lock_guard lock(mutex_);
  events_.push_back(TrackedEvent{std::move(name), std::move(properties)});
}

void WQAnalytics::trackAPIFailure(const std::string& endPoint, const std::string& errorCode) {
  if (!mayTrack())
    return;
  shared().send("API_FAILURE",
                platform::Dictionary{{"endPoint", endPoint}, {"errorCode", errorCode}});
}

void WQAnalytics::trackEvent(const std::string& name, const platform::Array& properties) {
  if (!mayTrack())
    return;
  platform::Dictionary merged;
  for (const auto& entry : properties)
    if (const platform::Dictionary* dictionary = entry.asDictionary())
      for (const auto& [key, value] : *dictionary)
        merged.set(key, value);
  shared().send(name, std::move(merged));
}

void WQAnalytics::trackAction(const std::string& name,
                              const std::string& screen,
                              const platform::Array& properties) {
  platform::Array withScreen = properties;
  withScreen.push_back(platform::Value(platform::Dictionary{{"screen", screen}}));
  trackEvent(name, withScreen);
}

platform::Array WQAnalytics::deviceProperties(const ConnectedDevice& device) {
  const std::string localName = device.deviceLocalName();
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(localName);
  platform::Array users;
  for (int64_t user : device.userNumbers())
    users.push_back(platform::Value(user));
  platform::Dictionary properties;
  properties.set("DeviceLocalName", localName.empty() ? "NOT_AVAILABLE" : localName);
  properties.set("DeviceIdentifier",
                 model && !model->identifier.empty() ? model->identifier : "NOT_AVAILABLE");
  properties.set("DeviceUserList", platform::Value(std::move(users)));
  return platform::Array{platform::Value(std::move(properties))};
}

platform::Array WQAnalytics::pairDeviceModelProperties(const PairDeviceModel* model) {
  if (!model)
    return {};
  return platform::Array{platform::Value(platform::Dictionary{
      {"DeviceIdentifier", model->identifier.empty() ? "NOT_AVAILABLE" : model->identifier}})};
}

std::vector<WQAnalytics::TrackedEvent> WQAnalytics::trackedEvents() const {
  std::lock_guard lock(mutex_);
  return events_;
}

}  // namespace vantaline
