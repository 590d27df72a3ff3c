#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "IdentifierTestSupport.h"
#include "ParamReaderImpl.h"
#include "platform/bluetooth/BluetoothError.h"

namespace identra::testing {
namespace {

using platform::bluetooth::ATTError;
using platform::bluetooth::makeError;

Data hex(const char* text) {
  return *Data::fromHex(text);
}

const Error kWriteRefused = makeError(ATTError::WriteNotPermitted);
const Error kDiscoveryFailed = makeError(ATTError::UnlikelyError);
const Error kNotifyRefused = makeError(ATTError::InsufficientEncryption);

// One read of a device, the knobs it is read with, and how it must end.
struct OutcomeCase {
  const char* name;
  std::vector<std::string> params = {"proximityUUID", "major", "minor"};
  std::function<void(JorvelLinkDevice&)> knobs = [](JorvelLinkDevice&) {};
  bool connected = true;
  bool optionService = true;
  // Expected: the rendered values ("(none)" on failure), the error, the system requests the
  // device saw (not checked when empty) and the virtual seconds from the call to the completion
  // (not checked when negative).
  std::string values;
  std::optional<Error> error = std::nullopt;
  std::vector<std::string> requests = {};
  double after = -1;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

const char* kAll = "major=4660 minor=7 proximityUUID=E2C56DB5-DFFB-48D2-B060-D0F5A71096E0";
const std::vector<std::string> kFullExchange = {"30", "3341", "3342", "3343", "31"};

std::vector<OutcomeCase> outcomeCases() {
  return {
      {.name = "NotConnected",
       .connected = false,
       .values = "(none)",
       .error = Error("DIError", 4),
       .requests = {},
       .after = 0.0},
      {.name = "LinkDroppedMidExchange",
       .knobs =
           [](auto& d) { d.dropLink(sim::DeviceFaults::LinkDrop::afterWrite(L::kSystemCom, 2)); },
       .values = "(none)",
       .error = Error("DIError", 4),
       .requests = {"30", "3341"}},
      {.name = "NoOptionService",
       .optionService = false,
       .values = "(none)",
       .error = Error(
           "DIError", 1,
           Dictionary{
               {"NSLocalizedDescription", "The specified peripheral is not supported."},
               {"NSLocalizedRecoverySuggestion", "You can set supported device to peripheral."}})},
      {.name = "SilentDevice",
       .knobs = [](auto& d) { d.silenceSystem(1); },
       .values = "(none)",
       .error = Error("DIError", 5),
       .requests = {"30"},
       .after = 5.0},
      {.name = "OnlyUnknownKeys",
       .params = {"uuid", "Major", ""},
       .values = "{}",
       .requests = {"30", "31"}},
      {.name = "OpeningRefused",
       .knobs = [](auto& d) { d.queueSystemAnswer(0x30, hex("B0 01")); },
       .values = "{}",
       .requests = {"30"}},
      {.name = "OneByteOpeningAnswer",
       .knobs = [](auto& d) { d.queueSystemAnswer(0x30, hex("B0")); },
       .values = kAll,
       .requests = kFullExchange},
      {.name = "MajorMostSignificantByteFirst",
       .params = {"major"},
       .knobs =
           [](auto& d) {
             d.setBleValue(0x42, Data{0x00, 0x01});
             d.queueSystemAnswer(0x33, hex("B3 00 42 02 12 34"));
           },
       .values = "major=4660",
       .requests = {"30", "3342", "31"}},
      {.name = "OverLongNotificationReadToItsTwentiethByte",
       .params = {"major"},
       .knobs =
           [](auto& d) {
             d.queueSystemAnswer(
                 0x33,
                 hex("B3 00 42 02 AB CD 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF"));
           },
       .values = "major=43981"},
      {.name = "ValueLengthAboveSixteenIgnored",
       .params = {"proximityUUID", "minor"},
       .knobs =
           [](auto& d) {
             d.queueSystemAnswer(0x33, hex("B3 00 41 11 E2C56DB5DFFB48D2B060D0F5A71096E0 01"));
           },
       .values = "minor=7"},
      {.name = "ShortValuesIgnored",
       .knobs =
           [](auto& d) {
             d.queueSystemAnswer(0x33, hex("B3 00 41 10 E2C56DB5DFFB48D2B060"));
             d.queueSystemAnswer(0x33, hex("B3 00 42 01 12"));
             d.queueSystemAnswer(0x33, hex("B3 00 43 02 00"));
           },
       .values = "{}",
       .requests = kFullExchange},
      {.name = "ParameterRefused",
       .params = {"major", "minor"},
       .knobs = [](auto& d) { d.queueSystemAnswer(0x33, hex("B3 03 42 00")); },
       .values = "minor=7"},
      {.name = "KeyAskedTwiceLaterAnswerWins",
       .params = {"major", "major"},
       .knobs =
           [](auto& d) {
             d.queueSystemAnswer(0x33, hex("B3 00 42 02 00 01"));
             d.queueSystemAnswer(0x33, hex("B3 00 42 02 00 02"));
           },
       .values = "major=2",
       .requests = {"30", "3342", "3342", "31"}},
      {.name = "AnswersOfOtherCodesIgnored",
       .params = {"minor"},
       .knobs = [](auto& d) { d.queueSystemAnswer(0x33, hex("B4 00 43 02 00 09")); },
       .values = "{}"},
      {.name = "WriteErrorUnchanged",
       .knobs =
           [](auto& d) {
             d.failAttribute({L::kSystemCom, sim::GattOperation::Write, kWriteRefused, 1});
           },
       .values = "(none)",
       .error = kWriteRefused,
       .requests = {}},
      {.name = "NotificationSetUpErrorUnchanged",
       .knobs =
           [](auto& d) {
             d.failAttribute({L::kSystemCom, sim::GattOperation::SetNotify, kNotifyRefused, 1});
           },
       .values = "(none)",
       .error = kNotifyRefused,
       .requests = {}},
      {.name = "DiscoveryErrorUnchanged",
       .knobs =
           [](auto& d) {
             d.failDiscovery(sim::DeviceFaults::DiscoveryFault::answer(sim::DiscoveryStep::Services,
                                                                       kDiscoveryFailed));
           },
       .values = "(none)",
       .error = kDiscoveryFailed},
  };
}

class ReadOutcomes : public IdentifierFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ReadOutcomes, EndOnceAsTheDeviceAnswers) {
  const auto& c = GetParam();
  auto device = addDevice("Beacon Device", c.optionService);
  auto p = c.connected ? connected(*device) : peripheralFor(*device);
  c.knobs(*device);
  double start = virtualSeconds();
  auto returned = std::make_shared<std::atomic<bool>>(false);
  DIParamReader::sharedParamReader()->readParams(c.params, p, outcomes.completion(returned));
  *returned = true;
  runUntilOutcomes(1);
  clock->runFor(10.0);  // a late time limit or a late event changes nothing

