// A fixture for the web client's tests: the region fixture (sandbox, virtual clock, the test's
// own resources) with a web-service stand-in on loopback that the run-time base address points
// at, a region ("US", region "NA") whose maintenance address is the stand-in's, a network that
// is reachable, analytics that may send (a country and an opted-in user), every log line kept,
// and a request family of the tests' own (TestRequestType).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "base/Authentication.h"
#include "logging/CrashReporter.h"
#include "network/RequestTypeProtocol.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/CloudDataManager.h"
#include "tests/AppTestSupport.h"
#include "tests/RegionTestSupport.h"

namespace apptest {

// The tests' request family: every part given by the test.
class TestRequestType : public vantaline::RequestTypeProtocol {
 public:
  TestRequestType(vantaline::HTTPMethod method,
                  std::string path,
                  std::optional<platform::Dictionary> parameters = std::nullopt,
                  bool requiresToken = true)
      : testMethod(method),
        testPath(std::move(path)),
        testParameters(std::move(parameters)),
        testRequiresToken(requiresToken) {}

  std::unique_ptr<vantaline::RequestDataProviderProtocol> dataProvider() const override;

  vantaline::HTTPMethod testMethod;
  std::string testPath;
  std::optional<platform::Dictionary> testParameters;
  bool testRequiresToken;
};

class TestRequestDataProvider : public vantaline::RequestDataProviderProtocol {
 public:
  static const TestRequestType& of(const vantaline::RequestTypeProtocol& request) {
    return vantaline::requestOfFamily<TestRequestType>(request, "TestRequestType");
  }
  bool requiresAccessToken(const vantaline::RequestTypeProtocol& r) const override {
    return of(r).testRequiresToken;
  }
  vantaline::HTTPMethod method(const vantaline::RequestTypeProtocol& r) const override {
    return of(r).testMethod;
  }
  std::string path(const vantaline::RequestTypeProtocol& r) const override {
    return of(r).testPath;
  }
  std::optional<platform::Dictionary> parameters(
      const vantaline::RequestTypeProtocol& r) const override {
    return of(r).testParameters;
  }
};

inline std::unique_ptr<vantaline::RequestDataProviderProtocol> TestRequestType::dataProvider()
    const {
  return std::make_unique<TestRequestDataProvider>();
}

inline std::shared_ptr<const TestRequestType> getRequest(
    std::string path,
    std::optional<platform::Dictionary> parameters = std::nullopt) {
  return std::make_shared<TestRequestType>(vantaline::HTTPMethod::get, std::move(path),
                                           std::move(parameters));
}
inline std::shared_ptr<const TestRequestType> postRequest(
    std::string path,
    std::optional<platform::Dictionary> parameters = std::nullopt,
    bool requiresToken = true) {
  return std::make_shared<TestRequestType>(vantaline::HTTPMethod::post, std::move(path),
                                           std::move(parameters), requiresToken);
}

// What a caller received.
struct ReceivedAnswer {
  int calls = 0;
  std::optional<platform::Dictionary> response;
  std::optional<platform::MonotonicTime> at;
  bool onMain = false;
};

class WebServiceTest : public RegionTest {
 protected:
  static constexpr const char* kEmail = "pat.jones@example.org";
  static constexpr const char* kPassword = "Secret#Pass-42";

  void SetUp() override {
    RegionTest::SetUp();
    standIn_ = startStandIn();
    writeCountries({country("US", "NA")});
    writeRegion(standIn_->maintenanceURL());
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    setOptedIn(true);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    standIn_.reset();
    platform::Log::removeSink(log_);
    setOptedIn(false);
    RegionTest::TearDown();
  }

  sim::WebServiceStandIn& standIn() { return *standIn_; }
  platform::VirtualClock& vclock() { return clock_->clock(); }

  // The region default file of "US": the maintenance address (none when empty) and an analytics
  // section, as every shipped region has (without one the analytics' set-up signs the user out).
  void writeRegion(const std::string& maintenanceURL) {
    std::string support = maintenanceURL.empty()
                              ? std::string("{}")
                              : R"({"APP_MAINTENANCE_URL": {"PROD": ")" + maintenanceURL + R"("}})";
    write("NADefaultConfiguration.json",
          R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": "https://api.unused.example"}},
              "ANALYTICS_CONFIGURATION": {"IOS": {"PROD": {"KEY": "analytics-key"}}},
              "APP_SUPPORT_CONFIGURATION": )" +
              support + "}");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }

  static void setOptedIn(bool optedIn) {
    auto feature = std::dynamic_pointer_cast<vantaline::OptInTracking>(
        vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
    feature->isUserLogin = optedIn;
    feature->optInAnalyticsFromFromProfile = optedIn;
  }

  // A signed-in user as the sign-in leaves the phone: the stand-in's tokens stored, the marker
  // file, the "isUserLoggedIn" default and the profile.
  sim::WebServiceStandIn::Tokens signInWithTokens() {
    auto tokens = signInAtStandIn(standIn(), kEmail, kPassword);
    signIn(kEmail, std::string("US"));
    platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
    return tokens;
  }

  // Sends through the family dispatch on a fresh WebService; the answer is recorded.
  std::shared_ptr<ReceivedAnswer> send(std::shared_ptr<const vantaline::RequestTypeProtocol> r) {
    auto received = std::make_shared<ReceivedAnswer>();
    vantaline::CloudDataManager::performRequest(vantaline::WebService::create(), std::move(r),
                                                [received](const platform::Dictionary& response) {
                                                  ++received->calls;
                                                  received->response = response;
                                                  received->at = platform::Clock::monotonicNow();
                                                  received->onMain =
                                                      platform::DispatchQueue::main()->isCurrent();
                                                });
    return received;
  }
  // Drives the clock until the answer came (at most `limit` virtual seconds).
  platform::Dictionary await(const std::shared_ptr<ReceivedAnswer>& received,
                             double limit = 120.0) {
    EXPECT_TRUE(vclock().runUntil([&] { return received->calls > 0; }, limit));
    return received->response.value_or(platform::Dictionary{{"no", "answer"}});
  }
  platform::Dictionary sendAndAwait(std::shared_ptr<const vantaline::RequestTypeProtocol> r) {
    auto received = send(std::move(r));
    auto response = await(received);
    EXPECT_EQ(received->calls, 1);
    EXPECT_TRUE(received->onMain);
    return response;
  }

  static std::vector<vantaline::WQAnalytics::TrackedEvent> events() {
    return vantaline::WQAnalytics::shared().trackedEvents();
  }
  // The "API_FAILURE" events as "endPoint errorCode".
  static std::vector<std::string> apiFailures() {
    std::vector<std::string> found;
    for (const auto& event : events())
      if (event.name == "API_FAILURE")
        found.push_back(event.properties["endPoint"].stringValue() + " " +
                        event.properties["errorCode"].stringValue());
    return found;
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
};

}  // namespace apptest
