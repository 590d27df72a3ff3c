// Whole transfers through the device SDK's manager with simulated devices, in virtual time, as the
// application's data observer hears them on the main thread: a blood-pressure monitor's stored
// records from a sequence number on, a body-composition scale's users and user data, a health
// thermometer, a pulse oximeter's stored spot-checks, and the ways a transfer fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDeviceManager.h"
#include "devices/sdk/ZKMMeasurementDecoder.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/BodyCompositionScale.h"
#include "sim/radio/HealthThermometer.h"
#include "sim/radio/PulseOximeter.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vantaline::sdk {
namespace sdktransfertest {

using platform::Data;
using platform::Dictionary;
using platform::Value;
namespace Opt = ZKMSessionOptionKey;
namespace Key = ZKMMeasurementRecordKey;
namespace bt = platform::bluetooth;

// Equals the default consent code that SetUp puts in the environment, so a user stored with it
// accepts sessions that pass no code of their own. On the wire it goes low byte first, as 0x34,
// 0x12.
constexpr uint16_t kConsentCode = 0x1234;

// What a session told the application: data (type and value), connection states and the end.
class SessionLog {
 public:
  // Stores the value and its event text under one lock, so values() and events() agree on what has
  // arrived and in which order.
  void data(ZKMDataType type, const Value& value) {
    std::lock_guard lock(mutex_);
    // Counts callbacks off the main thread instead of asserting here, so a test can check the
    // total once the transfer is over.
    offMain_ += platform::RunLoop::isMainThread() ? 0 : 1;
    data_.emplace_back(type, value);
    events_.push_back("data " + std::to_string(static_cast<uint64_t>(type)));
  }
  void add(std::string event) {
    std::lock_guard lock(mutex_);
    offMain_ += platform::RunLoop::isMainThread() ? 0 : 1;
    events_.push_back(std::move(event));
  }
  // Hands out a copy, so a caller can search it without holding the lock.
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The values of one data type, in order.
  std::vector<Value> values(ZKMDataType type) const {
    std::lock_guard lock(mutex_);
    std::vector<Value> out;
    for (const auto& [t, v] : data_)
      if (t == type)
        out.push_back(v);
    return out;
  }
  // Gives the end event only when it is the last one logged. It is "" while the session runs and
  // also if anything followed the end, so comparing with "done 1" proves that nothing came later.
  // It reads through events(), which takes the lock; locking here as well would deadlock, since
  // the mutex is not recursive.
  std::string end() const {
    auto all = events();
    return !all.empty() && all.back().rfind("done ", 0) == 0 ? all.back() : "";
  }
  int offMain() const {
    std::lock_guard lock(mutex_);
    return offMain_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<ZKMDataType, Value>> data_;
  std::vector<std::string> events_;
  int offMain_ = 0;
};

// Year, month, day, hour, minute, second: stamp(2) is 08:02:00 on 17 December 2026. Tests vary the
// minute to tell readings apart.
std::array<uint16_t, 6> stamp(uint16_t minute) {
  return {2026, 12, 17, 8, minute, 0};
}

// Each test gets its own sandbox directory, simulated radio and virtual clock. A test builds a
// device, calls startSession, lets time pass with run, and then compares the log, the radio's
// record of writes and the device's own state.
class SdkTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = platform::files::makeTemporaryDirectory("sdk-transfer");
    platform::Sandbox::setRoot(root);
    platform::testing::resetAll();
    // Expected dates and the clock bytes written to devices are given in local time, so the zone
    // is fixed to keep them independent of the host.
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC").value());
    ::setenv("VANTALINE_SDK_DEFAULT_CONSENT_CODE", "0x1234", 1);
    radio = sim::SimulatedRadio::create();
    // The radio is in place before the manager is fetched, and the short run after that lets the
    // manager learn that Bluetooth is on. If it does not, the assertion in SetUp keeps the test
    // body from running.
    radio->install();
    manager = ZKMDeviceManager::sharedManager();
    run(0.2);
    ASSERT_EQ(manager->state(), ZKMDeviceManagerState::PoweredOn);
  }
  void TearDown() override {
    // Work still queued gets its chance while the radio, the settings and the sandbox directory
    // exist; the directory is removed last.
    run(1.0);
    ::unsetenv("VANTALINE_SDK_DEFAULT_CONSENT_CODE");
    platform::TimeZone::setDefault(std::nullopt);
    platform::testing::resetAll();
    std::filesystem::remove_all(root);
  }

  // Seconds of virtual time. Callbacks due on the main run loop are delivered in here, so a log is
  // read between runs.
  void run(double seconds) { platform::RunLoop::main().runFor(seconds); }

