// A fixture for the analytics and notification tests: the app harness (virtual clock, fresh
// sandbox, key window), the shipped resources, an English phone, the app's default database file
// (a signed-in user here has no database key of its own), and helpers that choose a country, sign a
// user in with an identity token and opt the user in to analytics.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "tests/AppTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {

class AnalyticsAppTest : public ::testing::Test {
 protected:
  // The phone unless the test names another device profile ("tablet").
  std::string deviceProfile = "phone";
  void SetUp() override {
    harness_.emplace(deviceProfile);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    // The app's default file, as the notification routes open it on their own.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    harness_.reset();
    platform::testing::resetAll();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  static void selectCountry(const std::string& code) {
    vantaline::RegionSettingsManager::shared().saveCountrySelection(code);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(code);
  }
  // An identity token whose "username" claim is `username` (no signature check is made); its
  // "client_id" gives the user a database file of its own.
  static std::string identityToken(const std::string& username) {
    return platform::Base64::encodeURL(std::string(R"({"alg":"none"})")) + "." +
           platform::Base64::encodeURL("{\"username\":\"" + username +
                                       "\",\"client_id\":\"test-client\"}") +
           ".c2ln";
  }
  // Signs a user in: the marker file, the e-mail address, the identity token and a profile (from
  // "US", in "en-US", changed by `tweak` before it is stored).
  static void signIn(const std::string& email,
                     const std::string& username = "0a1b-2c3d-4e5f",
                     const std::function<void(vantaline::UserProfile&)>& tweak = nullptr) {
    EXPECT_TRUE(
        platform::files::writeTextAtomically(platform::Sandbox::documents() / "userLoggedIn", ""));
    platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
    vantaline::UserProfileManager::setCurrentUserEmail(email);
    EXPECT_TRUE(platform::Keychain::setString(
        identityToken(username), vantaline::Authentication::keychainService(), "idToken"));
    std::string key = email;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    vantaline::UserProfile profile;
    profile.setEmailAddress(key);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    if (tweak)
      tweak(profile);
    store(profile);
  }
  template <class Record>
  static void store(Record& record) {
    storeRecord(record);
  }
  static vantaline::OptInTracking& tracking() {
    auto registered = std::dynamic_pointer_cast<vantaline::OptInTracking>(
        vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
    if (!registered)
      throw std::logic_error("OptInTracking is not registered");
    return *registered;
  }
  // A signed-in user who agreed to analytics in the profile.
  static void optIn() {
    tracking().isUserLogin = true;
    tracking().optInAnalyticsFromFromProfile = true;
  }
  static std::vector<vantaline::AnalyticsClient::Event> events() {
    return vantaline::AnalyticsClient::shared().events();
  }
  static std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (const auto& event : events())
      names.push_back(event.name);
    return names;
  }

  std::optional<platform::ui::AppHarness> harness_;
};

}  // namespace apptest
