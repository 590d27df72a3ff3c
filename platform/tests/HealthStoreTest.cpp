// The in-memory health store: availability and per-type sharing authorisation gate every change,
// samples keep their values, times and metadata, queries and deletions take one type and a time
// window (both ends included), and every answer comes once, on the store's own queue.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace {

using platform::Date;
using platform::Dictionary;
using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using platform::health::QuantitySample;
using platform::health::QuantityTypeIdentifier;
using platform::health::Unit;

class HealthStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    store_ = HealthStore::create();
  }
  void TearDown() override { platform::testing::resetAll(); }

  static QuantitySample sample(QuantityTypeIdentifier type, double value, double at) {
    QuantitySample s;
    s.type = type;
    s.value = value;
    s.unit = platform::health::unitOf(type);
    s.startDate = Date(at);
    s.endDate = Date(at);
    s.metadata = Dictionary{{"Sequence no", 7}};
    return s;
  }
  // Runs until the answer came; the answer's success and error code (0 without error).
  std::pair<bool, int64_t> save(QuantitySample s) {
    std::atomic<int> calls{0};
    std::pair<bool, int64_t> result;
    store_->save(std::move(s), [&](bool ok, std::optional<platform::Error> error) {
      result = {ok, error ? error->code() : 0};
      onStoreQueue_ = platform::DispatchQueue::currentLabel() == "platform.health";
      ++calls;
    });
    clock_->runUntil([&] { return calls.load() > 0; }, 10.0);
    clock_->runUntilIdle();
    EXPECT_EQ(calls.load(), 1);
    return result;
  }
  std::vector<QuantitySample> query(QuantityTypeIdentifier type, double from, double to) {
    std::atomic<int> calls{0};
    std::vector<QuantitySample> found;
    store_->samples(type, Date(from), Date(to),
                    [&](std::vector<QuantitySample> samples, std::optional<platform::Error>) {
                      found = std::move(samples);
                      ++calls;
                    });
    clock_->runUntil([&] { return calls.load() > 0; }, 10.0);
    EXPECT_EQ(calls.load(), 1);
    return found;
  }

  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<HealthStore> store_;
  bool onStoreQueue_ = false;
};

TEST_F(HealthStoreTest, ChangesNeedAvailabilityAuthorisationAndAValidSample) {
  using Q = QuantityTypeIdentifier;
  using Code = platform::health::HealthErrorCode;
  EXPECT_TRUE(HealthStore::isHealthDataAvailable());
  EXPECT_EQ(store_->authorizationStatus(Q::bodyMass), AuthorizationStatus::notDetermined);
  EXPECT_EQ(save(sample(Q::bodyMass, 70, 1000)).second,
            static_cast<int64_t>(Code::authorizationDenied));

  HealthStore::setAuthorizationStatus(Q::bodyMass, AuthorizationStatus::sharingAuthorized);
  HealthStore::setAuthorizationStatus(Q::bodyMassIndex, AuthorizationStatus::sharingDenied);
  EXPECT_EQ(HealthStore::create()->authorizationStatus(Q::bodyMass),
            AuthorizationStatus::sharingAuthorized);  // one store for the whole process

  auto wrongUnit = sample(Q::bodyMass, 70, 1000);
  wrongUnit.unit = Unit::count;
  auto backwards = sample(Q::bodyMass, 70, 1000);
  backwards.endDate = Date(999);
  struct Case {
    const char* name;
    QuantitySample sample;
    bool ok;
    int64_t code;
  };
  const std::vector<Case> cases{
      {"authorised", sample(Q::bodyMass, 70, 1000), true, 0},
      {"sharing denied", sample(Q::bodyMassIndex, 22, 1000), false,
       static_cast<int64_t>(Code::authorizationDenied)},
      {"never asked", sample(Q::bodyFatPercentage, 0.2, 1000), false,
       static_cast<int64_t>(Code::authorizationDenied)},
      {"unit of another type", wrongUnit, false, static_cast<int64_t>(Code::invalidArgument)},
      {"end before start", backwards, false, static_cast<int64_t>(Code::invalidArgument)},
      {"not a number", sample(Q::bodyMass, std::nan(""), 1000), false,
       static_cast<int64_t>(Code::invalidArgument)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(save(c.sample), std::make_pair(c.ok, c.code));
    EXPECT_TRUE(onStoreQueue_);
  }
  HealthStore::setHealthDataAvailable(false);
  EXPECT_EQ(save(sample(Q::bodyMass, 71, 2000)).second,
            static_cast<int64_t>(Code::healthDataUnavailable));
  HealthStore::setHealthDataAvailable(true);
  ASSERT_EQ(query(Q::bodyMass, 0, 1e10).size(), 1u);
  EXPECT_TRUE(query(Q::bodyMassIndex, 0, 1e10).empty());
}

TEST_F(HealthStoreTest, QueriesAndDeletionsTakeOneTypeAndAWindow) {
  using Q = QuantityTypeIdentifier;
  for (auto type : {Q::bodyMass, Q::bodyMassIndex})
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  for (double at : {1001.0, 1000.0, 999.0, 1002.0})
    ASSERT_TRUE(save(sample(Q::bodyMass, at / 10, at)).first);
  ASSERT_TRUE(save(sample(Q::bodyMassIndex, 22, 1000)).first);

  auto found = query(Q::bodyMass, 1000, 1001);
  ASSERT_EQ(found.size(), 2u);  // both ends included, by start time
  EXPECT_EQ(found[0].value, 100.0);
  EXPECT_EQ(found[1].value, 100.1);
  EXPECT_EQ(found[0].metadata, (Dictionary{{"Sequence no", 7}}));
  EXPECT_FALSE(found[0].uuid.empty());
  EXPECT_NE(found[0].uuid, found[1].uuid);

  std::atomic<int> calls{0};
  size_t deleted = 99;
  bool ok = false;
  store_->deleteSamples(Q::bodyMass, Date(1000), Date(1001),
                        [&](bool success, size_t count, std::optional<platform::Error>) {
                          ok = success;
                          deleted = count;
                          ++calls;
                        });
  ASSERT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
  EXPECT_TRUE(ok);
  EXPECT_EQ(deleted, 2u);
  EXPECT_EQ(query(Q::bodyMass, 0, 1e10).size(), 2u);
  EXPECT_EQ(query(Q::bodyMassIndex, 0, 1e10).size(), 1u);  // other types untouched

  calls = 0;
  store_->deleteSamples(Q::bodyMass, Date(5000), Date(6000),
                        [&](bool success, size_t count, std::optional<platform::Error>) {
                          ok = success;
                          deleted = count;
                          ++calls;
                        });
  ASSERT_TRUE(clock_->runUntil([&] { return calls.load() > 0; }, 10.0));
  EXPECT_TRUE(ok);  // nothing to delete is a success
  EXPECT_EQ(deleted, 0u);
}

}  // namespace