  // Returns as soon as the session is requested; the log fills during later runs. The callbacks
  // share ownership of the log, so it stays valid for a callback that comes after the test has
  // dropped its own pointer.
  std::shared_ptr<SessionLog> startSession(const std::shared_ptr<sim::SimulatedDevice>& device,
                                           Dictionary options) {
    // A device the radio already has is not added again, so a test may register one beforehand.
    if (!radio->device(device->identifier()))
      radio->addDevice(device);
    radio->markKnown(device->identifier());
    auto log = std::make_shared<SessionLog>();
    manager->startSessionWithDevice(
        device->identifier(),
        [log](ZKMDataType type, const Value& value) { log->data(type, value); },
        [log](ZKMConnectionState state) {
          log->add("state " + std::to_string(static_cast<uint64_t>(state)));
        },
        [log](ZKMCompletionReason reason) {
          log->add("done " + std::to_string(static_cast<uint64_t>(reason)));
        },
        options);
    return log;
  }
  std::string stateOf(const std::shared_ptr<sim::SimulatedDevice>& device) {
    return ZKMDeviceManagerTesting::currentStateName(*manager, device->identifier());
  }
  // The records a session handed over when the link ended.
  static platform::Array records(const SessionLog& log) {
    // Uses the last list reported and gives an empty array when there was none. Tests therefore
    // let the link end, or call disconnect and run, before reading records.
    auto lists = log.values(ZKMDataType::MeasurementRecords);
    return lists.empty() || !lists.back().isArray() ? platform::Array{} : *lists.back().asArray();
  }
  // The radio logs writes for all devices and attributes together. Filtering by both leaves one
  // device's control point requests in the order sent, without its clock writes.
  std::vector<Data> racpWrites(const std::shared_ptr<sim::SimulatedDevice>& device,
                               const bt::BluetoothUUID& controlPoint) {
    std::vector<Data> out;
    for (const auto& entry : radio->log("write"))
      if (entry.peripheral == device->identifier() && entry.attribute == controlPoint)
        out.push_back(entry.data);
    return out;
  }

  std::filesystem::path root;
  // Declared ahead of radio and manager, so those two are released first and virtual time is still
  // in force while they go.
  platform::testing::VirtualClockScope clock;
  std::shared_ptr<sim::SimulatedRadio> radio;
  std::shared_ptr<ZKMDeviceManager> manager;
};

// Blood pressure.

std::shared_ptr<sim::BloodPressureMonitor> monitorWithRecords(uint16_t first, int count) {
  // Record i gets sequence number first + i, systolic 120 + i and minute i, so a decoded value
  // tells which record it came from. With first = 118, sequence number 120 is i = 2: systolic 122,
  // taken at 08:02.
  sim::BloodPressureMonitor::DeviceInformation information;
  information.modelNumber = "VBP-200";
  auto monitor = sim::BloodPressureMonitor::create("BP Monitor", std::nullopt, information);
  monitor->addOptionService(first);
  sim::BloodPressureMonitor::Behaviour behaviour;
  // The device sends its time as soon as it is subscribed to, which is what prompts the session to
  // write the clock.
  behaviour.notifyCurrentTimeOnSubscribe = true;
  monitor->setBehaviour(behaviour);
  std::vector<sim::BloodPressureReading> readings;
  for (int i = 0; i < count; ++i) {
    sim::BloodPressureReading r;
    r.systolic = static_cast<uint16_t>(120 + i);
    r.diastolic = 80;
    r.meanArterialPressure = 93;
    r.timeStamp = stamp(static_cast<uint16_t>(i));
    r.pulseRate = 64;
    r.userId = 1;
    readings.push_back(r);
  }
  monitor->setReadings(readings);
  return monitor;
}

// Permission to control the reading position goes together with the first number wanted. The
// number shows up in the requests as 0x78, 0x00, which is 120 with the low byte first.
const Dictionary kFromSequenceNumber120{
    {Opt::ReadMeasurementRecords, Value(true)},
    {Opt::AllowControlOfReadingPositionToMeasurementRecords, Value(true)},
    {Opt::SequenceNumberOfFirstRecordToRead, Value(120)}};

