#include "analytics/WQAnalytics.h"

#include "base/AnalyticsEvents.h"

#include <atomic>

#include "analytics/AnalyticsClient.h"
#include "analytics/PushClient.h"
#include "base/BuildSettings.h"
#include "network/WebService.h"
#include "platform/testing/Reset.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace wqanalytics {

std::atomic<bool> created{false};

// The kinds the client takes as property values: texts, numbers, Booleans, dates, the null
// object, and arrays and dictionaries of these.
bool isAnalyticsValue(const platform::Value& value) {
  using Kind = platform::Value::Kind;
  switch (value.kind()) {
    case Kind::Null:
    case Kind::Bool:
    case Kind::Int:
    case Kind::UInt:
    case Kind::Double:
    case Kind::String:
    case Kind::Date:
      return true;
    case Kind::Array:
      for (const auto& element : *value.asArray())
        if (!isAnalyticsValue(element))
          return false;
      return true;
    case Kind::Dictionary:
      for (const auto& [key, element] : *value.asDictionary())
        if (!isAnalyticsValue(element))
          return false;
      return true;
    default:
      return false;
  }
}

void mergeProperties(platform::Dictionary& into, const WQAnalytics::PropertyList& properties) {
  for (const platform::Dictionary& entry : properties) {
    for (const auto& [key, value] : entry) {
      if (auto numbers = value.objectAs<AnalyticsInt32Array>()) {
        platform::Array texts;
        for (int32_t n : numbers->values)
          texts.push_back(platform::Value(std::to_string(n)));
        into.set(key, platform::Value(std::move(texts)));
      } else if (isAnalyticsValue(value)) {
        into.set(key, value);
      } else {
        into.erase(key);
      }
    }
  }
}

}  // namespace wqanalytics

WQAnalytics& WQAnalytics::shared() {
  static WQAnalytics* instance = [] {
    auto* made = new WQAnalytics();
    platform::testing::registerReset("vantaline.WQAnalytics", [made] {
      made->isSuccessfulTeleHealthPairing = false;
      made->isBPDashboardScreenTracked = false;
      wqanalytics::created = false;
    });
    return made;
  }();
  if (!wqanalytics::created.exchange(true) && !AnalyticsClient::shared().isInitialized())
    configure();
  return *instance;
}

bool WQAnalytics::isCountryKnown() {
  return RegionSettingsManager::shared().currentCountryCode().has_value();
}

bool WQAnalytics::isOptedIn() {
  auto tracking = FeatureManager::shared().feature<OptInTracking>();
  return tracking && tracking->isEnabled();
}

void WQAnalytics::applyOptInState() {
  const bool optedIn = isOptedIn();
  if (isCountryKnown()) {
    PushClient::shared().disablePush(!optedIn);
    PushClient::shared().pauseInAppMessages(!optedIn);
  }
  if (optedIn)
    AnalyticsClient::shared().optInTracking();
  else
    AnalyticsClient::shared().optOutTracking();
}

void WQAnalytics::configure() {
  if (!isCountryKnown())
    return;
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  std::string key;
  if (settings && settings->analyticsConfiguration) {
    key = settings->analyticsConfiguration->key;
  } else {
    WebService::forceLogoutIfLoggedIn();
    key = RegionAnalyticsConfiguration::defaultConfiguration().key;
  }
  AnalyticsClient& client = AnalyticsClient::shared();
  if (BuildSettings::isAnalyticsEnabled())
    client.initialize(key, true, 60);
  else
    client.initialize("", false, 60);
  client.applySettings(1000, false);
}

void WQAnalytics::track(const std::string& name,
                        const std::optional<std::string>& screen,
                        std::optional<int64_t> errorCode,
                        const std::string& eventType,
                        const PropertyList& properties) {
  platform::Dictionary set;
  if (screen)
    set.set("Screen Name", platform::Value(*screen));
  if (errorCode)
    set.set("TransferErrorCode", platform::Value(*errorCode));
  set.set("eventType", platform::Value(eventType));
  wqanalytics::mergeProperties(set, properties);
  AnalyticsClient::shared().track(name, set);
}

void WQAnalytics::trackAction(const std::string& name,
                              const std::string& screen,
                              const PropertyList& properties) {
  if (!isCountryKnown() || !isOptedIn())
    return;
  track(name, screen, std::nullopt, "user", properties);
}

void WQAnalytics::trackEvent(const std::string& name, const PropertyList& properties) {
  if (!isCountryKnown() || !isOptedIn())
    return;
  track(name, std::nullopt, std::nullopt, "async", properties);
}

void WQAnalytics::trackScreen(const std::string& screen) {
  if (!isCountryKnown() || !isOptedIn())
    return;
  AnalyticsClient::shared().track(
      screen, platform::Dictionary{{"eventType", platform::Value("navigation")}});
}

void WQAnalytics::trackUntypedEvent(const std::string& name, const PropertyList& properties) {
  if (!isCountryKnown() || !isOptedIn())
    return;
  platform::Dictionary set;
  wqanalytics::mergeProperties(set, properties);
  AnalyticsClient::shared().track(name, set);
}

void WQAnalytics::trackAPIFailure(const std::string& endPoint, const std::string& errorCode) {
  if (!isCountryKnown() || !isOptedIn())
    return;
  shared();
  AnalyticsClient::shared().track("API_FAILURE",
                                  platform::Dictionary{{"endPoint", platform::Value(endPoint)},
                                                       {"errorCode", platform::Value(errorCode)}});
}

void WQAnalytics::trackOptOutChoice(bool optOut) {
  if (!isCountryKnown())
    return;
  track(optOut ? "USER_SELECT_OPT_OUT_ANALYTICS_YES_ACTION"
               : "USER_SELECT_OPT_OUT_ANALYTICS_NO_ACTION",
        std::string("PROFILE_ACCOUNT_SETTINGS"), std::nullopt, "user", {});
}

platform::Dictionary WQAnalytics::modelIdentifierProperty(const std::string& identifier) {
  return platform::Dictionary{
      {"DeviceIdentifier", platform::Value(identifier.empty() ? "NOT_AVAILABLE" : identifier)}};
}

std::optional<std::string> WQAnalytics::startedKey() const {
  auto setup = AnalyticsClient::shared().setup();
  if (!setup)
    return std::nullopt;
  return setup->token;
}

std::vector<WQAnalytics::TrackedEvent> WQAnalytics::trackedEvents() const {
  std::vector<TrackedEvent> events;
  for (AnalyticsClient::Event& event : AnalyticsClient::shared().events())
    events.push_back(TrackedEvent{std::move(event.name), std::move(event.properties)});
  return events;
}

int WQAnalytics::startCount() const {
  return AnalyticsClient::shared().initializeCount();
}

// The lower layers' events are counted here.
const bool analyticsEventsInstalled = [] {
  auto& events = analyticsEvents();
  events.action = [](const std::string& action, const std::string& screen) {
    WQAnalytics::shared().trackAction(action, screen, {});
  };
  events.screen = [](const std::string& screen) { WQAnalytics::shared().trackScreen(screen); };
  events.apiFailure = [](const std::string& endpoint, const std::string& code) {
    WQAnalytics::trackAPIFailure(endpoint, code);
  };
  events.regionSettled = [] { WQAnalytics::configure(); };
  return true;
}();

}  // namespace vantaline
