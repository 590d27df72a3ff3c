#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "api/BLESettingKeys.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "ble/WeakReferenceCache.h"
#include "platform/bluetooth/Peripheral.h"
#include "tests/BleTestSupport.h"
#include "tracking/BLEErrorInfo.h"

namespace velmo::testing {
namespace {

using K = BLESettingKeys;

std::shared_ptr<platform::bluetooth::Peripheral> peripheral(int n) {
  char id[37];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
  return std::make_shared<platform::bluetooth::Peripheral>(
      *platform::UUID::fromString(id), std::weak_ptr<platform::bluetooth::CentralManager>());
}

class BleDeviceRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

// Exposes the session's state changes that the connection logic makes.
class TestDevice : public BLEDevice {
 public:
  explicit TestDevice(std::shared_ptr<platform::bluetooth::Peripheral> p)
      : BLEDevice(std::move(p), std::nullopt, 0, BLEDevice::getParameter(std::nullopt)) {}
  using BLEDevice::resetDeviceParameter;
  using BLEDevice::setStateID;
};

TEST_F(BleDeviceRegistryTest, OneLiveSessionPerPeripheral) {
  auto p = peripheral(1);
  auto first = BLEDevice::createBLEDevice(p, "first", -40);
  auto again = BLEDevice::createBLEDevice(p, "second", -70);
  EXPECT_EQ(first, again);
  EXPECT_EQ(again->mLocalName(), "first");
  EXPECT_EQ(again->mRssi(), -40);
  EXPECT_EQ(first->mTag(), "BLEDevice(" + p->identifier().uuidString() + ")");
  EXPECT_EQ(BLEDevice::createBLEDevice(nullptr, "x", 0), nullptr);
  // The registry hands out connection sessions, and a session asked for directly is the same one.
  EXPECT_TRUE(std::dynamic_pointer_cast<BLEDeviceSession>(first));
  EXPECT_EQ(BLEDeviceSession::create(p, "third", 0), first);
}

TEST_F(BleDeviceRegistryTest, SessionsPushedOutLiveWhileHeld) {
  auto p = peripheral(1);
  std::weak_ptr<BLEDevice> weak;
  std::shared_ptr<BLEDevice> held = BLEDevice::createBLEDevice(p, "held", 0);
  weak = held;
  // Twenty newer sessions push it out of the strong part; it stays the one session while held.
  std::vector<std::shared_ptr<platform::bluetooth::Peripheral>> others;
  for (int i = 2; i <= 21; ++i) {
    others.push_back(peripheral(i));
    BLEDevice::createBLEDevice(others.back(), std::nullopt, 0);
  }
  EXPECT_EQ(BLEDevice::createBLEDevice(p, std::nullopt, 0), held);
  // Once nobody holds it (and the cache has pushed it out again), a new session is made.
  for (int i = 22; i <= 41; ++i) {
    others.push_back(peripheral(i));
    BLEDevice::createBLEDevice(others.back(), std::nullopt, 0);
  }
  held.reset();
  EXPECT_TRUE(weak.expired());
  auto fresh = BLEDevice::createBLEDevice(p, "fresh", 0);
  EXPECT_EQ(fresh->mLocalName(), "fresh");
}

TEST_F(BleDeviceRegistryTest, DefaultsAndClassParameters) {
  auto defaults = BLEDevice::getDefaultParameter();
  EXPECT_EQ(defaults.size(), 12u);
  EXPECT_EQ(defaults[K::DISCOVER_INCLUDE_SERVICE_LIST()], platform::Value(platform::Array{}));
  EXPECT_EQ(defaults[K::GUARD_TIMEOUT()].longLongValue(), 1000);
  EXPECT_FALSE(defaults.contains(K::DUPLICATE_CONNECTION()));
  EXPECT_EQ(BLEDevice::getParameter(std::nullopt).size(), 12u);

  auto before = std::make_shared<TestDevice>(peripheral(1));
  BLEDevice::setParameter(platform::Dictionary{{K::GUARD_TIMEOUT(), int64_t{2000}},
                                               {"unknownKey", int64_t{1}},
                                               {K::DUPLICATE_CONNECTION(), true}});
  auto stored = BLEDevice::getParameter(std::nullopt);
  EXPECT_EQ(stored[K::GUARD_TIMEOUT()].longLongValue(), 2000);
  EXPECT_FALSE(stored.contains("unknownKey"));
  EXPECT_FALSE(stored.contains(K::DUPLICATE_CONNECTION()));

  // Existing sessions see it at their next return to DISCONNECTED, new ones at once.
  EXPECT_EQ(before->getParameterValue(K::GUARD_TIMEOUT()).longLongValue(), 1000);
  auto after = BLEDevice::createBLEDevice(peripheral(2), std::nullopt, 0);
  EXPECT_EQ(after->getParameterValue(K::GUARD_TIMEOUT()).longLongValue(), 2000);
  before->resetDeviceParameter();
  EXPECT_EQ(before->getParameterValue(K::GUARD_TIMEOUT()).longLongValue(), 2000);
}

TEST_F(BleDeviceRegistryTest, TrackingSwitchIsNotStored) {
  BLEDevice::setParameter(platform::Dictionary{{K::ENABLE_TRACKING(), false}});
  EXPECT_FALSE(BLEErrorInfo::isTrackingEnabled());
  EXPECT_FALSE(BLEDevice::getParameter(std::nullopt).contains(K::ENABLE_TRACKING()));
  BLEDevice::setParameter(platform::Dictionary{{K::ENABLE_TRACKING(), true}});
  EXPECT_TRUE(BLEErrorInfo::isTrackingEnabled());
}

TEST_F(BleDeviceRegistryTest, ManagerParametersPassOnlyKnownKeysToSessions) {
  BLEManager::setParameter(platform::Dictionary{{K::GATT_COMMUNICATION_TIMEOUT(), int64_t{5000}},
                                                {K::DUPLICATE_CONNECTION(), true}});
  auto manager = BLEManager::getParameter(std::nullopt);
  EXPECT_EQ(manager[K::GATT_COMMUNICATION_TIMEOUT()].longLongValue(), 5000);
  EXPECT_TRUE(manager[K::DUPLICATE_CONNECTION()].boolValue());
  EXPECT_EQ(manager[K::CONNECTION_LIMIT()].longLongValue(), 10);
  auto sessions = BLEDevice::getParameter(std::nullopt);
  EXPECT_EQ(sessions[K::GATT_COMMUNICATION_TIMEOUT()].longLongValue(), 5000);
  EXPECT_FALSE(sessions.contains(K::DUPLICATE_CONNECTION()));
  EXPECT_EQ(BLEManager::getDefaultParameter().size(), 7u);
}

TEST_F(BleDeviceRegistryTest, DeviceParametersByState) {
  auto device = std::make_shared<TestDevice>(peripheral(1));
  auto* test = device.get();
  struct Case {
    int64_t state;
    int64_t code;
  } cases[] = {{16, 0x200000000}, {32, 0x200000003}, {48, 0x200000000}, {64, 0x200000003}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    test->setStateID(c.state);
    auto result = device->setDeviceParameter(
        platform::Dictionary{{K::GUARD_TIMEOUT(), c.state}, {K::DUPLICATE_CONNECTION(), true}});
    EXPECT_EQ(result->errorCode(), c.code);
  }
  auto got = device->getDeviceParameter(
      std::vector<std::string>{K::GUARD_TIMEOUT(), K::DUPLICATE_CONNECTION()});
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(got[K::GUARD_TIMEOUT()].longLongValue(), 48);
  EXPECT_TRUE(device->getDeviceParameter(std::nullopt).empty());
  // Only this session, and only until it is back in DISCONNECTED.
  EXPECT_EQ(BLEDevice::getParameter(std::nullopt)[K::GUARD_TIMEOUT()].longLongValue(), 1000);
  test->resetDeviceParameter();
  EXPECT_EQ(device->getParameterValue(K::GUARD_TIMEOUT()).longLongValue(), 1000);
}

// The identity cache on its own.
struct Item {
  explicit Item(std::string n) : name(std::move(n)) {}
  std::string name;
};

TEST(BleWeakReferenceCacheTest, StrongPartKeepsTheMostRecent) {
  WeakReferenceCache<Item> cache(2);
  auto a = std::make_shared<Item>("a");
  std::weak_ptr<Item> weakB;
  {
    auto b = std::make_shared<Item>("b");
    weakB = b;
    cache.put("a", a);
    cache.put("b", b);
  }
  cache.put("c", std::make_shared<Item>("c"));
  // a was pushed out but is held here: found, and made the most recent (pushing out b).
  EXPECT_EQ(cache.get("a"), a);
  EXPECT_EQ(cache.mCacheArray(), (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(weakB.expired());
  EXPECT_EQ(cache.get("b"), nullptr);
}

TEST(BleWeakReferenceCacheTest, PutIntoAFullCacheDropsTheOldestFirst) {
  WeakReferenceCache<Item> cache(2);
  auto a = std::make_shared<Item>("a");
  auto b = std::make_shared<Item>("b");
  cache.put("a", a);
  cache.put("b", b);
  cache.put("a", a);
  EXPECT_EQ(cache.mCacheArray(), (std::vector<std::string>{"b", "a"}));
  cache.put("b", b);
  EXPECT_EQ(cache.mCacheArray(), (std::vector<std::string>{"a", "b"}));
  cache.put("c", std::make_shared<Item>("c"));
  EXPECT_EQ(cache.mCacheArray(), (std::vector<std::string>{"b", "c"}));
}

TEST(BleWeakReferenceCacheTest, DelForgetsEvenALiveEntry) {
  WeakReferenceCache<Item> cache;
  auto a = std::make_shared<Item>("a");
  cache.put("a", a);
  cache.del("a");
  EXPECT_EQ(cache.get("a"), nullptr);
  // delIfExpired leaves a live entry alone.
  cache.put("a", a);
  cache.delIfExpired("a");
  EXPECT_EQ(cache.get("a"), a);
}

// An object whose teardown calls back into the cache: it must not run under the cache's lock.
struct Reentrant {
  Reentrant(WeakReferenceCache<Reentrant>* c, std::string k) : cache(c), key(std::move(k)) {}
  ~Reentrant() { cache->delIfExpired(key); }
  WeakReferenceCache<Reentrant>* cache;
  std::string key;
};

TEST(BleWeakReferenceCacheTest, EvictedTeardownRunsOutsideTheLock) {
  WeakReferenceCache<Reentrant> cache(1);
  cache.put("a", std::make_shared<Reentrant>(&cache, "a"));
  // Pushing "a" out destroys it; its teardown takes the cache's lock again.
  cache.put("b", std::make_shared<Reentrant>(&cache, "b"));
  EXPECT_EQ(cache.get("a"), nullptr);
  ASSERT_NE(cache.get("b"), nullptr);
  cache.clear();
}

TEST_F(BleDeviceRegistryTest, SessionsReleasedByTheFactoryDoNotDeadlock) {
  // Every session made here is let go at once, so each creation pushes out (and destroys) the
  // oldest: its teardown runs after the factory's locks are let go.
  std::vector<std::shared_ptr<platform::bluetooth::Peripheral>> ps;
  for (int i = 0; i < 45; ++i) {
    ps.push_back(peripheral(i));
    BLEDevice::createBLEDevice(ps.back(), std::nullopt, 0);
  }
  auto again = BLEDevice::createBLEDevice(ps[44], "x", 0);
  EXPECT_NE(again->mLocalName(), "x");
}

}  // namespace
}  // namespace velmo::testing
