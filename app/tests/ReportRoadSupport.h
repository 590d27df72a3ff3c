// What the report roads share: the app harness, an English phone, the web-service stand-in on
// loopback, the simulated radio and the picture folder; and a user from "US" signed in at the
// stand-in, past the blood-pressure onboarding, with the profile the app keeps for the user.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/AppTestSupport.h"

namespace apptest {

class ReportRoadTest : public ::testing::Test {
 protected:
  // On the phone unless a test names another device profile ("tablet").
  void startRoad(const std::string& deviceProfile = "phone") {
    harness_.emplace(deviceProfile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    pictures_ = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(pictures_);
  }
  // Signed in at the stand-in and stored as the app's user; `cloud` keeps the data in the cloud.
  // The user's country and language are the United States' and English unless named.
  void signInReportUser(const std::string& email,
                        const std::string& password,
                        bool cloud,
                        const std::string& country = "US",
                        const std::string& language = "en-US") {
    signInAtStandIn(*standIn_, email, password);
    markUserSignedIn(email);
    platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(email);
    profile.setCountry(country);
    profile.setLocale(language);
    profile.setCloudOpt(cloud);
    profile.setOptInAnalytics(true);
    profile.setIsSynced(true);
    storeRecord(profile);
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::filesystem::path pictures_;
};

}  // namespace apptest
