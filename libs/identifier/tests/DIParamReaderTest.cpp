#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "IdentifierTestSupport.h"

namespace identra::testing {
namespace {

using ::testing::ElementsAre;
using Params = std::optional<std::vector<std::string>>;

const std::vector<std::string> kAllKeys = {DIParamProximityUUIDKey, DIParamMajorKey,
                                           DIParamMinorKey};
const char* kAllValues = "major=4660 minor=7 proximityUUID=E2C56DB5-DFFB-48D2-B060-D0F5A71096E0";

using DIParamReaderTest = IdentifierFixture;

TEST_F(DIParamReaderTest, ReadsTheIdentityAndHandsTheDelegateBack) {
  auto device = addDevice();
  auto p = connected(*device);
  auto returned = std::make_shared<std::atomic<bool>>(false);
  double start = virtualSeconds();
  DIParamReader::sharedParamReader()->readParams(kAllKeys, p, outcomes.completion(returned));
  *returned = true;
  EXPECT_EQ(outcomes.size(), 0u);
  runUntilOutcomes(1);

  auto o = outcomes.list().at(0);
  EXPECT_EQ(o.peripheral, p);
  EXPECT_EQ(render(o.values), kAllValues);
  EXPECT_FALSE(o.error);
  EXPECT_EQ(o.queue, platform::DispatchQueue::mainLabel);
  EXPECT_TRUE(o.callHadReturned);
  EXPECT_LT(o.at - start, 1.0);
  EXPECT_THAT(seenRequests(*device), ElementsAre("30", "3341", "3342", "3343", "31"));
  EXPECT_EQ(p->delegate(), appDelegate);
  EXPECT_FALSE(device->isSubscribed(L::kSystemCom));  // notifications turned off at the end

  // The time limit that was set for the finished read passes without effect.
  clock->runFor(10.0);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(p->state(), PeripheralState::Connected);
}

TEST_F(DIParamReaderTest, DeliveryFollowsTheQueueSetOnTheReader) {
  auto device = addDevice();
  auto p = connected(*device);
  auto reader = DIParamReader::create();
  EXPECT_FALSE(reader->queue());
  auto delivery = platform::DispatchQueue::create("app.identity");
  reader->setQueue(delivery);
  EXPECT_EQ(reader->queue(), delivery);
  reader->readParams(std::vector<std::string>{DIParamMinorKey}, p, outcomes.completion(), 1.0);
  reader.reset();  // a running read keeps its reader
  runUntilOutcomes(1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.list()[0].queue, "app.identity");
  EXPECT_EQ(render(outcomes.list()[0].values), "minor=7");
}

struct ArgumentCase {
  const char* name;
  Params params;
  bool peripheral;
  bool completion;
  double timeLimit;
  const char* reason;
};

TEST_F(DIParamReaderTest, BadArgumentsRaiseWithTheirReasonAndNoCompletionFollows) {
  const std::string op = "-[DIParamReader readParams:fromPeripheral:withCompletion:timeLimit:]";
  const ArgumentCase cases[] = {
      {"no params", std::nullopt, true, true, 5.0, ": params cannot be nil or empty"},
      {"empty params", std::vector<std::string>{}, true, true, 5.0,
       ": params cannot be nil or empty"},
      {"no peripheral", kAllKeys, false, true, 5.0, ": peripheral cannot be nil"},
      {"no completion", kAllKeys, true, false, 5.0, ": completion cannot be nil"},
      {"zero", kAllKeys, true, true, 0.0, ": timeLimit cannot be 0 or negative value"},
      {"negative", kAllKeys, true, true, -1.0, ": timeLimit cannot be 0 or negative value"},
      {"not a number", kAllKeys, true, true, std::nan(""),
       ": timeLimit cannot be 0 or negative value"},
      {"params checked first", std::nullopt, false, false, -1.0, ": params cannot be nil or empty"},
  };
  auto device = addDevice();
  auto p = connected(*device);
  auto reader = DIParamReader::sharedParamReader();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      reader->readParams(c.params, c.peripheral ? p : nullptr,
                         c.completion ? outcomes.completion() : DIParamReader::Completion(),
                         c.timeLimit);
      ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
      EXPECT_EQ(e.reason(), op + c.reason);
      EXPECT_FALSE(e.userInfo());
    }
  }
  clock->runFor(10.0);
  EXPECT_EQ(outcomes.size(), 0u);
  EXPECT_TRUE(device->systemRequests().empty());
  EXPECT_EQ(p->delegate(), appDelegate);

