// A fixture for the data layer's tests: a fresh sandbox, the virtual clock, and helpers that sign
// a user in the way the sign-in screens leave the phone (the marker file and the keychain items).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/Authentication.h"
#include "data/DataManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/keychain/Keychain.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"

namespace apptest {

namespace fs = std::filesystem;

// A token whose claims are the given JSON object text; the signature is not checked.
inline std::string identityToken(const std::string& claimsJson) {
  return platform::Base64::encodeURL(std::string(R"({"alg":"RS256","typ":"JWT"})")) + "." +
         platform::Base64::encodeURL(claimsJson) + ".c2lnbmF0dXJl";
}

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("appdata-test");
    platform::Sandbox::setRoot(root_);
    platform::testing::resetAll();
    clock_.emplace();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    clock_.reset();
    platform::testing::resetAll();
    fs::remove_all(root_);
  }

  // Installs the app's services with the fakes of overrides_ in place of the app's own.
  void installServices() { vantaline::installServices(overrides_); }

  static vantaline::DataManager& manager() { return vantaline::DataManager::shared(); }
  static fs::path folder() { return vantaline::DataManager::databaseFolder(); }
  static fs::path defaultFile() { return folder() / "signed-out.db"; }
  static fs::path userFile(const std::string& id) { return folder() / (id + ".db"); }

  static void markSignedIn() {
    ASSERT_TRUE(
        platform::files::writeTextAtomically(platform::Sandbox::documents() / "userLoggedIn", ""));
  }
  // A cloud user as sign-in leaves him: the marker file and the identity token.
  static void signInCloud(const std::string& username, const std::string& clientId) {
    ASSERT_TRUE(platform::Keychain::setString(
        identityToken(R"({"username":")" + username + R"(","client_id":")" + clientId + R"("})"),
        vantaline::Authentication::keychainService(), "idToken"));
    markSignedIn();
  }

  // Opens as the splash screen does and runs the main queue until the completion came; returns
  // its answers (normally exactly one).
  std::vector<bool> openAndWait() {
    std::vector<bool> answers;
    manager().openDatabase(false, [&](bool userFile) { answers.push_back(userFile); });
    platform::RunLoop::main().runUntilIdle();
    return answers;
  }

  static std::shared_ptr<platform::db::Database> openDefault() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database.has_value()) << (database ? "" : database.error().description());
    return database ? *database : nullptr;
  }

  // Leaves the default database a file written under one key (holding what `fill` adds) while
  // another key is in force, as after a wrong key: every open of it fails. The app's services are
  // installed again over it.
  void useDatabaseOfAnotherKey(const std::function<void(platform::db::Database&)>& fill = {}) {
    platform::db::Configuration configuration;
    configuration.fileURL = root_ / "keyed.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
    {
      platform::db::Configuration::setDefaultConfiguration(configuration);
      auto keyed = openDefault();
      ASSERT_TRUE(keyed);
      if (fill)
        fill(*keyed);
    }
    platform::testing::resetAll();
    configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
    platform::db::Configuration::setDefaultConfiguration(configuration);
    installServices();
    ASSERT_FALSE(platform::db::Database::open());
  }

  // Names in the database folder that begin with `prefix`.
  static std::vector<std::string> filesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    auto names = platform::files::list(folder());
    if (names)
      for (const auto& name : *names)
        if (name.rfind(prefix, 0) == 0)
          out.push_back(name);
    return out;
  }

  vantaline::ServiceOverrides overrides_;
  fs::path root_;
  std::optional<platform::testing::VirtualClockScope> clock_;
};

}  // namespace apptest
