// The current-time and device-information drivers against the simulated monitor: the clock is
// written in the phone's zone, read back and followed through notifications; the System ID is
// handed on as text, and a failed read as an empty value.
#include "platform/foundation/TimeZone.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "tests/StpDriverTestSupport.h"

namespace velmo::testing::stp {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 2024-03-05 14:30:15 in New York (19:30:15 UTC), a Tuesday.
const Data kTuesday{0xE8, 0x07, 0x03, 0x05, 0x0E, 0x1E, 0x0F, 0x02, 0x00, 0x00};
// New York is five hours behind UTC on this date, so 14:30:15 there is 19:30:15 UTC.
constexpr int64_t kTuesdaySeconds = 1709667015;

class StpTimeDriverTest : public StpDriverFixture {
 protected:
  // The default zone is set before the monitor connects, because the drivers convert between
  // device time and UTC through it.
  void SetUp() override {
    StpDriverFixture::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    monitor = sim::BloodPressureMonitor::create();
    connect(monitor);
  }
  std::shared_ptr<sim::BloodPressureMonitor> monitor;
};

TEST_F(StpTimeDriverTest, SetTimeWritesTheLocalTimeWithTheDayOfWeek) {
  // Sunday 2024-03-10 14:05:09 in New York, the day summer time starts.
  ASSERT_TRUE(holder->getCtsApi()->setTime(platform::Date(1710093909.0), recorder));
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("set yes"));
  // The instant is 18:05:09 UTC. Summer time makes the offset four hours, hence hour 0x0E (14);
  // the winter offset would give 13. The day of the week counts from Monday as 1, so Sunday is 7.
  EXPECT_THAT(monitor->currentTimeWrites(),
              ElementsAre(Data{0xE8, 0x07, 0x03, 0x0A, 0x0E, 0x05, 0x09, 0x07, 0x00, 0x00}));
  // The driver has to be idle again after the answer, or the next request would be refused.
  EXPECT_EQ(holder->getCtsApi()->mProcessState(), ZKMSigCts::STATE_IDLE);
}

TEST_F(StpTimeDriverTest, RefusedWriteReportsFailure) {
  monitor->failAttribute(
      {sim::BloodPressureMonitor::CurrentTime, sim::GattOperation::Write,
       platform::bluetooth::makeError(platform::bluetooth::ATTError::WriteNotPermitted), 1});
  // The call itself still succeeds, since it only says that the write was started; the refusal
  // arrives through the listener as "set no".
  ASSERT_TRUE(holder->getCtsApi()->setTime(platform::Date(1710093909.0), recorder));
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("set no"));
}

TEST_F(StpTimeDriverTest, GetTimeReadsTheDeviceClock) {
  // The clock is set before anything is enabled, so the one line expected comes from the read.
  monitor->adjustCurrentTime(kTuesday);
  ASSERT_TRUE(holder->getCtsApi()->getTime(recorder));
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("time " + std::to_string(kTuesdaySeconds) + " yes"));
}

TEST_F(StpTimeDriverTest, NotificationsReachTheNotifyListenerWhileEnabled) {
  auto cts = holder->getCtsApi();
  ASSERT_TRUE(cts->notifyTime(recorder));
  // The switch is still awaited: the driver is busy.
  EXPECT_FALSE(cts->setTime(platform::Date(1710093909.0), recorder));
  clock->runUntilIdle();
  monitor->adjustCurrentTime(kTuesday);
  clock->runUntilIdle();
  // One byte short of the ten-byte value: it is handed on as a failed notification without a time.
  Data nineBytes = *kTuesday.slice(0, 9);
  monitor->adjustCurrentTime(nineBytes);
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(),
              ElementsAre("enable yes", "time " + std::to_string(kTuesdaySeconds) + " yes",
                          "time none no"));
  // Neither the enable answer nor the failed notification removes the listener.
  EXPECT_EQ(cts->mNotifyListener(), recorder);
}