  // The peripheral was never taken: a proper request goes ahead.
  reader->readParams(kAllKeys, p, outcomes.completion(), std::numeric_limits<double>::infinity());
  runUntilOutcomes(1);
  EXPECT_EQ(render(outcomes.list().at(0).values), kAllValues);
}

TEST_F(DIParamReaderTest, ASecondRequestForABusyPeripheralIsRefusedAfterTheCallReturns) {
  auto device = addDevice();
  auto p = connected(*device);
  // Delivered on the main queue, which this thread serves: the completion can only run once the
  // call has returned and the test drives the run loop.
  auto reader = DIParamReader::sharedParamReader();
  Outcomes first, second;
  auto returned = std::make_shared<std::atomic<bool>>(false);
  reader->readParams(kAllKeys, p, first.completion());
  reader->readParams(std::vector<std::string>{DIParamMajorKey}, p, second.completion(returned));
  *returned = true;
  clock->runUntil([&] { return first.size() == 1 && second.size() == 1; },
                  std::chrono::seconds(10));

  ASSERT_EQ(second.size(), 1u);
  auto refused = second.list()[0];
  EXPECT_TRUE(refused.callHadReturned);
  EXPECT_EQ(refused.queue, platform::DispatchQueue::mainLabel);
  EXPECT_EQ(refused.peripheral, p);
  EXPECT_FALSE(refused.values);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->domain(), "DIError");
  EXPECT_EQ(refused.error->code(), 2);
  EXPECT_EQ(refused.error->userInfo()["NSLocalizedDescription"],
            platform::Value("The specified peripheral is processing."));
  EXPECT_EQ(refused.error->userInfo()["NSLocalizedRecoverySuggestion"],
            platform::Value("Please wait for completion before this function call."));

  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(render(first.list()[0].values), kAllValues);
  EXPECT_THAT(seenRequests(*device), ElementsAre("30", "3341", "3342", "3343", "31"));
}

TEST_F(DIParamReaderTest, ReadsOfTwoPeripheralsRunSideBySide) {
  auto a = addDevice("Beacon A");
  auto b = addDevice("Beacon B");
  b->setBleValue(0x43, Data{0x00, 0x08});
  auto pa = connected(*a);
  auto pb = connected(*b);
  auto reader = DIParamReader::sharedParamReader();
  reader->readParams(kAllKeys, pa, outcomes.completion());
  reader->readParams(std::vector<std::string>{DIParamMinorKey}, pb, outcomes.completion());
  runUntilOutcomes(2);
  std::map<std::shared_ptr<Peripheral>, std::string> byPeripheral;
  for (const auto& o : outcomes.list())
    byPeripheral[o.peripheral] = o.error ? "error" : render(o.values);
  EXPECT_EQ(byPeripheral[pa], kAllValues);
  EXPECT_EQ(byPeripheral[pb], "minor=8");
  EXPECT_EQ(pa->delegate(), appDelegate);
  EXPECT_EQ(pb->delegate(), appDelegate);
}

TEST_F(DIParamReaderTest, ACompletionMayStartTheNextReadOfItsPeripheral) {
  auto device = addDevice();
  auto p = connected(*device);
  auto reader = DIParamReader::sharedParamReader();
  Outcomes second;
  reader->readParams(
      std::vector<std::string>{DIParamMajorKey}, p,
      [&](const std::shared_ptr<Peripheral>& peripheral, const std::optional<Dictionary>& values,
          const std::optional<Error>& error) {
        outcomes.completion()(peripheral, values, error);
        reader->readParams(std::vector<std::string>{DIParamMinorKey}, peripheral,
                           second.completion());
      });
  clock->runUntil([&] { return second.size() == 1; }, std::chrono::seconds(20));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(render(outcomes.list()[0].values), "major=4660");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(render(second.list()[0].values), "minor=7");
  EXPECT_EQ(p->delegate(), appDelegate);
}

}  // namespace
}  // namespace identra::testing
