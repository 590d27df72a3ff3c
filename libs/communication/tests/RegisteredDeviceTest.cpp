#include <gtest/gtest.h>

#include <thread>

#include "api/From7.h"
#include "api/MBRTMigration.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"

namespace velmo {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using M = MBRTRegisteredDeviceManager;

class RegisteredDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("registered"));
  }
  void TearDown() override { platform::testing::resetAll(); }

  Dictionary stored(std::string_view uid) {
    auto store = M::getUserDefaultsWithIdentifierForVendor();
    return store->dictionaryForKey(std::string("MBRT_") + std::string(uid)).value_or(Dictionary());
  }
};

TEST_F(RegisteredDeviceTest, StoringMergesIntoTheDeviceDictionary) {
  M::storeDeviceInformation("dev1", Dictionary{{"bdaddr", "A"}});
  M::storeDeviceInformation("dev1", Dictionary{{"profile", 0}});
  M::storeDeviceInformation("dev1", Dictionary{{"bdaddr", "B"}});
  M::storeDeviceInformation("dev2", Dictionary{{"profile", 2}});
  EXPECT_EQ(stored("dev1"), (Dictionary{{"bdaddr", "B"}, {"profile", 0}}));
  EXPECT_EQ(stored("dev2"), (Dictionary{{"profile", 2}}));

  // Nothing is written for an empty UID or no entries.
  M::storeDeviceInformation("", Dictionary{{"bdaddr", "A"}});
  M::storeDeviceInformation("dev3", Dictionary());
  EXPECT_FALSE(M::getUserDefaultsWithIdentifierForVendor()->objectForKey("MBRT_"));
  EXPECT_FALSE(M::getUserDefaultsWithIdentifierForVendor()->objectForKey("MBRT_dev3"));

  M::removeDeviceInformation("dev1", "bdaddr");
  EXPECT_EQ(stored("dev1"), (Dictionary{{"profile", 0}}));
  M::removeDeviceInformation("never", "bdaddr");
  EXPECT_TRUE(
      M::getUserDefaultsWithIdentifierForVendor()->objectForKey("MBRT_never").isDictionary());
}

TEST_F(RegisteredDeviceTest, TypedReadsGiveDefaults) {
  platform::Date when(1700000000.5);
  M::storeDeviceInformation(
      "dev", Dictionary{{"profile", 5}, {"localName", "BP7"}, {"delay", when}, {"text", "5"}});
  EXPECT_EQ(M::getInt("dev", "profile", -1), 5);
  EXPECT_EQ(M::getLongLong("dev", "profile", -1), 5);
  EXPECT_EQ(M::getInt("dev", "text", -1), -1);
  EXPECT_EQ(M::getInt("never", "profile", -7), -7);
  EXPECT_EQ(M::getString("dev", "localName", "x"), "BP7");
  EXPECT_EQ(M::getString("dev", "missing", "x"), "x");
  EXPECT_EQ(M::getString("dev", "profile", "x"), "x");
  EXPECT_EQ(M::getDate("dev", "delay"), Value(when));
  EXPECT_EQ(M::getDate("dev", "localName"), Value("BP7"));
  EXPECT_FALSE(M::getDate("dev", "missing"));
}

TEST_F(RegisteredDeviceTest, StoreSurvivesARestartUnderTheSameVendorIdentifier) {
  auto before = M::getUserDefaultsWithIdentifierForVendor()->suiteName();
  M::storeDeviceInformation("dev", Dictionary{{"bdaddr", "A"}});
  platform::testing::resetAll();  // drops every cached suite and identifier
  EXPECT_EQ(M::getUserDefaultsWithIdentifierForVendor()->suiteName(), before);
  EXPECT_EQ(M::getString("dev", "bdaddr", ""), "A");
  EXPECT_TRUE(platform::UUID::fromString(before));
}

TEST_F(RegisteredDeviceTest, WritersOfDifferentKeysNeverLoseAChange) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 10; ++i)
        M::storeDeviceInformation(
            "dev", Dictionary{{"key" + std::to_string(t) + "_" + std::to_string(i), i}});
    });
  }
  for (auto& w : writers)
    w.join();
  EXPECT_EQ(stored("dev").size(), 80u);
}

TEST_F(RegisteredDeviceTest, MigrationFromThePreviousGeneration) {
  auto from = std::make_shared<From7>(
      Array{"uid1", "uid2", "uid3", "uid4"},
      Array{"11111111-2222-3333-4444-555555555555", "", Value::null(), ""},
      Array{0, Value::null(), 2, Value::null()}, Array{"bp7x", "", Value::null(), ""},
      Array{"AAAA", Value::null(), "", Value::null()});
  MBRTMigration::exec(from);
  EXPECT_EQ(stored("uid1"), (Dictionary{{"bdaddr", "11111111-2222-3333-4444-555555555555"},
                                        {"profile", 0},
                                        {"localName", "BP7X"},
                                        {"ibeacon_proximity", "AAAA"}}));
  EXPECT_TRUE(stored("uid2").empty());
  EXPECT_FALSE(M::getUserDefaultsWithIdentifierForVendor()->objectForKey("MBRT_uid2"));
  EXPECT_EQ(stored("uid3"), (Dictionary{{"profile", 2}}));
  EXPECT_FALSE(M::getUserDefaultsWithIdentifierForVendor()->objectForKey("MBRT_uid4"));

  // Migrating again changes nothing; values stored since then stay.
  M::storeDeviceInformation("uid1", Dictionary{{"ibeacon_major", 3}});
  MBRTMigration::exec(from);
  EXPECT_EQ(M::getInt("uid1", "ibeacon_major", 0), 3);
  EXPECT_EQ(stored("uid1").size(), 5u);
}

TEST_F(RegisteredDeviceTest, MigrationArraysMustHaveEqualLengths) {
  try {
    From7(Array{"uid1", "uid2"}, Array{"A"}, Array{0, 0}, Array{"", ""}, Array{"", ""});
    FAIL();
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    EXPECT_EQ(e.reason(), "argument is illegal.");
  }
}

}  // namespace
}  // namespace velmo