// Follows the whole exchange: count the records from 120 on, fetch them, ask for the newest
// sequence number, and receive the collected records when the device drops the link.
TEST_F(SdkTransferTest, BloodPressureRecordsFromASequenceNumberOn) {
  auto monitor = monitorWithRecords(118, 5);  // 118 to 122
  auto log = startSession(monitor, kFromSequenceNumber120);
  run(1.0);  // the records are in; the monitor ends the link a second after the last answer
  ASSERT_EQ(log->end(), "");
  // A second time notification, sent before the link ends: 0x07EA is 2026, then 17 December,
  // 09:00:00. The session answered the first one by writing the clock; this one it reports to the
  // application instead, as the checks on CurrentTime show.
  monitor->adjustCurrentTime(Data{0xEA, 0x07, 12, 17, 9, 0, 0, 4, 0, 0});
  run(5.0);

  const auto& u = ZKMUUIDs::shared();
  EXPECT_EQ(racpWrites(monitor, u.recordAccessControlPoint),
            (std::vector<Data>{
                {0x04, 0x03, 0x01, 0x78, 0x00}, {0x01, 0x03, 0x01, 0x78, 0x00}, {0x10, 0x00}}));
  EXPECT_EQ(log->values(ZKMDataType::DeviceCategory), std::vector<Value>{Value(1u)});
  EXPECT_EQ(log->values(ZKMDataType::ModelName), std::vector<Value>{Value("VBP-200")});
  // Five records from 118 on end at 118 + 5 - 1 = 122.
  EXPECT_EQ(log->values(ZKMDataType::SequenceNumberOfLatestRecord),
            std::vector<Value>{Value(122u)});
  // The clock is written once, from the subscription, though the device sent its time twice.
  auto writes = monitor->currentTimeWrites();
  ASSERT_EQ(writes.size(), 1u);
  // 0x07E7 is 2023, so this is 14 November 2023, 22:13:20 by the virtual clock in UTC. Spending
  // more virtual time before the subscription can change the seconds byte.
  EXPECT_EQ(writes[0], (Data{0xE7, 0x07, 11, 14, 22, 13, 20, 2, 0, 0x01}));  // Tuesday, reason 1
  auto times = log->values(ZKMDataType::CurrentTime);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0].asDate(), ZKMMeasurementDecoder::localDate(2026, 12, 17, 9, 0, 0));

  // The device ends the link after the newest sequence number: the records come with the end.
  EXPECT_EQ(log->end(), "done 1");
  auto collected = records(*log);
  // Of 118 to 122, the records 118 and 119 lie below the requested start, which leaves three. The
  // first one kept is i = 2 of the monitor's list, hence the offsets 122 and 2 in the loop.
  ASSERT_EQ(collected.size(), 3u);
  for (size_t i = 0; i < collected.size(); ++i) {
    const Value& record = collected[i];
    EXPECT_EQ(record[Key::Systolic].floatValue(), 122.0f + static_cast<float>(i));
    EXPECT_EQ(record[Key::Diastolic].floatValue(), 80.0f);
    EXPECT_EQ(record[Key::MeanArterialPressure].floatValue(), 93.0f);
    EXPECT_EQ(record[Key::PulseRate].floatValue(), 64.0f);
    EXPECT_EQ(record[Key::UserIndex].unsignedIntValue(), 1u);
    EXPECT_EQ(record[Key::TimeStamp].asDate(),
              ZKMMeasurementDecoder::localDate(2026, 12, 17, 8, static_cast<int>(i) + 2, 0));
  }
  const auto events = log->events();
  // Compares the first occurrence of each event. A missing "data 9" yields the end iterator and
  // fails the check.
  EXPECT_LT(std::find(events.begin(), events.end(), "data 9"),
            std::find(events.begin(), events.end(), "data 10"));
  EXPECT_EQ(log->offMain(), 0);
}

TEST_F(SdkTransferTest, BloodPressureWithoutRecordsAsksForTheNewestSequenceNumberAtOnce) {
  // Sequence numbers 100 to 102, so the count from 120 on is zero. The session then skips the
  // fetch request 0x01 and goes straight to 0x10, which still answers 102, the newest number
  // stored and not the newest one wanted.
  auto monitor = monitorWithRecords(100, 3);  // none from 120 on
  auto log = startSession(monitor, kFromSequenceNumber120);
  run(6.0);
  const auto& u = ZKMUUIDs::shared();
  EXPECT_EQ(racpWrites(monitor, u.recordAccessControlPoint),
            (std::vector<Data>{{0x04, 0x03, 0x01, 0x78, 0x00}, {0x10, 0x00}}));
  EXPECT_EQ(log->values(ZKMDataType::SequenceNumberOfLatestRecord),
            std::vector<Value>{Value(102u)});
  EXPECT_TRUE(records(*log).empty());
  EXPECT_EQ(log->end(), "done 1");
}

// Subscriptions.

