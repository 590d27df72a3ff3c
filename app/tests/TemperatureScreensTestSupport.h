// Helpers of the temperature screen tests: the app started as `vantaline` starts it, with a user
// signed in at the web-service stand-in (an English phone in "US", opted in to analytics), a
// reading stored at a Tokyo wall time, a sound thermometer held to the simulated microphone, and
// the gallery folder of the pictures the tests draw.
#pragma once

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/audio/AudioSource.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/MessagePresenter.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/audio/SonicThermometerTransmitter.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"

namespace apptest::temperature {

constexpr int kTokyo = 32400;

// A reading at a Tokyo wall time.
inline vantaline::Temperature reading(int year,
                                      int month,
                                      int day,
                                      int hour,
                                      int minute,
                                      double celsius) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000;
  vantaline::Temperature r;
  r.setStartDate(wall - kTokyo * 1000LL);
  r.setTimeZone(std::to_string(kTokyo));
  r.setMeasurementLocalDate(wall);
  r.setTemperatureInCelsius(celsius);
  r.setTemperature(celsius);
  r.setLevelKey(-1);
  return r;
}

// The thermometer held to the microphone, well above the room's noise.
class HeldThermometer : public platform::audio::AudioSource {
 public:
  HeldThermometer() : transmitter_(settings()) {}
  void send(const sim::SonicThermometerFrame& frame) {
    std::lock_guard guard(mutex_);
    transmitter_.sendBurst(frame);
  }
  void read(float* out, size_t frames) override {
    std::lock_guard guard(mutex_);
    auto block = transmitter_.nextBlock(frames);
    std::copy(block.begin(), block.end(), out);
  }

 private:
  static sim::SonicThermometerTransmitter::Settings settings() {
    sim::SonicThermometerTransmitter::Settings s;
    s.noiseRms = sim::SonicThermometerTransmitter::noiseRmsForSnr(s.amplitude, 20);
    s.noiseSeed = 52;
    return s;
  }
  std::mutex mutex_;
  sim::SonicThermometerTransmitter transmitter_;
};

inline std::filesystem::path gallery(const std::string& name) {
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  return folder / ("Temperature-" + name + ".png");
}

// The started app with a user signed in at the stand-in; the phone is in Tokyo. With `arabic`
// set before the start, the phone speaks Arabic and the user lives in Germany, where the app
// offers Arabic: every screen reads from the right.
class TemperatureAppTest : public AnalyticsAppTest {
 protected:
  static constexpr const char* kEmail = "thermo@example.com";
  bool arabic = false;
  std::string country() const { return arabic ? "DE" : "US"; }
  std::string locale() const { return arabic ? "ar" : "en-US"; }
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    if (arabic)
      platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    standIn_ = startStandIn();
    selectCountry(country());
    signInAtStandIn(*standIn_, kEmail, "Therm#Pass-11");
    signIn(kEmail, "0a1b-2c3d-4e5f", [this](vantaline::UserProfile& profile) {
      profile.setCountry(country());
      profile.setLocale(locale());
    });
    optIn();
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    if (arabic) {
      // The app's language as the user picks it in the account settings.
      vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
      vantaline::RegionSettingsManager::applyLayoutDirection();
    }
    optIn();
    setCloudUser(true);
  }
  // The user keeps data in the cloud (or not), as the CloudUser feature answers.
  static void setCloudUser(bool cloud) {
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::TimeZone::setDefault(std::nullopt);
    platform::Bundle::setResourceRoot({});
    AnalyticsAppTest::TearDown();
    standIn_.reset();
  }
  // The region (US) with the sound thermometer among its supported devices, and the device
  // catalogue read again: no shipped region offers it yet.
  void offerThermometer() {
    auto folder = shippedResourcesWithRegion("thermometer-resources", [](platform::Dictionary& c) {
      platform::Dictionary devices = *c.get("DEVICES_CONFIGURATION").asDictionary();
      platform::Array supported = *devices.get("SUPPORTED_DEVICES").asArray();
      supported.push_back(
          platform::Value(platform::Array{platform::Value("19"), platform::Value("0")}));
      devices.set("SUPPORTED_DEVICES", supported);
      c.set("DEVICES_CONFIGURATION", devices);
    });
    platform::Bundle::setResourceRoot(folder);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
    selectCountry("US");
    auto& registry = vantaline::ConnectedDeviceManager::shared();
    registry.setDeviceConfigList(registry.loadDeviceConfigList());
  }
  // The signed-in user's profile in the open database with the display unit (0 °C, 1 °F).
  void storeProfile(int64_t temperatureUnit) const {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country());
    profile.setLocale(locale());
    profile.setTemperatureUnit(temperatureUnit);
    store(profile);
  }
  // Journal lines "METHOD path".
  std::vector<std::string> requested() const {
    std::vector<std::string> sent;
    for (const auto& entry : standIn_->journal())
      sent.push_back(entry.method + " " + entry.path);
    return sent;
  }
  bool requestedPath(const std::string& line) const {
    const auto sent = requested();
    return std::find(sent.begin(), sent.end(), line) != sent.end();
  }
  std::vector<std::string> actionNames() const {
    std::vector<std::string> names;
    for (const auto& event : events())
      names.push_back(event.name);
    return names;
  }
  static std::vector<vantaline::Temperature> stored() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    return database
               ? (*database)->objects<vantaline::Temperature>().sorted("startDate", true).toVector()
               : std::vector<vantaline::Temperature>();
  }
  int posts(const std::string& name) {
    const auto names = app().notificationsPosted();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

}  // namespace apptest::temperature
