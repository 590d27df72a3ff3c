// A fixture for the region, language and feature tests: a fresh sandbox, the virtual clock at
// 1,700,000,000 s, a resource folder of the test's own (written by the test) as the main bundle,
// an English phone, a database for the user's profile, and helpers that sign a user in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/UserProfile.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "shell/AppRecords.h"
#include "tests/AppTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {

class RegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("region-test");
    platform::Sandbox::setRoot(root_ / "sandbox");
    platform::testing::resetAll();
    clock_.emplace();
    resources_ = root_ / "resources";
    ASSERT_TRUE(platform::files::createDirectories(resources_));
    platform::Bundle::setResourceRoot(resources_);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    useProfileDatabase("profiles");
    forceLogouts_ = 0;
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        "forceLogoutUser", [this](const platform::Notification&) { ++forceLogouts_; });
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::NotificationCenter::defaultCenter().removeObserver(observer_);
    clock_.reset();
    platform::testing::resetAll();
    std::filesystem::remove_all(root_);
  }

  // The default database the profile is read from: a file of this test's folder.
  void useProfileDatabase(const std::string& name) {
    platform::db::Configuration configuration;
    configuration.fileURL = root_ / (name + ".db");
    configuration.schemaVersion = 1;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
  }
  void write(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(platform::files::writeTextAtomically(resources_ / relative, text));
  }
  // A localisation folder with its default string table.
  void writeStrings(const std::string& language, const std::string& json) {
    write(language + ".lproj/Localizable.json", json);
  }
  // One entry of the country file.
  static std::string country(const std::string& code,
                             const std::string& region,
                             bool fullOffline = false,
                             const std::string& states = "[]",
                             const std::string& name = "",
                             bool enabled = true) {
    return R"({"RegionName": "R", "RegionCode": ")" + region + R"(", "CountryName": ")" +
           (name.empty() ? "country_name_" + code : name) + R"(", "CountryCode": ")" + code +
           R"(", "Enabled": )" + (enabled ? "true" : "false") + R"(, "FullOffline": )" +
           (fullOffline ? "true" : "false") + R"(, "States": )" + states + "}";
  }
  void writeCountries(const std::vector<std::string>& entries) {
    std::string json = "[";
    for (size_t i = 0; i < entries.size(); ++i)
      json += (i ? ", " : "") + entries[i];
    write("Country.json", json + "]");
  }

  // Signs a user in as the sign-in screens leave the phone: the marker file, the encoded e-mail
  // address and a stored profile.
  static void signIn(const std::string& email,
                     const std::optional<std::string>& country,
                     const std::string& locale = "",
                     const std::string& appVersion = "") {
    ASSERT_TRUE(
        platform::files::writeTextAtomically(platform::Sandbox::documents() / "userLoggedIn", ""));
    vantaline::UserProfileManager::setCurrentUserEmail(email);
    std::string key = email;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    vantaline::UserProfile profile;
    profile.setEmailAddress(key);
    profile.setCountry(country);
    profile.setLocale(locale);
    profile.setAppVersion(appVersion);
    store(profile);
  }
  static void store(vantaline::UserProfile& profile) { storeRecord(profile); }

  // The "forceLogoutUser" posts delivered so far (they arrive on the main queue).
  int forceLogouts() {
    platform::RunLoop::main().runUntilIdle();
    return forceLogouts_;
  }

  std::filesystem::path root_;
  std::filesystem::path resources_;
  std::optional<platform::testing::VirtualClockScope> clock_;
  platform::NotificationCenter::Token observer_;
  int forceLogouts_ = 0;
};

}  // namespace apptest