// A device whose clock was never set notifies a whole value that is no date: that is its time
// told, without a record; a value of the wrong length is a failed notification.
TEST_F(StpTimeDriverTest, UnsetClockIsANotificationWithoutARecord) {
  auto cts = holder->getCtsApi();
  ASSERT_TRUE(cts->notifyTime(recorder));
  clock->runUntilIdle();
  // Ten zero bytes have the right length but hold no date, so the result is "none" with success.
  monitor->adjustCurrentTime(Data{0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  clock->runUntilIdle();
  // Month 0x0D is 13: again a whole value that is no date.
  monitor->adjustCurrentTime(Data{0xE8, 0x07, 0x0D, 0x05, 0x0E, 0x1E, 0x0F, 0x02, 0x00, 0x00});
  clock->runUntilIdle();
  // Eleven bytes, one too many, so this one counts as failed.
  monitor->adjustCurrentTime(Data{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(),
              ElementsAre("enable yes", "time none yes", "time none yes", "time none no"));
}

// Works without a simulated radio or virtual clock: the test calls the stored callbacks itself and
// so decides their exact order.
class StpTimeDriverScriptedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(StpTimeDriverScriptedTest, NotificationIsHandedOnWhileTheDriverIsBusy) {
  auto gatt = std::make_shared<ScriptedGatt>();
  auto cts = ZKMSigCts::create(gatt);
  auto recorder = std::make_shared<Recorder>();
  auto reader = std::make_shared<Recorder>();
  // Drops whatever was requested during creation, so that index 0 below is the notify request.
  gatt->requests.clear();
  ASSERT_TRUE(cts->notifyTime(recorder));
  ASSERT_EQ(gatt->requests.size(), 1u);
  // Copied out, because getTime adds to the request list and could move its elements.
  auto change = gatt->requests[0].change;
  gatt->requests[0].first(std::nullopt, true);
  ASSERT_TRUE(cts->getTime(reader));
  // The notification arrives while the read is outstanding. It goes to the notify listener and
  // leaves the state at STATE_GETTING, so the read's own answer still finds its way to reader.
  change(kTuesday, true);
  EXPECT_EQ(cts->mProcessState(), ZKMSigCts::STATE_GETTING);
  gatt->requests[1].first(kTuesday, true);
  EXPECT_THAT(recorder->lines(),
              ElementsAre("enable yes", "time " + std::to_string(kTuesdaySeconds) + " yes"));
  EXPECT_THAT(reader->lines(), ElementsAre("time " + std::to_string(kTuesdaySeconds) + " yes"));
}

TEST_F(StpTimeDriverTest, SystemIdIsHandedOnAsLowerCaseHex) {
  // 0x0A checks that the leading zero is kept: "0a", not "a".
  monitor->setSystemId(Data{0x0A, 0x1B, 0xFF});
  ASSERT_TRUE(holder->getDisApi()->getSystemId(recorder));
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("systemid 0a1bff yes"));
}

TEST_F(StpTimeDriverTest, FailedOrEmptySystemIdIsAnEmptyValue) {
  auto dis = holder->getDisApi();
  monitor->failAttribute(
      {sim::BloodPressureMonitor::SystemID, sim::GattOperation::Read,
       platform::bluetooth::makeError(platform::bluetooth::ATTError::ReadNotPermitted), 1});
  ASSERT_TRUE(dis->getSystemId(recorder));
  clock->runUntilIdle();
  // The second read succeeds on the radio but yields no bytes, and is reported exactly like the
  // failed one.
  monitor->setSystemId(Data{});
  ASSERT_TRUE(dis->getSystemId(recorder));
  clock->runUntilIdle();
  EXPECT_THAT(recorder->lines(), ElementsAre("systemid <empty> no", "systemid <empty> no"));
}

TEST_F(StpTimeDriverTest, DeviceInformationStringsAreOfferedWhenGiven) {
  auto other = sim::BloodPressureMonitor::create(
      "BP Strings", std::nullopt,
      {std::string("Maker"), std::string("M-1"), std::string("1.2"), std::nullopt});
  // Looks at the attribute table directly; this monitor is not connected.
  const auto& db = other->database();
  EXPECT_EQ(db.characteristic(sim::BloodPressureMonitor::ManufacturerName)->value,
            Data::fromString("Maker"));
  EXPECT_EQ(db.characteristic(sim::BloodPressureMonitor::FirmwareRevision)->value,
            Data::fromString("1.2"));
  // The fourth string was not given, so the characteristic is absent altogether rather than
  // present with an empty value.
  EXPECT_EQ(db.characteristic(sim::BloodPressureMonitor::SoftwareRevision), nullptr);
}

}  // namespace
}  // namespace velmo::testing::stp