TEST_F(SdkTransferTest, InsufficientAuthenticationIsRetriedEverySecondThenFails) {
  auto monitor = monitorWithRecords(1, 1);
  // Only the subscription to the time characteristic is refused, and the refusal stays in force
  // for all the tries counted below.
  monitor->failAttribute({sim::BloodPressureMonitor::CurrentTime, sim::GattOperation::SetNotify,
                          bt::makeError(bt::ATTError::InsufficientAuthentication), -1});
  auto log = startSession(monitor, kFromSequenceNumber120);
  // The first try comes right after connecting and the retries follow a second apart. At 30.5
  // seconds the session is still trying; two seconds later the last retry has failed as well and
  // the session has ended with reason 7.
  run(30.5);
  EXPECT_EQ(log->end(), "");
  run(2.0);
  EXPECT_EQ(log->end(), "done 7");
  // The radio logs subscriptions to every characteristic, so a total of 32 also shows that no
  // other one was attempted while this one was being refused.
  EXPECT_EQ(radio->log("setNotify").size(), 32u);  // the first try and 31 retries
}

TEST_F(SdkTransferTest, DeviceWithoutACategoryServiceIsNotSupported) {
  auto device = std::make_shared<sim::SimulatedDevice>("Unknown Gadget");
  // The battery service gives discovery something to find, but nothing from which a category could
  // be told. The log therefore holds no data event between connecting and the end.
  auto battery = device->database().addService(bt::BluetoothUUID(0x180F));
  device->database().addCharacteristic(battery, bt::BluetoothUUID(0x2A19),
                                       bt::CharacteristicProperty::Read, Data{50});
  auto log = startSession(device, {});
  run(2.0);
  EXPECT_EQ(log->events(),
            (std::vector<std::string>{"state 1", "state 2", "state 3", "state 0", "done 12"}));
}

TEST_F(SdkTransferTest, UserIndexWithoutUserDataServiceIsNotSupportedAfterTheCategory) {
  // The monitor has a category, so "data 3" is reported before the session finds that the
  // requested user index has no service to go with it. Compared with the test above, that event is
  // the one difference in the log.
  auto log = startSession(monitorWithRecords(1, 1), {{Opt::UserIndex, Value(1)}});
  run(2.0);
  EXPECT_EQ(log->events(), (std::vector<std::string>{"state 1", "state 2", "data 3", "state 3",
                                                     "state 0", "done 12"}));
}

// Two sessions at once: each keeps its own clock flag, so a second session's subscribing does not
// make the first write its clock again.
TEST_F(SdkTransferTest, EachSessionWritesItsClockOnce) {
  auto first = monitorWithRecords(1, 1);
  auto second = sim::BloodPressureMonitor::create("BP Monitor 2");
  second->addOptionService(1);
  // The long delay keeps the first link up while the second session connects and subscribes. With
  // the usual short delay the two sessions would not overlap.
  first->setBehaviour(
      {.disconnectDelay = std::chrono::seconds(60), .notifyCurrentTimeOnSubscribe = true});
  second->setBehaviour({.notifyCurrentTimeOnSubscribe = true});
  auto one = startSession(first, kFromSequenceNumber120);
  run(2.0);
  auto two = startSession(second, kFromSequenceNumber120);
  run(2.0);
  // Sends the first session another time notification after the second session has subscribed. If
  // the flag were shared and reset by that subscribing, the first monitor would receive a second
  // clock write.
  first->adjustCurrentTime(Data{0xEA, 0x07, 12, 17, 9, 0, 0, 4, 0, 0});
  run(1.0);
  EXPECT_EQ(first->currentTimeWrites().size(), 1u);
  EXPECT_EQ(second->currentTimeWrites().size(), 1u);
}

// Body-composition scale.

std::shared_ptr<sim::BodyCompositionScale> scaleWithUsers(int users) {
  auto scale = sim::BodyCompositionScale::create();
  auto behaviour = sim::BodyCompositionScale::Behaviour{};
  behaviour.maximumUsers = 8;
  scale->setBehaviour(behaviour);
  // User indexes start at 1, and user i has consent code 0x1000 + i, so user 2 answers to 0x1002.
  // The codes differ from the default, which a session therefore cannot use for these users.
  for (int i = 1; i <= users; ++i) {
    sim::ScaleUser user;
    user.consentCode = static_cast<uint16_t>(0x1000 + i);
    scale->setUser(static_cast<uint8_t>(i), user);
  }
  return scale;
}

// Height is in centimetres with a fraction, so tests can see what happens to it on the way to the
// device. Leaving out the gender makes the data incomplete.
Dictionary userData(bool withGender = true) {
  Dictionary data{
      {ZKMUserDataKey::DateOfBirth, Value(*ZKMMeasurementDecoder::localDate(1980, 5, 17))},
      {ZKMUserDataKey::Height, Value(172.9)}};
  if (withGender)
    data.set(ZKMUserDataKey::Gender, Value("female"));
  return data;
}