  ASSERT_EQ(outcomes.size(), 1u);
  auto o = outcomes.list()[0];
  EXPECT_EQ(render(o.values), c.values);
  EXPECT_EQ(o.error, c.error);
  if (!c.requests.empty() || c.values == "(none)") {
    EXPECT_EQ(seenRequests(*device), c.requests);
  }
  if (c.after >= 0) {
    EXPECT_DOUBLE_EQ(o.at - start, c.after);
  }
  EXPECT_EQ(o.queue, platform::DispatchQueue::mainLabel);
  EXPECT_TRUE(o.callHadReturned);
  EXPECT_EQ(p->delegate(), appDelegate);
}

INSTANTIATE_TEST_SUITE_P(Device,
                         ReadOutcomes,
                         ::testing::ValuesIn(outcomeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using ParamReaderImplTest = IdentifierFixture;

TEST_F(ParamReaderImplTest, WithoutTheSystemCommandCharacteristicTheTimeLimitEndsTheRead) {
  auto device = std::make_shared<sim::SimulatedDevice>("Bare Beacon");
  auto link = device->database().addService(L::kService);
  device->database().addCharacteristic(link, L::kComOut[0],
                                       platform::bluetooth::CharacteristicProperty::Write);
  device->database().addService(L::kOptionService);
  radio->addDevice(device);
  auto p = connected(*device);
  double start = virtualSeconds();
  DIParamReader::sharedParamReader()->readParams(std::vector<std::string>{"major"}, p,
                                                 outcomes.completion(), 2.5);
  runUntilOutcomes(1);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.list()[0].error, Error("DIError", 5));
  EXPECT_DOUBLE_EQ(outcomes.list()[0].at - start, 2.5);
  EXPECT_EQ(p->delegate(), appDelegate);
}

TEST_F(ParamReaderImplTest, EqualityIsThatOfThePeripheralObject) {
  auto a = peripheralFor(*addDevice("Beacon A"));
  auto b = peripheralFor(*addDevice("Beacon B"));
  auto first = ParamReaderImpl::create(a, nullptr);
  EXPECT_EQ(first->queue(), platform::DispatchQueue::main());
  EXPECT_TRUE(first->isEqual(*ParamReaderImpl::create(a, platform::DispatchQueue::global())));
  EXPECT_EQ(first->hash(), ParamReaderImpl::create(a, nullptr)->hash());
  EXPECT_FALSE(first->isEqual(*ParamReaderImpl::create(b, nullptr)));
}

// The time limit (on the delivery queue) and the loss of the link (on the central's queue) fall
// on the same virtual instant, on different threads: exactly one of them ends the read. The
// device answers without air time so that the link loss is due at the very instant of the time
// limit; the delivery queue is a queue of its own, or the main queue served by the test thread.
TEST_F(ParamReaderImplTest, TimeLimitAndDisconnectionAtTheSameInstantFinishOnce) {
  auto device = addDevice();
  auto timing = device->timing();
  timing.latency = platform::Duration::zero();
  device->setTiming(timing);
  auto p = peripheralFor(*device);
  auto reader = DIParamReader::sharedParamReader();
  auto ownQueue = platform::DispatchQueue::create("app.identity");
  const double limit = 1.0;
  std::map<int64_t, int> codes;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    reader->setQueue(round % 2 ? ownQueue : nullptr);
    connect(p);
    device->silenceSystem(1);
    size_t before = outcomes.size();
    double start = virtualSeconds();
    device->after(platform::secondsToDuration(limit), [d = device.get()] { d->disconnect(); });
    reader->readParams(std::vector<std::string>{"major"}, p, outcomes.completion(), limit);
    clock->runUntil([&] { return outcomes.size() > before; }, std::chrono::seconds(5));
    clock->runFor(2.0);
    ASSERT_EQ(outcomes.size(), before + 1);
    auto o = outcomes.list().back();
    EXPECT_DOUBLE_EQ(o.at - start, limit);
    ASSERT_TRUE(o.error);
    EXPECT_TRUE(o.error->code() == 4 || o.error->code() == 5) << o.error->code();
    ++codes[o.error->code()];
    EXPECT_EQ(p->delegate(), appDelegate);
    EXPECT_EQ(p->state(), PeripheralState::Disconnected);
  }
  // Which one wins is up to the threads; both ends are sound.
  RecordProperty("disconnections", codes[4]);
  RecordProperty("timeouts", codes[5]);
}

}  // namespace
}  // namespace identra::testing
