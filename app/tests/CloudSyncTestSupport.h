// The fixture of the cloud synchronisation tests: the web client's fixture (stand-in on loopback,
// virtual clock) with a signed-in cloud user whose readings live in the test's database, helpers
// that store blood-pressure readings and run an operation until its completion came, and a check
// at the end that no token, password or e-mail address reached a log line, a breadcrumb, an
// analytics event or a file of the test's folder in the clear (the database aside: the app
// encrypts it, the test opens it without a key).
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>

#include "data/Weight.h"
#include "platform/db/Database.h"
#include "platform/foundation/Json.h"
#include "platform/keychain/Keychain.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "sync/VitalDataManager.h"
#include "tests/WebServiceTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace apptest {

// What a completion received, from whichever thread it ran on.
struct Completions {
  std::mutex mutex;
  std::vector<platform::Dictionary> answers;
  vantaline::ResponseCompletion completion() {
    return [this](const platform::Dictionary& answer) {
      std::lock_guard lock(mutex);
      answers.push_back(answer);
    };
  }
  size_t count() {
    std::lock_guard lock(mutex);
    return answers.size();
  }
  platform::Dictionary last() {
    std::lock_guard lock(mutex);
    return answers.empty() ? platform::Dictionary{{"no", "answer"}} : answers.back();
  }
};

// The user keeps data in the cloud (or not), as the CloudUser feature answers.
inline void setCloudUserFeature(bool cloud) {
  auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(feature);
  feature->isRegionCloudCapable = cloud;
  feature->cloudUserFromProfile = cloud;
}

class CloudSyncTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    tokens_ = signInWithTokens();
    setCloudUser(true);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database.has_value());
    database_ = *database;
  }
  void TearDown() override {
    vclock().runFor(1.0);
    checkNoSecretLeft();
    database_.reset();
    WebServiceTest::TearDown();
  }

  static void setCloudUser(bool cloud) { setCloudUserFeature(cloud); }

  // A reading taken `index` minutes after 2023-11-12 14:40 UTC, in Tokyo, changed now.
  static int64_t readingStart(int index) { return 1699800000000 + int64_t{index} * 60000; }
  void storeReadings(int count, int64_t systolic = 120) {
    ASSERT_TRUE(database_->write([&] {
      for (int i = 0; i < count; ++i) {
        vantaline::BloodPressure r;
        r.setStartDate(readingStart(i));
        r.setTimeZone("32400");
        r.updateMeasurementLocalDate();
        r.setSystolic(systolic);
        r.setDiastolic(80);
        r.setPulse(60);
        r.setUpdatedTimestamp(platform::Clock::now().timeIntervalSince1970 * 1000);
        database_->add(r, platform::db::UpdatePolicy::all);
      }
    }));
  }
  std::optional<vantaline::BloodPressure> storedReading(int64_t start) {
    database_->refresh();
    return database_->object<vantaline::BloodPressure>(platform::Value(start));
  }
  static size_t pendingReadings() {
    return vantaline::VitalDataManager::shared()
        .pendingRecords(vantaline::VitalDataCategory::bloodPressure, false, false, -1)
        .size();
  }

  // Runs the clock until the completions hold `count` answers (five virtual minutes at most).
  bool runUntilAnswered(Completions& completions, size_t count = 1) {
    return vclock().runUntil([&] { return completions.count() >= count; }, 300.0);
  }
  // Runs the clock until `count` requests are held at the stand-in.
  bool runUntilHeld(size_t count = 1) {
    return vclock().runUntil([&] { return standIn().heldCount() >= count; }, 60.0);
  }

  std::vector<platform::Array> sentBatches(const std::string& path) const {
    std::vector<platform::Array> batches;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method != "POST" || entry.path != path)
        continue;
      auto body = platform::Json::parse(entry.body);
      batches.push_back(body && (*body)["measurements"].isArray()
                            ? *(*body)["measurements"].asArray()
                            : platform::Array());
    }
    return batches;
  }
  std::vector<std::string> requests() const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      found.push_back(entry.method + " " + entry.path + " " + std::to_string(entry.status));
    return found;
  }

  void checkNoSecretLeft() {
    std::vector<std::string> secrets{kPassword, kEmail, tokens_.accessToken, tokens_.refreshToken,
                                     tokens_.idToken};
    if (auto stored =
            platform::Keychain::string(vantaline::Authentication::keychainService(), "accessToken"))
      secrets.push_back(*stored);
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      // The test's database is opened without the key the app gives it; it holds the profile.
      if (entry.is_regular_file() &&
          entry.path().filename().string().find(".db") == std::string::npos) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.emplace_back(entry.path().filename().string(), text.str());
      }
    for (const auto& secret : secrets) {
      if (secret.empty())
        continue;
      EXPECT_FALSE(log_->contains(secret)) << "a log line carries a secret";
      for (const auto& crumb : vantaline::CrashReporter::shared().breadcrumbs())
        EXPECT_EQ(crumb.find(secret), std::string::npos) << "a breadcrumb carries a secret";
      for (const auto& event : events())
        EXPECT_EQ(platform::Value(event.properties).description().find(secret), std::string::npos)
            << "an analytics event carries a secret";
      for (const auto& [name, text] : files)
        EXPECT_EQ(text.find(secret), std::string::npos) << name << " carries a secret in the clear";
    }
  }

  sim::WebServiceStandIn::Tokens tokens_;
  std::shared_ptr<platform::db::Database> database_;
};

}  // namespace apptest