TEST_F(SdkTransferTest, NewUserIsRegisteredGivesConsentAndGetsItsUserData) {
  // Users 1 to 4 are taken, so the new one gets index 5, which is below the limit of 8.
  auto scale = scaleWithUsers(4);
  auto log = startSession(
      scale, {{Opt::RegisterNewUser, Value(true)}, {Opt::UserData, Value(userData())}});
  run(3.0);
  EXPECT_EQ(log->values(ZKMDataType::DeviceCategory), std::vector<Value>{Value(3u)});
  EXPECT_EQ(log->values(ZKMDataType::RegisteredUserIndex), std::vector<Value>{Value(5u)});
  EXPECT_EQ(log->values(ZKMDataType::AuthenticatedUserIndex), std::vector<Value>{Value(5u)});
  // Registration carries the code alone. The consent request that follows carries the index the
  // scale has just assigned, 5, and the same code. The options name no code, so it is the default
  // from the environment.
  EXPECT_EQ(scale->controlPointRequests(),
            (std::vector<Data>{{0x01, 0x34, 0x12}, {0x02, 0x05, 0x34, 0x12}}));
  auto user = scale->user(5);
  ASSERT_TRUE(user);
  // The fraction is cut off and not rounded, which would give 173.
  EXPECT_EQ(user->height, (Data{172, 0x00}));  // 172.9 cm as 1.72 m
  EXPECT_EQ(user->gender, Data{0x01});
  EXPECT_EQ(user->dateOfBirth, (Data{0xBC, 0x07, 5, 17}));
  auto written = log->values(ZKMDataType::UserData);
  ASSERT_EQ(written.size(), 1u);
  // What is reported back is the caller's own data with 172.9 intact, not the whole centimetres
  // stored on the device.
  EXPECT_EQ(written[0], Value(userData()));
  EXPECT_TRUE(log->values(ZKMDataType::DatabaseChangeIncrement).empty());
  EXPECT_EQ(stateOf(scale), "NotificationEnabledState");
}

TEST_F(SdkTransferTest, RegistrationAtAnIndexReportsThatIndex) {
  auto scale = scaleWithUsers(0);
  auto log = startSession(scale, {{Opt::RegisterNewUser, Value(true)},
                                  {Opt::UserIndex, Value(3)},
                                  {Opt::ConsentCode, Value(0x0042)}});
  run(3.0);
  EXPECT_EQ(log->values(ZKMDataType::RegisteredUserIndex), std::vector<Value>{Value(3u)});
  // Naming an index leads to a different request: 0x40, the index, then the code with the low byte
  // first. One request is enough here; no separate consent follows.
  EXPECT_EQ(scale->controlPointRequests(), (std::vector<Data>{{0x40, 0x03, 0x42, 0x00}}));
  EXPECT_EQ(scale->user(3)->consentCode, 0x0042);
}

