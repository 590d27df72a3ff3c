/*
 * Exercises the static registry of scan requests without a manager: the tests feed advertisements
 * in through deviceConfirm and read the results from listeners after running the virtual clock.
 * They cover which devices a request accepts, what a match delivers, how requests end by a stop or
 * a time-out, and the advertisement report. The registry is shared by the whole process, so the
 * fixture resets the platform around each test and the order of calls within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

#include "ble/BLEScanObject.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

using Names = std::optional<std::vector<std::string>>;

// Letter case matters: identifier filters compare exactly, as the lower-case row of the table
// shows.
const std::string kId = "3A9593A3-DEBB-4217-A53F-95733B81EA85";

// Whether one request wants a device, by identifier and local name.
TEST(BleScanObjectMatchTest, Table) {
  struct Case {
    const char* what;
    // A missing list and an empty one both mean no filter. With both lists filled, one fit is
    // enough: BP-1 fails "^SC" but passes by its identifier.
    Names uuids;
    // Patterns that do not compile are left out. "(" next to "^BP" still tests "^BP", while "("
    // alone leaves no filter and accepts "XY".
    Names names;
    std::string localName;
    bool match;
  } cases[] = {
      {"no filter", std::nullopt, std::nullopt, "", true},
      {"empty filters", std::vector<std::string>{}, std::vector<std::string>{}, "X", true},
      {"pattern found anywhere", std::nullopt, std::vector<std::string>{"P-"}, "BP-1", true},
      {"anchored pattern", std::nullopt, std::vector<std::string>{"^BP"}, "BP-1", true},
      {"anchored pattern elsewhere", std::nullopt, std::vector<std::string>{"^P"}, "BP-1", false},
      {"no name never matches a pattern", std::nullopt, std::vector<std::string>{".*"}, "", false},
      {"identifier upper case", std::vector<std::string>{kId}, std::nullopt, "", true},
      {"identifier lower case", std::vector<std::string>{"3a9593a3-debb-4217-a53f-95733b81ea85"},
       std::nullopt, "", false},
      {"either filter", std::vector<std::string>{kId}, std::vector<std::string>{"^SC"}, "BP-1",
       true},
      {"broken pattern skipped", std::nullopt, std::vector<std::string>{"(", "^BP"}, "BP-1", true},
      {"only broken patterns match all", std::nullopt, std::vector<std::string>{"("}, "XY", true},
      {"ICU syntax", std::nullopt, std::vector<std::string>{"(?i)^bp\\p{Pd}\\d$"}, "BP-1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built directly and not registered, so the rows cannot affect each other. The call below asks
    // this one request; the static deviceConfirm in the later tests goes through the registered
    // ones.
    BLEScanObject request(BLEOnScanListener::create(nullptr), c.uuids, c.names);
    EXPECT_EQ(request.deviceConfirm(kId, c.localName), c.match);
  }
}

class BleScanObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }

  // The identifier must be valid UUID text, as the parsed result is dereferenced unchecked. The
  // peripheral has no central manager behind it, and the fixture holds on to it so that it
  // outlives the caller's temporary pointer.
  std::shared_ptr<platform::bluetooth::Peripheral> peripheral(const std::string& id) {
    auto p = std::make_shared<platform::bluetooth::Peripheral>(
        *platform::UUID::fromString(id), std::weak_ptr<platform::bluetooth::CentralManager>());
    keep.push_back(p);
    return p;
  }
  // The smallest advertisement record these tests need: a dictionary with just the local name.
  static platform::Value record(const std::string& name) {
    return platform::Dictionary{{platform::bluetooth::AdvertisementData::LocalNameKey, name}};
  }

  platform::testing::VirtualClockScope clock;
  std::vector<std::shared_ptr<platform::bluetooth::Peripheral>> keep;
};

TEST_F(BleScanObjectTest, MatchesReachListenersWithASummary) {
  ScanRecorder a, b;
  BLEScanObject::addBLEScanObject(a.listener, std::nullopt, std::vector<std::string>{"^BP"}, 0,
                                  nullptr);
  BLEScanObject::addBLEScanObject(b.listener, std::nullopt, std::nullopt, 0, nullptr);
  auto p = peripheral(kId);
  EXPECT_TRUE(BLEScanObject::deviceConfirm(p, -50, record("BP-1")));
  // Without a record there is no name, so "^BP" cannot accept it and the true result is due to the
  // unfiltered request.
  EXPECT_TRUE(BLEScanObject::deviceConfirm(p, -50, platform::Value()));
  clock->runUntilIdle();
  ASSERT_EQ(a.matches().size(), 1u);
  ASSERT_EQ(b.matches().size(), 2u);
  // Both listeners get the same device object.
  EXPECT_EQ(a.matches()[0].device, b.matches()[0].device);
  // Read after the nameless advertisement, which has not erased the name.
  EXPECT_EQ(a.matches()[0].device->mLocalName(), "BP-1");

  // Declared outside the callback, which fills it while the clock runs.
  platform::Value summary;
  auto listener = BLEOnScanListener::create(
      [&](const auto&, const auto&, const platform::Value& s, const auto&) { summary = s; });
  BLEScanObject::addBLEScanObject(listener, std::vector<std::string>{kId}, std::nullopt, 0,
                                  nullptr);
  BLEScanObject::deviceConfirm(p, -50, platform::Value());
  clock->runUntilIdle();
  // An advertisement without a record gives an empty name and an empty dictionary, so listeners
  // find these keys even then.
  EXPECT_EQ(summary["localName"], platform::Value(""));
  EXPECT_EQ(summary["uuid"], platform::Value(p->identifier().uuidString()));
  EXPECT_EQ(summary["datas"], platform::Value(platform::Dictionary{}));
}

TEST_F(BleScanObjectTest, EndingRequests) {
  ScanRecorder a, b, stranger;
  // Stopping all with nothing registered calls nobody.
  BLEScanObject::removeBLEScanObject(nullptr, 0x20000000e);
  // A listener without a request is still told.
  BLEScanObject::removeBLEScanObject(stranger.listener, 0x20000000e);
  BLEScanObject::addBLEScanObject(a.listener, std::nullopt, std::nullopt, 0, nullptr);
  BLEScanObject::addBLEScanObject(b.listener, std::nullopt, std::nullopt, 0, nullptr);
  BLEScanObject::deviceConfirm(peripheral(kId), -50, record("A"));
  // A null listener ends all registered requests with the given code.
  BLEScanObject::removeBLEScanObject(nullptr, 0x200000002);
  clock->runUntilIdle();
  EXPECT_FALSE(BLEScanObject::hasScanObject());
  // Told once, by the call that named it: the calls for all requests before and after passed it
  // by, as it was never registered.
  ASSERT_EQ(stranger.calls().size(), 1u);
  EXPECT_EQ(stranger.calls()[0].code, 0x20000000e);
  for (const auto* r : {&a, &b}) {
    // Order is kept: the match comes first, then the end notice without a device.
    ASSERT_EQ(r->calls().size(), 2u);
    EXPECT_EQ(r->calls()[0].code, 0x200000000);
    EXPECT_EQ(r->calls()[1].code, 0x200000002);
    EXPECT_EQ(r->calls()[1].device, nullptr);
  }
}

TEST_F(BleScanObjectTest, TimeOutOfAReplacedRequestHasNoEffect) {
  ScanRecorder a;
  // The shared pointer keeps the request alive after it has left the registry, for the late
  // removal at the end.
  std::vector<std::pair<int64_t, std::shared_ptr<BLEScanObject>>> fired;
  // Passes on the request it fired for, so the removal can tell that request from a newer one
  // under the same listener.
  auto onTimeout = [&](const std::shared_ptr<BLEOnScanListener>& l,
                       const std::shared_ptr<BLEScanObject>& request) {
    fired.emplace_back(nowMs(), request);
    BLEScanObject::removeBLEScanObject(l, request, 0x200000011);
  };
  BLEScanObject::addBLEScanObject(a.listener, std::nullopt, std::nullopt, 5000, onTimeout);
  clock->runFor(std::chrono::seconds(3));
  // The same listener replaces its request at 3000 ms. The old one was due at 5000 ms, the new one
  // is due at 3000 + 5000 = 8000 ms.
  BLEScanObject::addBLEScanObject(a.listener, std::nullopt, std::nullopt, 5000, onTimeout);
  clock->runFor(std::chrono::seconds(10));
  // The replaced request's handler is not called at all, although the clock runs to 13000 ms.
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].first, 8000);
  ASSERT_EQ(a.ends().size(), 1u);
  EXPECT_EQ(a.ends()[0].code, 0x200000011);
  // A time-out for a request no longer registered changes nothing.
  BLEScanObject::removeBLEScanObject(a.listener, fired[0].second, 0x200000011);
  clock->runUntilIdle();
  EXPECT_EQ(a.ends().size(), 1u);
}

// A long time-out ends the request when it is due, never early: the longest ones never fire.
TEST_F(BleScanObjectTest, LongTimeOutsFireWhenDueOrNever) {
  struct Case {
    const char* what;
    // A century in milliseconds still fits in 64 bits when scaled to nanoseconds, but 2^62 ms does
    // not. A deadline that wrapped round could look already past and end the request at once.
    int64_t timeoutMsec;
    int64_t firesAtMs;  // -1: not within two days
  } cases[] = {
      {"one day", int64_t{24} * 3600 * 1000, int64_t{24} * 3600 * 1000},
      {"a century", int64_t{100} * 365 * 24 * 3600 * 1000, -1},
      {"beyond the clock's range", int64_t{1} << 62, -1},
      {"largest", std::numeric_limits<int64_t>::max(), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture, so each begins from a fresh platform.
    platform::testing::resetAll();
    ScanRecorder a;
    int64_t start = nowMs();
    std::vector<int64_t> fired;
    auto onTimeout = [&](const std::shared_ptr<BLEOnScanListener>& l,
                         const std::shared_ptr<BLEScanObject>& request) {
      fired.push_back(nowMs() - start);
      BLEScanObject::removeBLEScanObject(l, request, 0x200000011);
    };
    BLEScanObject::addBLEScanObject(a.listener, std::nullopt, std::nullopt, c.timeoutMsec,
                                    onTimeout);
    // Proves the request is live: a match must arrive even where the time-out never does.
    BLEScanObject::deviceConfirm(peripheral(kId), -50, record("BP-1"));
    // Covers the one-day case with a day to spare and stays far below the others.
    clock->runFor(std::chrono::hours(48));
    if (c.firesAtMs < 0) {
      EXPECT_TRUE(fired.empty());
      EXPECT_TRUE(BLEScanObject::hasScanObject());
      // The match alone, with no end notice after it.
      ASSERT_EQ(a.calls().size(), 1u);
      EXPECT_EQ(a.calls()[0].code, 0x200000000);
    } else {
      ASSERT_EQ(fired.size(), 1u);
      EXPECT_EQ(fired[0], c.firesAtMs);
      EXPECT_FALSE(BLEScanObject::hasScanObject());
      ASSERT_EQ(a.ends().size(), 1u);
      EXPECT_EQ(a.ends()[0].code, 0x200000011);
    }
    // Ends a request that never timed out. Its handler refers to locals of this pass, so nothing
    // may stay registered when the pass ends.
    BLEScanObject::removeBLEScanObject(nullptr, 0x20000000e);
    clock->runUntilIdle();
  }
}

TEST_F(BleScanObjectTest, ReportCountsEveryAdvertisement) {
  EXPECT_EQ(BLEScanObject::outputScanReport(), "<<Adv:0/Device:0>>");
  auto p = peripheral(kId);
  // No request is registered in this test, yet advertisements are counted.
  BLEScanObject::deviceConfirm(p, -50, record("A"));
  BLEScanObject::deviceConfirm(p, -50, record("A"));
  EXPECT_FALSE(BLEScanObject::deviceConfirm(peripheral("00000000-0000-4000-8000-000000000001"), -50,
                                            record("B")));
  // Devices appear as identifier and count, here in identifier order and not in the order seen.
  // One and two advertisements add up to Adv:3 from two devices.
  EXPECT_EQ(BLEScanObject::outputScanReport(),
            "00000000-0000-4000-8000-000000000001/1," + kId + "/2,<<Adv:3/Device:2>>");
  // Reading the report clears the counts, so the next one covers just what came after it.
  EXPECT_EQ(BLEScanObject::outputScanReport(), "<<Adv:0/Device:0>>");
}

}  // namespace
}  // namespace velmo::testing
