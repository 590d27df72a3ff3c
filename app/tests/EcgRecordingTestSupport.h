// Shared by the ECG recording tests: the app started as `vantaline` starts it for a signed-in user
// whose ECG settings name a recorder (or who has none), with the web-service stand-in on loopback
// and the virtual clock, and an opener that pushes the recording screen the way the intro screens
// do and notes the menu's calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "data/UserEKGSettings.h"
#include "data/UserProfile.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/recording/EKGBaseKVQEcgMonitorViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/EcgTestSupport.h"

namespace apptest {

using vantaline::EKGBaseKVQEcgMonitorViewController;
using vantaline::EKGRecord;

// Opens the recording screen as the intro screens do: pushed, with itself as the menu's delegate.
class RecordingOpener : public vantaline::BaseViewController,
                        public vantaline::EKGBaseKVQEcgMonitorViewControllerDelegate {
 public:
  std::vector<std::string> heard;
  std::shared_ptr<EKGBaseKVQEcgMonitorViewController> open(
      const std::optional<vantaline::EKGDeviceModel>& model = std::nullopt) {
    auto config = vantaline::EKGConnectivityManager::shared().recordingConfiguration(model);
    auto screen = EKGBaseKVQEcgMonitorViewController::initWithConfig(config);
    if (!screen)
      return nullptr;
    screen->recordingDelegate =
        std::dynamic_pointer_cast<EKGBaseKVQEcgMonitorViewControllerDelegate>(shared_from_this());
    navigationController()->pushViewController(screen, true);
    return screen;
  }
  void ekgSettingsOptionsAction() override { heard.push_back("settings"); }
  void ekgDeviceListAction() override { heard.push_back("devices"); }
  void manageOrientationWithIsOrientationRequired(bool required) override {
    heard.push_back(required ? "orientation required" : "orientation free");
  }
};

class EcgRecordingAppTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "rita.rhythm@example.org";

  // The phone unless the test names another device profile ("tablet").
  std::string deviceProfile = "phone";
  // The main bundle's folder when the test gives one (shippedResourcesWithRegion).
  std::filesystem::path resources;

  void SetUp() override {
    harness_.emplace(deviceProfile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    stopRecorderTone();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    ritmova::KVQManager::sharedInstance().setEcgFilesDirectory(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user in the United States whose ECG settings name the recorder, started as
  // `vantaline` starts.
  void startSignedIn(const std::optional<std::string>& deviceType,
                     int64_t leads = 1,
                     const std::string& country = "US",
                     const std::string& locale = "en-US") {
    if (!resources.empty())
      platform::Bundle::setResourceRoot(resources);
    signInAtStandIn(*standIn_, kEmail, "Sinus#Rhythm-72");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setName("Rita");  // the name sign-up asks for, which the result titles show
    profile.setCountry(country);
    profile.setLocale(locale);
    profile.setIsSynced(true);
    storeRecord(profile);
    if (deviceType) {
      vantaline::UserEKGSettings settings;
      settings.setEmailAddress(kEmail);
      settings.setDeviceType(*deviceType);
      settings.setLeadsConfig(leads);
      settings.set(vantaline::UserEKGSettings::kFilterType, platform::Value(int64_t{2}));
      settings.set(vantaline::UserEKGSettings::kMainsFilter, platform::Value(int64_t{60}));
      storeRecord(settings);
    }
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(platform::files::createDirectories(platform::Sandbox::documents() / "ecgfiles"));
    opener_ = std::make_shared<RecordingOpener>();
    app().show(vantaline::BaseNavigationController::make(opener_));
    app().settle();
  }

  // Runs the clock in small steps until the predicate holds or the seconds have passed.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds && !done(); t += 0.05)
      app().advance(0.05);
    return done();
  }

  static std::vector<EKGRecord> storedRecordings() {
    auto database = platform::db::Database::open();
    if (!database)
      return {};
    return (*database)->objects<EKGRecord>().toVector();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<RecordingOpener> opener_;
};

}  // namespace apptest