// The device's change increment S against the caller's C decides which side's user data wins.
TEST_F(SdkTransferTest, ChangeIncrementDecidesWhatIsReadAndWritten) {
  // One row per outcome of comparing S with C. When the device is ahead, its data is reported and
  // kept. When it is behind or level, the caller's data is written, and the increment becomes C,
  // or one more than C if the caller flagged a change: 4 becomes 5.
  struct Case {
    const char* name;
    uint32_t server;
    uint32_t client;
    bool updated;
    bool withGender;
    std::string end;
    // Empty means that the session fails before anything is written, and the checks on written
    // data are skipped for that row.
    std::optional<uint32_t> written;  // the increment the device ends with
    bool deviceDataWins;
  } cases[] = {
      {"S 7 < C 9", 7, 9, false, true, "", 9, false},
      {"S = C = 4, updated", 4, 4, true, true, "", 5, false},
      {"S = C = 4", 4, 4, false, true, "", 4, false},
      {"S 9 > C 4", 9, 4, false, true, "", 9, true},
      {"S 0 without gender", 0, 0, false, false, "done 11", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scale for each row, so nothing a previous session wrote can affect the next
    // comparison.
    auto scale = sim::BodyCompositionScale::create(std::string("Scale ") + c.name);
    sim::ScaleUser known;
    known.consentCode = kConsentCode;
    known.databaseChangeIncrement = c.server;
    // 0x07C2 is 1986, so this is 2 January 1986. Birth date, height and gender all differ from
    // userData(), which makes it plain whose data ended up on the device.
    known.dateOfBirth = Data{0xC2, 0x07, 1, 2};
    known.height = Data{180, 0x00};
    known.gender = Data{0x00};
    scale->setUser(1, known);
    auto log = startSession(scale, {{Opt::UserIndex, Value(1)},
                                    {Opt::ConsentCode, Value(kConsentCode)},
                                    {Opt::DatabaseChangeIncrementValue, Value(c.client)},
                                    {Opt::UserDataUpdateFlag, Value(c.updated)},
                                    {Opt::UserData, Value(userData(c.withGender))}});
    run(3.0);
    EXPECT_EQ(log->end(), c.end);
    auto user = scale->user(1);
    ASSERT_TRUE(user);
    // For the row that fails, the increment must still be the one the device started with.
    EXPECT_EQ(user->databaseChangeIncrement, c.written.value_or(c.server));
    if (!c.written)
      continue;
    EXPECT_EQ(log->values(ZKMDataType::DatabaseChangeIncrement),
              std::vector<Value>{Value(*c.written)});
    auto written = log->values(ZKMDataType::UserData);
    ASSERT_EQ(written.size(), 1u);
    if (c.deviceDataWins) {
      EXPECT_EQ(written[0], Value(Dictionary{{ZKMUserDataKey::DateOfBirth,
                                              Value(*ZKMMeasurementDecoder::localDate(1986, 1, 2))},
                                             {ZKMUserDataKey::Height, Value(180.0f)},
                                             {ZKMUserDataKey::Gender, Value("male")}}));
      EXPECT_EQ(user->height, (Data{180, 0x00}));
    } else {
      // This holds for equal increments without the update flag too: the height goes from 180 to
      // 172 while the increment stays at 4.
      EXPECT_EQ(written[0], Value(userData()));
      EXPECT_EQ(user->height, (Data{172, 0x00}));
    }
    // Ends this row's session before the next one starts.
    scale->disconnect();
    run(0.5);
  }
}

TEST_F(SdkTransferTest, RefusedConsentFailsToAuthenticate) {
  auto scale = scaleWithUsers(1);
  // User 1 was stored with 0x1001, so 0x0BAD is refused. The session ends without reporting an
  // authenticated user.
  auto log = startSession(scale, {{Opt::UserIndex, Value(1)}, {Opt::ConsentCode, Value(0x0BAD)}});
  run(3.0);
  EXPECT_EQ(log->end(), "done 9");
  EXPECT_TRUE(log->values(ZKMDataType::AuthenticatedUserIndex).empty());
}

TEST_F(SdkTransferTest, DeletingTheUsersDataReportsItsIndex) {
  auto scale = scaleWithUsers(2);
  auto log = startSession(scale, {{Opt::UserIndex, Value(2)},
                                  {Opt::ConsentCode, Value(0x1002)},
                                  {Opt::DeleteUserData, Value(true)}});
  run(3.0);
  EXPECT_EQ(log->values(ZKMDataType::DeletedUserIndex), std::vector<Value>{Value(2u)});
  EXPECT_FALSE(scale->user(2));
}

TEST_F(SdkTransferTest, WithoutAConsentCodeRegistrationFails) {
  ::unsetenv("VANTALINE_SDK_DEFAULT_CONSENT_CODE");
  // With neither an option nor the environment variable there is no code to register with. The
  // session ends before sending the control point anything.
  auto scale = scaleWithUsers(0);
  auto log = startSession(scale, {{Opt::RegisterNewUser, Value(true)}});
  run(3.0);
  EXPECT_EQ(log->end(), "done 8");
  EXPECT_TRUE(scale->controlPointRequests().empty());
}

// A weight and a body-composition measurement with one time stamp make one record, whether the
// body composition comes in one packet or in two.
TEST_F(SdkTransferTest, WeightAndBodyCompositionOfOneMomentMakeOneRecord) {
  for (bool twoPackets : {false, true}) {
    SCOPED_TRACE(twoPackets ? "two packets" : "one packet");
    auto scale = sim::BodyCompositionScale::create(twoPackets ? "Scale B" : "Scale A");
    auto behaviour = sim::BodyCompositionScale::Behaviour{};
    behaviour.twoPacketBodyComposition = twoPackets;
    scale->setBehaviour(behaviour);
    sim::ScaleUser known;
    known.consentCode = kConsentCode;
    // Two moments ten minutes apart. Each yields a weight and a body composition, so records
    // joined by time stamp number two, where unjoined measurements would number at least four.
    for (uint16_t minute : {10, 20}) {
      sim::BodyCompositionReading reading;
      reading.timeStamp = stamp(minute);
      // Raw units: 231 becomes a BMI of 23.1, and 1740 becomes 174.0 cm. Weight, body fat,
      // metabolism and muscle mass are not set here, so the values expected below come from the
      // reading's defaults.
      reading.bmi = 231;
      reading.height = 1740;
      known.readings.push_back(reading);
    }
    scale->setUser(1, known);
    auto log = startSession(
        scale, {{Opt::UserIndex, Value(1)},
                {Opt::ReadMeasurementRecords, Value(true)},
                {Opt::AllowControlOfReadingPositionToMeasurementRecords, Value(true)}});
    run(3.0);
    EXPECT_EQ(log->values(ZKMDataType::SequenceNumberOfLatestRecord),
              std::vector<Value>{Value(2u)});
    // The session is still open at this point, and the records are handed over when the link ends.
    scale->disconnect();
    run(0.5);
    auto collected = records(*log);
    ASSERT_EQ(collected.size(), 2u);
    const Value& first = collected[0];
    EXPECT_EQ(first[Key::TimeStamp].asDate(),
              ZKMMeasurementDecoder::localDate(2026, 12, 17, 8, 10, 0));
    EXPECT_EQ(first[Key::Weight].floatValue(), 70.0f);
    EXPECT_EQ(first[Key::WeightUnit].stringValue(), "kg");
    EXPECT_EQ(first[Key::BMI].floatValue(), 23.1f);
    EXPECT_EQ(first[Key::Height].floatValue(), 174.0f);
    // A fraction and not a number of percent: 25.3 % is reported as 0.253.
    EXPECT_EQ(first[Key::BodyFatPercentage].floatValue(), 0.253f);
    EXPECT_EQ(first[Key::BasalMetabolism].unsignedIntValue(), 1500u);
    EXPECT_EQ(first[Key::MuscleMass].floatValue(), 45.0f);
    EXPECT_EQ(first[Key::UserIndex].unsignedIntValue(), 1u);
  }
}

TEST_F(SdkTransferTest, ExtendedRecordsComeAsOneMeasurementEach) {
  // Zero users still gives a scale configured for eight; user 1 is then added by hand with one
  // reading and a known code.
  auto scale = scaleWithUsers(0);
  sim::ScaleUser known;
  known.consentCode = kConsentCode;
  sim::BodyCompositionReading reading;
  reading.timeStamp = stamp(5);
  known.readings = {reading};
  scale->setUser(1, known);
  auto log =
      startSession(scale, {{Opt::UserIndex, Value(1)},
                           {Opt::ConsentCode, Value(kConsentCode)},
                           {Opt::ReadMeasurementRecords, Value(true)},
                           {Opt::AllowControlOfReadingPositionToMeasurementRecords, Value(true)},
                           {Opt::AccessToVelmoExtendedMeasurementRecords, Value(true)}});
  run(3.0);
  scale->disconnect();
  run(0.5);
  auto collected = records(*log);
  ASSERT_EQ(collected.size(), 1u);
  // Weight, body fat and a sequence number arrive in the same record, so nothing has to be joined
  // by time stamp.
  EXPECT_EQ(collected[0][Key::SequenceNumber].unsignedIntValue(), 1u);
  EXPECT_EQ(collected[0][Key::Weight].floatValue(), 70.0f);
  EXPECT_EQ(collected[0][Key::BodyFatPercentage].floatValue(), 0.253f);
}

// A measurement sent while the session still writes its subscriptions is kept.
TEST_F(SdkTransferTest, MeasurementDuringSubscribingIsCollected) {
  auto scale = scaleWithUsers(0);
  // The weight subscription (after the body composition one) takes two seconds to be answered.
  scale->onSetNotify(sim::BodyCompositionScale::WeightMeasurement,
                     [](const sim::GattCharacteristic&, bool) {
                       return sim::GattResponse::ok(std::chrono::seconds(2));
                     });
  auto log = startSession(scale, {{Opt::ReadMeasurementRecords, Value(true)}});
  run(1.0);
  // Makes sure the measurement below really falls into the window where the weight subscription is
  // still unanswered. Without this check the test could pass after subscribing had finished.
  ASSERT_EQ(stateOf(scale), "NotificationEnablingState");
  sim::BodyCompositionReading reading;
  reading.timeStamp = stamp(30);
  scale->measure(reading);
  run(3.0);
  scale->disconnect();
  run(0.5);
  auto collected = records(*log);
  ASSERT_EQ(collected.size(), 1u);
  // Body fat belongs to the body composition, whose subscription had already been made when the
  // measurement was sent.
  EXPECT_EQ(collected[0][Key::BodyFatPercentage].floatValue(), 0.253f);
}

// Thermometer.

TEST_F(SdkTransferTest, ThermometerReadingsAreText) {
  auto thermometer = sim::HealthThermometer::create();
  sim::TemperatureReading first;
  first.timeStamp = stamp(1);
  first.type = 1;
  sim::TemperatureReading second;
  // The special value for "not a number" in the medical 32-bit float format, which the decoder
  // turns into the text "Err".
  second.temperature = 0x007FFFFF;
  second.fahrenheit = true;
  // A time stamp of all zeros is no moment at all, so the record must come without a TimeStamp
  // key.
  second.timeStamp = std::array<uint16_t, 6>{};
  second.type = 3;
  thermometer->setReadings({first, second});
  auto log = startSession(thermometer, {{Opt::ReadMeasurementRecords, Value(true)}});
  run(4.0);
  EXPECT_EQ(log->values(ZKMDataType::DeviceCategory), std::vector<Value>{Value(5u)});
  EXPECT_EQ(log->end(), "done 1");
  auto collected = records(*log);
  ASSERT_EQ(collected.size(), 2u);
  EXPECT_EQ(collected[0],
            Value(Dictionary{
                {Key::BodyTemperatureUnit, Value("℃")},
                {Key::BodyTemperature, Value("36.6")},
                {Key::TimeStamp, Value(*ZKMMeasurementDecoder::localDate(2026, 12, 17, 8, 1, 0))},
                {Key::BodyTemperatureType, Value("Underarm")}}));
  // Whole dictionaries are compared, so this also proves that neither a time stamp nor a
  // measurement type was added to the failed reading.
  EXPECT_EQ(collected[1], Value(Dictionary{{Key::BodyTemperatureUnit, Value("℉")},
                                           {Key::BodyTemperature, Value("Err")}}));
}

// Pulse oximeter.

std::shared_ptr<sim::PulseOximeter> oximeterWithRecords(int stored, bool responseBeforeLast) {
  auto oximeter = sim::PulseOximeter::create("Pulse Oximeter", std::nullopt,
                                             sim::PulseOximeter::Variant::Maker);
  auto reading = [](uint16_t spo2, uint16_t pulseRate) {
    sim::SpotCheckReading r;
    r.spo2 = spo2;
    r.pulseRate = pulseRate;
    return r;
  };
  std::vector<sim::SpotCheckReading> readings;
  // Stored readings have saturations 95, 96, 97 and so on, while the live one has 99. With three
  // stored, the source of each collected record can be read from its value.
  for (int i = 0; i < stored; ++i)
    readings.push_back(reading(static_cast<uint16_t>(95 + i), 60));
  oximeter->setStoredReadings(readings);
  oximeter->setLiveReadings({reading(99, 70)});
  sim::PulseOximeter::Behaviour behaviour;
  // Chooses whether the control point's answer arrives before or after the last stored record,
  // since a session has to cope with both orders.
  behaviour.responseBeforeLastRecord = responseBeforeLast;
  oximeter->setBehaviour(behaviour);
  return oximeter;
}

TEST_F(SdkTransferTest, PulseOximeterFetchesAndDeletesItsStoredRecordsThenEnds) {
  for (bool responseBeforeLast : {false, true}) {
    SCOPED_TRACE(responseBeforeLast ? "response before the last record" : "response last");
    auto oximeter = oximeterWithRecords(3, responseBeforeLast);
    auto log = startSession(oximeter, {{Opt::ReadMeasurementRecords, Value(true)}});
    run(3.0);
    // Count all, fetch all, delete all. Deleting comes last, after the fetch has been answered,
    // and the collected records below show that none was lost to it.
    EXPECT_EQ(oximeter->racpRequests(),
              (std::vector<Data>{{0x04, 0x01}, {0x01, 0x01}, {0x02, 0x01}}));
    EXPECT_TRUE(oximeter->storedReadings().empty());
    // The session has nothing left to do but still exists, and it keeps its records until the link
    // ends.
    EXPECT_EQ(stateOf(oximeter), "InactiveState");
    oximeter->disconnect();
    run(0.5);
    auto collected = records(*log);
    // Three stored records and the live one. Even when the answer overtakes the last stored
    // record, that record, with 97, is present.
    ASSERT_EQ(collected.size(), 4u);
    EXPECT_EQ(collected[0][Key::PulseOximeterSpo2].floatValue(), 99.0f);  // the live one first
    EXPECT_EQ(collected[3][Key::PulseOximeterSpo2].floatValue(), 97.0f);
    // Both rounds create an oximeter with the same name, so the first leaves the radio before the
    // second is added.
    radio->removeDevice(oximeter->identifier());
  }
}

TEST_F(SdkTransferTest, PulseOximeterWithoutStoredRecordsEndsAtOnce) {
  auto oximeter = oximeterWithRecords(0, false);
  auto log = startSession(oximeter, {{Opt::ReadMeasurementRecords, Value(true)}});
  run(3.0);
  // A count of zero ends the exchange: neither a fetch nor a delete is sent.
  EXPECT_EQ(oximeter->racpRequests(), (std::vector<Data>{{0x04, 0x01}}));
  EXPECT_EQ(stateOf(oximeter), "InactiveState");
}

}  // namespace sdktransfertest
}  // namespace vantaline::sdk
