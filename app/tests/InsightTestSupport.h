// A fixture for the insight cards and the insights screen: the launched app's dashboard with a
// user signed in at the web-service stand-in (SignedInDashboardTest), with no insight stored, and
// helpers that store insights locally, give the stand-in's "/insight" document its insights, set
// the watch's distance unit and the profile name, and write pictures to build/app/gallery.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "insights/UserInsight.h"
#include "platform/db/Database.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Snapshot.h"
#include "tests/SignedInDashboardTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {

class InsightAppTest : public SignedInDashboardTest {
 protected:
  static constexpr const char* kUser = "vitals@example.com";

  void SetUp() override {
    SignedInDashboardTest::SetUp();
    clearInsights();
  }

  static void clearInsights() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserInsight"); }));
  }
  // One insight dictionary as the service writes it.
  static platform::Dictionary insight(int64_t type,
                                      const std::string& message,
                                      int64_t createdDate = 1700000000000,
                                      const std::string& messageId = "m") {
    return platform::Dictionary{{"typeCode", platform::Value(type)},
                                {"message", platform::Value(message)},
                                {"title", platform::Value("Title " + std::to_string(type))},
                                {"messageId", platform::Value(messageId)},
                                {"frequency", platform::Value("daily")},
                                {"createdDate", platform::Value(createdDate)}};
  }
  static void storeInsight(const platform::Dictionary& dictionary) {
    ASSERT_TRUE(vantaline::UserInsight::save(dictionary));
  }
  // The stand-in's "/insight" document for the user: unread, with these insights.
  void seedRemote(const std::vector<platform::Dictionary>& insights, bool readStatus = false) {
    platform::Array list;
    for (const auto& entry : insights)
      list.push_back(platform::Value(entry));
    standIn_->setUserDocument(kUser, "/insight",
                              platform::Value(platform::Dictionary{
                                  {"readStatus", platform::Value(readStatus)},
                                  {"createdDate", platform::Value(int64_t{1700000000999})},
                                  {"insights", platform::Value(list)}}));
  }
  static void watchUnit(int64_t unit) {
    vantaline::UserWatchSettings watch;
    watch.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    watch.setDistanceUnit(unit);
    store(watch);
  }
  static void profileName(const std::string& name) {
    auto stored = vantaline::UserProfile::fetch(vantaline::UserProfileManager::currentUserEmail());
    ASSERT_TRUE(stored);
    vantaline::UserProfile profile(stored->detachedCopy());
    profile.setName(name);
    store(profile);
  }
  static std::filesystem::path gallery(const std::string& name) {
    return platform::testing::fixturesFolder().parent_path() / "gallery" / (name + ".png");
  }
};

}  // namespace apptest
