// The standard-mode sessions end to end: the session over the device access object, its
// standard-profile link device and the service drivers, against simulated devices on the
// simulated radio, in virtual time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "access/ZKMBleDevice.h"
#include "ble/BLECentral.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "manager/MBRTDeviceCreator.h"
#include "platform/dispatch/DispatchQueue.h"
#include "sim/radio/GlucoseMeter.h"
#include "sim/radio/PulseOximeter.h"
#include "sim/radio/SimulatedDevice.h"
#include "stp/CurrentTimeAnalyzer.h"
#include "stp/SystemIdAnalyzer.h"
#include "stpsession/MBRTBlpDevice.h"
#include "stpsession/MBRTGlpDevice.h"
#include "stpsession/MBRTPlxpDevice.h"
#include "tests/BleTestSupport.h"
#include "tests/StpSessionTestSupport.h"

namespace velmo::testing::stp {
namespace {

using platform::bluetooth::BluetoothUUID;
using ::testing::ElementsAre;
namespace CP = platform::bluetooth::CharacteristicProperty;

// A standard blood-pressure monitor: Blood Pressure, Current Time, Battery and Device
// Information. Once subscribed to, the measurement indicates the readings 100 ms apart and the
// monitor ends the link a second after the last one; a battery subscription is answered with the
// level.
class StandardMonitor : public sim::SimulatedDevice {
 public:
  static inline const BluetoothUUID Measurement{0x2A35};
  static inline const BluetoothUUID BatteryLevel{0x2A19};

  // With sendsBattery false the battery characteristic still exists and can be subscribed to, but
  // no level follows the subscription. That lets a test hold back the one value the session waits
  // for.
  StandardMonitor(std::vector<Data> readings, uint8_t battery, bool sendsBattery = true)
      : sim::SimulatedDevice("Standard Monitor"),
        readings_(std::move(readings)),
        sendsBattery_(sendsBattery) {
    // The services and characteristics a client finds on this monitor. The year in the current
    // time is stored low byte first: E8 07 is 0x07E8, 2024.
    auto& db = database();
    auto bp = db.addService(BluetoothUUID(0x1810));
    db.addCharacteristic(bp, Measurement, CP::Indicate);
    db.addCharacteristic(bp, BluetoothUUID(0x2A49), CP::Read, Data{0x00, 0x00});
    auto ct = db.addService(BluetoothUUID(0x1805));
    db.addCharacteristic(ct, BluetoothUUID(0x2A2B), CP::Read | CP::Write | CP::Notify,
                         Data{0xE8, 0x07, 1, 1, 0, 0, 0, 1, 0, 0});
    auto bas = db.addService(BluetoothUUID(0x180F));
    db.addCharacteristic(bas, BatteryLevel, CP::Read | CP::Notify, Data{battery});
    auto dis = db.addService(BluetoothUUID(0x180A));
    db.addCharacteristic(dis, BluetoothUUID(0x2A23), CP::Read,
                         Data{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    battery_ = battery;
  }

 protected:
  // Called when a client changes a subscription. Switching one off is ignored, so the switch-offs
  // the drivers send when they are created start neither the readings nor the countdown to the
  // disconnect.
  void didSetNotify(sim::GattCharacteristic& characteristic, bool enabled) override {
    if (!enabled)
      return;
    if (characteristic.uuid == BatteryLevel) {
      if (sendsBattery_)
        after(std::chrono::milliseconds(10), [this] { notify(BatteryLevel, Data{battery_}); });
      return;
    }
    if (!(characteristic.uuid == Measurement))
      return;
    // Times count from the subscription. Three readings go out at 500, 600 and 700 ms; the loop
    // leaves `at` at 800, and 900 more puts the disconnect at 1700 ms, one second after the last
    // reading.
    auto at = std::chrono::milliseconds(500);
    for (const auto& value : readings_) {
      // The value is captured by copy because the task runs long after the loop has moved on.
      after(at, [this, value] { notify(Measurement, value); });
      at += std::chrono::milliseconds(100);
    }
    after(at + std::chrono::milliseconds(900), [this] { disconnect(); });
  }

 private:
  std::vector<Data> readings_;
  bool sendsBattery_;
  uint8_t battery_ = 0;
};

// Records the system identifiers a link-device request hands back.
class SystemIdRecorder : public ZKMSystemIdGetListener {
 public:
  // A failure flag, a null analyzer and an analyzer without an identifier are all recorded as
  // "failed", so a test compares one string for each call.
  void onGet(const std::shared_ptr<SystemIdAnalyzer>& systemId, bool isSuccess) override {
    std::lock_guard lock(mutex);
    results.push_back(isSuccess && systemId && systemId->mSystemId ? *systemId->mSystemId
                                                                   : std::string("failed"));
  }
  std::mutex mutex;
  std::vector<std::string> results;
};

// One complete reading. Flags 0E announce a time stamp, a pulse rate and a user id; then come 120,
// 80 and 93 for the pressures, low byte first, 2024-03-05 07:08:09, pulse 70 and user 1.
const std::vector<Data> kReadings = {
    bytes("0E"
          "7800"
          "5000"
          "5D00"
          "E8070305070809"
          "4600"
          "01")};

class StpSessionEndToEndTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    MBRTDeviceCreator::registerDeviceDrivers();
  }
  // Releases from the top layer down: the session, the access object it was created over, then the
  // BLE session below that. The base fixture takes its part down last, while nothing here uses it
  // any more.
  void TearDown() override {
    session.reset();
    zkm.reset();
    bleSession.reset();
    BleFixture::TearDown();
  }

  // The access object of a simulated device; the factory waits on the platform clock, so it runs
  // on a worker while the clock is driven.
  void attach(const std::shared_ptr<sim::SimulatedDevice>& device) {
    radio->addDevice(device);
    // The device is retrieved by its identifier below, without a scan, so the radio has to know it
    // beforehand.
    radio->markKnown(device->identifier());
    // Creating the manager may queue work; running the clock until idle lets that work finish
    // before the central is asked for the device.
    BLEManager::getInstance();
    clock->runUntilIdle();
    auto found = BLEManager::getInstance()->getBleCentral()->getRetrieve({device->identifier()});
    ASSERT_EQ(found.size(), 1u);
    bleSession = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    // The flag and the result live on the heap and are captured by value. If the wait below times
    // out and attach() returns, a worker that finishes late still writes to memory that exists.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto made = std::make_shared<std::shared_ptr<ZKMDevice>>();
    auto ble = bleSession;
    platform::DispatchQueue::create("factory caller")->async([ble, done, made] {
      *made = ZKMBleDevice::createZKMBleDevice(ble);
      // Set after the result is stored. The atomic store and load order the two, so the test
      // thread sees the finished pointer once it sees true.
      done->store(true);
    });
    ASSERT_TRUE(clock->runUntil([&] { return done->load(); }, std::chrono::seconds(10)));
    zkm = *made;
    ASSERT_NE(zkm, nullptr);
  }

  // Waits until the app has seen at least `count` state changes in total, not since the last call.
  // A connection adds two (1->2, 2->3) and a finished transfer two more (3->4, 4->1), so a second
  // round waits for 6 and then 8. The limit of 120 seconds is virtual time.
  bool runUntilStates(size_t count) {
    return clock->runUntil(
        [&] {
          std::lock_guard lock(app->mutex);
          return app->states.size() >= count;
        },
        std::chrono::seconds(120));
  }

  // Serves as every listener the session asks for: states, records and completions. Its lists grow
  // over the whole test and are guarded by its mutex, so tests lock it before reading them.
  std::shared_ptr<App> app = std::make_shared<App>();
  std::shared_ptr<BLEDeviceSession> bleSession;
  std::shared_ptr<ZKMDevice> zkm;
  std::shared_ptr<MBRTStpDevice> session;
};

TEST_F(StpSessionEndToEndTest, BloodPressureMonitorDeliversTheListedUsersValidRecord) {
  // User 2; user 1 without a time stamp; user 1 with time stamp and pulse.
  auto monitor = std::make_shared<StandardMonitor>(std::vector<Data>{bytes("0E"
                                                                           "7800"
                                                                           "5000"
                                                                           "5D00"
                                                                           "E8070305070000"
                                                                           "4600"
                                                                           "02"),
                                                                     bytes("0C"
                                                                           "7800"
                                                                           "5000"
                                                                           "5D00"
                                                                           "4600"
                                                                           "01"),
                                                                     bytes("0E"
                                                                           "7800"
                                                                           "5000"
                                                                           "5D00"
                                                                           "E8070305070809"
                                                                           "4600"
                                                                           "01")},
                                                   80);
  // Of the three readings only the last can pass. The first belongs to user 2, who is not in the
  // list given to getVitalData, and the second has flags 0C, pulse and user id without a time
  // stamp.
  attach(monitor);
  session = MBRTBlpDevice::create(zkm);

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  // The transfer may be asked for only after the connection has gone through both of its state
  // changes; connect() returning 0 just means that the attempt was accepted.
  ASSERT_TRUE(runUntilStates(2));
  ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  // The wait ends as soon as the fourth state is recorded. Running until idle lets callbacks that
  // are still queued arrive, so the checks below see the final lists and an unexpected extra
  // record would show up.
  clock->runUntilIdle();

  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->states, (std::vector<std::string>{"1->2", "2->3", "3->4", "4->1"}));
  EXPECT_EQ(app->stateCodes.back(), 0);
  ASSERT_EQ(app->records.size(), 1u);
  // A blood pressure reading has no sequence number of its own, so 0 is reported. It holds a
  // single moment, which is used as both start and end date.
  EXPECT_EQ(app->records[0]["1"], Value(Dictionary{{"sequenceNo", Value(0)},
                                                   {"startDate", Value("20240305070809")},
                                                   {"endDate", Value("20240305070809")},
                                                   {"0001", item(120, 0, 0x5010)},
                                                   {"0002", item(80, 0, 0x5010)},
                                                   {"0010", item(93, 0, 0x5010)},
                                                   {"0003", item(70, 0, 0xF0A0)}}));
  // The serial id is the eight bytes of the System ID characteristic written as hexadecimal text,
  // in the order the monitor stores them.
  EXPECT_EQ(app->records[0]["serialId"], Value("0102030405060708"));
  ASSERT_EQ(app->completions.size(), 1u);
  // The battery level 80 comes with the completion as text, under the key "0" rather than under
  // the user's number.
  EXPECT_EQ(app->completions[0]["0"], Value(Dictionary{{"1021", setting("80")}}));
}

TEST_F(StpSessionEndToEndTest, BatteryNeverReadEndsTheConnectionWithItsCode) {
  // The last argument keeps the monitor silent after the battery subscription. Its only reading
  // goes out at 500 ms and the link ends at 1500 ms, with the level still missing.
  attach(std::make_shared<StandardMonitor>(kReadings, 80, false));
  session = MBRTBlpDevice::create(zkm);
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();
  std::lock_guard lock(app->mutex);
  // The reading is handed over as it arrives, so a missing battery level does not take it back.
  // What the caller misses is the completion, and the last state change carries an error code in
  // place of 0.
  EXPECT_EQ(app->records.size(), 1u);
  EXPECT_TRUE(app->completions.empty());  // no finish without a battery level
  EXPECT_EQ(app->stateCodes.back(), 0x20000000D);
}

TEST_F(StpSessionEndToEndTest, LinkDeviceRequestsNeedTheServiceAndAnIdleDriver) {
  attach(std::make_shared<StandardMonitor>(kReadings, 80));
  auto link = zkm->getStpApi();
  // Two separate listeners make it visible which request a result was handed to. The returned code
  // 0x100000000 only says that the request was taken; success or failure reaches the listener
  // later.
  auto first = std::make_shared<SystemIdRecorder>();
  auto second = std::make_shared<SystemIdRecorder>();
  // Before any connection there is no service set.
  EXPECT_EQ(link->disGetSystemId(first)->errorCode(), 0x10000000B);
  // The link device was fetched before this session existed, and the same object starts to answer
  // once the session has connected: the service set comes and goes with the link.
  session = MBRTBlpDevice::create(zkm);
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  clock->runUntilIdle();
  // A service the monitor lacks.
  EXPECT_EQ(link->glsGetNumberOfStoredRecords(0, nullptr)->errorCode(), 0x10000000B);
  // The second read finds the driver busy: its listener hears the failure and takes the slot
  // from the first, whose result is then dropped.
  EXPECT_EQ(link->disGetSystemId(first)->errorCode(), 0x100000000);
  EXPECT_EQ(link->disGetSystemId(second)->errorCode(), 0x100000000);
  clock->runUntilIdle();
  EXPECT_TRUE(first->results.empty());
  EXPECT_EQ(second->results, std::vector<std::string>{"failed"});
  // The failed second read leaves nothing behind: with the driver idle again, the same listener
  // that lost its result now gets the identifier.
  EXPECT_EQ(link->disGetSystemId(first)->errorCode(), 0x100000000);
  clock->runUntilIdle();
  EXPECT_EQ(first->results, std::vector<std::string>{"0102030405060708"});
  // Cancelling brings the last two state changes. After that the service set is gone, and a
  // request is turned down with the same code as before the first connection.
  EXPECT_EQ(session->connectCancel()->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();
  EXPECT_EQ(link->disGetSystemId(first)->errorCode(), 0x10000000B);
}

TEST_F(StpSessionEndToEndTest, PulseOximeterReportsStoredAndLiveReadingsThenEmptiesItsStorage) {
  auto oximeter = sim::PulseOximeter::create();
  // Four different SpO2 values, three stored and one live, so that each record can be told from
  // the others and a lost or doubled one is noticed.
  std::vector<sim::SpotCheckReading> stored(3);
  stored[0].spo2 = 96;
  stored[1].spo2 = 97;
  stored[2].spo2 = 98;
  oximeter->setStoredReadings(stored);
  sim::SpotCheckReading live;
  live.spo2 = 99;
  oximeter->setLiveReadings({live});
  auto behaviour = sim::PulseOximeter::Behaviour();
  behaviour.shortReports = 1;  // the first report leaves one record out and is asked again
  oximeter->setBehaviour(behaviour);
  attach(oximeter);
  session = MBRTPlxpDevice::create(zkm);

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  // This resume point names only the user and holds no position, unlike the ones the glucose tests
  // pass in.
  auto resume = *MBRTResume::initWithUserId(1);
  ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();

  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->records.size(), 4u);
  // Four records, each reported with a total of 4: the total counts stored and live readings
  // together, and the short first report does not lower it.
  EXPECT_EQ(app->totals, std::vector<int64_t>(4, 4));
  std::vector<int64_t> spo2;
  for (const auto& r : app->records)
    spo2.push_back(r["1"]["0601"]["measurement"].longLongValue());
  // The order in which stored and live readings arrive is not part of this check, so the values
  // are sorted before they are compared.
  std::sort(spo2.begin(), spo2.end());
  EXPECT_EQ(spo2, (std::vector<int64_t>{96, 97, 98, 99}));
  EXPECT_EQ(app->records[0]["serialId"], Value(zkm->getDeviceAddress()));
  ASSERT_EQ(app->resumeLists.size(), 1u);
  // The resume point comes back as it was given. Stored readings are kept from being delivered a
  // second time by the deletion checked below, not by a position in the resume point.
  EXPECT_EQ(app->resumeLists[0][0]->toString(), resume->toString());
  EXPECT_EQ(app->stateCodes.back(), 0);
  auto requests = oximeter->racpRequests();
  // 02 01 is the request to delete all stored records. Looking for the request as well as for the
  // empty storage shows that the session asked for the deletion.
  EXPECT_NE(std::find(requests.begin(), requests.end(), Data{0x02, 0x01}), requests.end());
  EXPECT_TRUE(oximeter->storedReadings().empty());
}

TEST_F(StpSessionEndToEndTest, OximeterWithTheMakersServiceGetsThePulseOximeterDriver) {
  auto oximeter =
      sim::PulseOximeter::create("Oximeter", std::nullopt, sim::PulseOximeter::Variant::Maker);
  // One stored and one live reading with default values, enough to show that both paths work
  // through the maker's service.
  oximeter->setStoredReadings({sim::SpotCheckReading{}});
  oximeter->setLiveReadings({sim::SpotCheckReading{}});
  attach(oximeter);
  session = MBRTPlxpDevice::create(zkm);
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  // This call names a list of users instead of a resume point, so the end of the transfer arrives
  // as a completion and not as a resume list. The storage is emptied in this form too.
  ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();
  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->records.size(), 2u);
  EXPECT_EQ(app->completions.size(), 1u);
  EXPECT_TRUE(oximeter->storedReadings().empty());
}

TEST_F(StpSessionEndToEndTest, GlucoseMeterReadsFromTheResumePoint) {
  const BluetoothUUID currentTime(0x2A2B);
  auto meter = sim::GlucoseMeter::create();
  auto& db = meter->database();
  auto cts = db.addService(BluetoothUUID(0x1805));
  // The clock starts at 2024-01-01 00:00:00. The same bytes are notified later, so a different
  // value at the end can only have been written by the session.
  db.addCharacteristic(cts, currentTime, CP::Read | CP::Write | CP::Notify,
                       Data{0xE8, 0x07, 1, 1, 0, 0, 0, 1, 0, 0});
  auto bas = db.addService(BluetoothUUID(0x180F));
  db.addCharacteristic(bas, BluetoothUUID(0x2A19), CP::Read, Data{77});
  std::vector<sim::GlucoseRecord> records;
  // Fifteen records, of which the odd-numbered ones carry a context with meal 2. The first two
  // records after the resume point, 11 and 12, therefore cover both cases.
  for (uint16_t seq = 1; seq <= 15; ++seq) {
    sim::GlucoseRecord r;
    r.sequenceNumber = seq;
    if (seq % 2 == 1)
      r.context = sim::GlucoseContextRecord{2, std::nullopt, std::nullopt};
    records.push_back(r);
  }
  meter->setRecords(records);
  auto behaviour = sim::GlucoseMeter::Behaviour();
  // The meter sends a context ahead of its reading, so the driver has to keep the context until
  // the reading it belongs to arrives.
  behaviour.contextFirst = true;
  meter->setBehaviour(behaviour);
  attach(meter);
  session = MBRTGlpDevice::create(zkm);

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  auto resume = *MBRTResume::initWithUserId(1);
  // The resume point names the first reading still wanted: 11 leaves out 1 to 10 and leaves five,
  // 11 to 15.
  resume->setResumeInfo(1, kNextSequenceNo, Value(11));
  ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
  // The meter sends its current time once subscribed; the session answers with a write.
  ASSERT_TRUE(
      clock->runUntil([&] { return meter->isSubscribed(currentTime); }, std::chrono::seconds(60)));
  // Sent only after the wait above, since a client that has not subscribed gets no notification.
  meter->notify(currentTime, Data{0xE8, 0x07, 1, 1, 0, 0, 0, 1, 0, 0});
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();

  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->records.size(), 5u);
  // The first record is number 11. Being odd it has a meal, which appears as "0902"; its
  // concentration of 90 is under "0901".
  EXPECT_EQ(app->records[0]["1"], Value(Dictionary{{"sequenceNo", Value(11)},
                                                   {"startDate", Value("20261201083000")},
                                                   {"endDate", Value("20261201083000")},
                                                   {"0901", item(90, 0, 0x6001)},
                                                   {"0903", item(1, 0, 0)},
                                                   {"0904", item(1, 0, 0)},
                                                   {"0902", item(2, 0, 0)}}));
  // Number 12 has no context, so the meal entry is absent rather than present with an empty value.
  EXPECT_FALSE(app->records[1]["1"].contains("0902"));
  // The total counts the five readings of this transfer, not the fifteen the meter holds.
  EXPECT_EQ(app->totals, std::vector<int64_t>(5, 5));
  ASSERT_EQ(app->resumeLists.size(), 1u);
  // The next wanted number is one past the last reading: 15 + 1 = 16.
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(16));
  // This meter's battery level can be read but not subscribed to, and its 77 still reaches the
  // completion.
  EXPECT_EQ(app->completions[0]["0"], Value(Dictionary{{"1021", setting("77")}}));
  EXPECT_EQ(app->stateCodes.back(), 0);
  // The time was written (the value differs from the one the meter started with).
  EXPECT_NE(meter->database().characteristic(currentTime)->value,
            (Data{0xE8, 0x07, 1, 1, 0, 0, 0, 1, 0, 0}));
}

// A meter whose clock was never set sends a current time that is no date (the standard's zeros
// for "not known", or a month out of range). That is when the phone's time is needed most: the
// session writes it and reads the readings, instead of giving up on the connection.
// A link lost in the middle of a report ends the transfer without a completion, so the caller
// keeps its resume point; the next transfer from it reads every reading the first one missed.
TEST_F(StpSessionEndToEndTest, GlucoseTransferCutMidwayIsTakenUpFromTheOldResumePoint) {
  auto meter = sim::GlucoseMeter::create();
  std::vector<sim::GlucoseRecord> records(10);
  for (uint16_t i = 0; i < 10; ++i)
    records[i].sequenceNumber = static_cast<uint16_t>(i + 1);
  meter->setRecords(records);
  attach(meter);
  session = MBRTGlpDevice::create(zkm);
  auto resume = *MBRTResume::initWithUserId(1);
  // The caller's resume point. It starts at 1 and is passed unchanged to both transfers, as a
  // caller would do that was never given a newer one.
  resume->setResumeInfo(1, kNextSequenceNo, Value(1));

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
  // Waits for four of the ten readings, which puts the disconnect in the middle of the report.
  ASSERT_TRUE(clock->runUntil(
      [&] {
        std::lock_guard lock(app->mutex);
        return app->records.size() >= 4;
      },
      std::chrono::seconds(60)));
  meter->disconnect();
  ASSERT_TRUE(clock->runUntil(
      [&] {
        std::lock_guard lock(app->mutex);
        return !app->states.empty() && app->states.back() == "4->1";
      },
      std::chrono::seconds(60)));
  clock->runUntilIdle();
  // More readings may arrive between the fourth and the end of the link, so the number is taken
  // from the list instead of being assumed to be 4. It marks where the second transfer's records
  // begin.
  size_t firstTransfer;
  {
    std::lock_guard lock(app->mutex);
    firstTransfer = app->records.size();
    EXPECT_LT(firstTransfer, 10u);
    // No resume list may be handed out for a cut transfer: a caller that stored one could skip the
    // readings that never came. The error code in the last state change tells it that the transfer
    // failed.
    EXPECT_TRUE(app->resumeLists.empty());
    EXPECT_NE(app->stateCodes.back(), 0);
  }

  // The same session object is connected again; nothing needs to be created anew after a lost
  // link.
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil(
      [&] {
        std::lock_guard lock(app->mutex);
        // Four changes from the first round and two from the new connection make six.
        return app->states.size() >= 6;
      },
      std::chrono::seconds(60)));
  ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil(
      [&] {
        std::lock_guard lock(app->mutex);
        return app->resumeLists.size() == 1 && app->states.back() == "4->1";
      },
      std::chrono::seconds(60)));
  clock->runUntilIdle();
  std::lock_guard lock(app->mutex);
  std::vector<int64_t> second;
  for (size_t i = firstTransfer; i < app->records.size(); ++i)
    second.push_back(app->records[i]["1"]["sequenceNo"].longLongValue());
  // The second transfer starts at 1 again and delivers all ten, including those already received
  // before the cut. A caller sees these twice, which is the price of missing none, and has to
  // recognize them by sequence number.
  EXPECT_THAT(second, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(11));
  EXPECT_EQ(app->stateCodes.back(), 0);
}

// Runs the end-to-end fixture once for each current-time value given as parameter, each of them a
// value that is no date.
class StpUnsetClockTest : public StpSessionEndToEndTest,
                          public ::testing::WithParamInterface<Data> {};

TEST_P(StpUnsetClockTest, MeterGetsThePhonesTimeAndIsRead) {
  const BluetoothUUID currentTime(0x2A2B);
  const Data unset = GetParam();
  auto meter = sim::GlucoseMeter::create();
  auto& db = meter->database();
  auto cts = db.addService(BluetoothUUID(0x1805));
  // The meter starts with the same bytes that it notifies below, so any other value found at the
  // end was written by the session.
  db.addCharacteristic(cts, currentTime, CP::Read | CP::Write | CP::Notify, unset);
  std::vector<sim::GlucoseRecord> records(2);
  records[0].sequenceNumber = 1;
  records[1].sequenceNumber = 2;
  meter->setRecords(records);
  attach(meter);
  session = MBRTGlpDevice::create(zkm);

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  // The resume point holds no sequence number, so the transfer starts with the meter's first
  // reading.
  ASSERT_EQ(session->getVitalData(1, *MBRTResume::initWithUserId(1), app)->errorCode(), 0);
  ASSERT_TRUE(
      clock->runUntil([&] { return meter->isSubscribed(currentTime); }, std::chrono::seconds(60)));
  // The notification has to follow the subscription or it would be lost, and the session would
  // never see the unusable time.
  meter->notify(currentTime, unset);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();

  std::lock_guard lock(app->mutex);
  EXPECT_THAT(app->states, ElementsAre("1->2", "2->3", "3->4", "4->1"));
  EXPECT_EQ(app->stateCodes.back(), 0);
  std::vector<int64_t> delivered;
  for (const auto& record : app->records)
    delivered.push_back(record["1"]["sequenceNo"].longLongValue());
  EXPECT_THAT(delivered, ElementsAre(1, 2));
  // The phone's time was written over the unset clock.
  auto written = meter->database().characteristic(currentTime)->value;
  // Two checks are needed: the value has changed, and what replaced it parses as a real time.
  // Another impossible date would pass the first check alone.
  EXPECT_NE(written, unset);
  EXPECT_TRUE(CurrentTimeAnalyzer::analyze(written)) << written.hex();
}

// The first value is all zeros. The second has a known year, D0 07 for 2000, with month and day 0.
// The third has the year 2024 with month 13, day 40, hour 25, minute 61 and second 61.
INSTANTIATE_TEST_SUITE_P(Clocks,
                         StpUnsetClockTest,
                         ::testing::Values(Data{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                           Data{0xD0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0},
                                           Data{0xE8, 0x07, 13, 40, 25, 61, 61, 0, 0, 0}));

// A meter whose clock was never set or went wrong stamps days that do not exist; such a reading
// is refused, not stored under a date the calendar rolled over to.
TEST_F(StpSessionEndToEndTest, GlucoseReadingsWithImpossibleTimeStampsAreRefused) {
  auto meter = sim::GlucoseMeter::create();
  auto bas = meter->database().addService(BluetoothUUID(0x180F));
  meter->database().addCharacteristic(bas, BluetoothUUID(0x2A19), CP::Read, Data{50});
  // Each row is year, month, day, hour, minute, second. The eight rows between the valid first and
  // last break one part each: month 13, month 0, 30 February, day 0, hour 24, minute 60, second 60
  // and year 0. 30 February is within the plain ranges, so only a check against the calendar
  // catches it.
  const std::array<uint16_t, 6> baseTimes[] = {
      {2026, 12, 1, 8, 30, 0},  // valid
      {2026, 13, 1, 8, 30, 0},  {2026, 0, 1, 8, 30, 0},  {2026, 2, 30, 8, 30, 0},
      {2026, 12, 0, 8, 30, 0},  {2026, 12, 1, 24, 0, 0}, {2026, 12, 1, 8, 60, 0},
      {2026, 12, 1, 8, 30, 60}, {0, 12, 1, 8, 30, 0},    {2026, 12, 2, 23, 59, 59},  // valid
  };
  std::vector<sim::GlucoseRecord> records;
  uint16_t seq = 1;
  for (const auto& t : baseTimes) {
    sim::GlucoseRecord r;
    // Numbers follow the order of the rows, so the two valid rows become readings 1 and 10 and the
    // refused ones 2 to 9.
    r.sequenceNumber = seq++;
    r.baseTime = t;
    records.push_back(r);
  }
  meter->setRecords(records);
  attach(meter);
  session = MBRTGlpDevice::create(zkm);

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  auto resume = *MBRTResume::initWithUserId(1);
  resume->setResumeInfo(1, kNextSequenceNo, Value(1));
  ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();

  std::shared_ptr<MBRTResume> next;
  {
    std::lock_guard lock(app->mutex);
    std::vector<std::string> delivered;
    // Number and date are joined into one string, so a reading delivered under a rolled-over date
    // would fail the comparison as clearly as an extra one.
    for (const auto& record : app->records)
      delivered.push_back(std::to_string(record["1"]["sequenceNo"].longLongValue()) + " " +
                          *record["1"]["startDate"].asString());
    EXPECT_THAT(delivered, ElementsAre("1 20261201083000", "10 20261202235959"));
    // The refused readings are passed over: the next transfer starts after the last reading.
    ASSERT_EQ(app->resumeLists.size(), 1u);
    ASSERT_EQ(app->resumeLists[0].size(), 1u);
    next = app->resumeLists[0][0];
    EXPECT_EQ(next->getResumeInfo(1, kNextSequenceNo), Value(11));
  }

  // The next transfer from that point finds nothing new and reads no reading again.
  size_t requestsBefore = meter->racpRequests().size();
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  // State changes are counted over the whole test: four from the first round, so the new
  // connection ends at 6 and the new transfer at 8.
  ASSERT_TRUE(runUntilStates(6));
  ASSERT_EQ(session->getVitalData(1, next, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(8));
  clock->runUntilIdle();
  std::lock_guard lock(app->mutex);
  // Still the two records of the first transfer. The resume point stays at 11, so an empty
  // transfer neither loses the position nor moves it.
  EXPECT_EQ(app->records.size(), 2u);
  ASSERT_EQ(app->resumeLists.size(), 2u);
  EXPECT_EQ(app->resumeLists[1][0]->getResumeInfo(1, kNextSequenceNo), Value(11));
  // The last count starts at 0x0A, which is 10, one below the resume point 11. Reading 10 is still
  // on the meter and is the only one counted, so nothing new is waiting and no request starting
  // with 01 follows.
  auto requests = meter->racpRequests();
  std::vector<Data> second(requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore),
                           requests.end());
  // Count all (for the settings, then for the read), then count from the last reading already
  // read; no report is asked for.
  EXPECT_THAT(second,
              ElementsAre(Data{0x04, 0x03, 0x01, 0x00, 0x00}, Data{0x04, 0x03, 0x01, 0x00, 0x00},
                          Data{0x04, 0x03, 0x01, 0x0A, 0x00}));
}

// A meter announces a context for a reading and never sends it: the reading still reaches the
// caller, and the next transfer starts after the last reading instead of at that one.
TEST_F(StpSessionEndToEndTest, GlucoseReadingWhoseContextNeverComesIsDeliveredAndPassed) {
  auto meter = sim::GlucoseMeter::create();
  auto bas = meter->database().addService(BluetoothUUID(0x180F));
  meter->database().addCharacteristic(bas, BluetoothUUID(0x2A19), CP::Read, Data{50});
  std::vector<sim::GlucoseRecord> records;
  for (uint16_t seq = 1; seq <= 4; ++seq) {
    sim::GlucoseRecord r;
    r.sequenceNumber = seq;
    // The minute is 50 plus the sequence number, so reading 1 is stamped 23:51 and reading 4 is
    // stamped 23:54, and every date in the result can be traced to its record.
    r.baseTime = std::array<uint16_t, 6>{2026, 12, 31, 23, static_cast<uint16_t>(50 + seq), 0};
    // Reading 2 announces a context but its record holds none, so the driver waits for something
    // the meter never sends.
    if (seq == 2)
      r.contextFollows = true;
    records.push_back(r);
  }
  meter->setRecords(records);
  attach(meter);
  session = MBRTGlpDevice::create(zkm);

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  auto resume = *MBRTResume::initWithUserId(1);
  resume->setResumeInfo(1, kNextSequenceNo, Value(1));
  ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();

  std::lock_guard lock(app->mutex);
  std::vector<std::string> delivered;
  for (const auto& record : app->records)
    delivered.push_back(std::to_string(record["1"]["sequenceNo"].longLongValue()) + " " +
                        *record["1"]["startDate"].asString());
  // Reading 2 comes last because it is held back for its context while 3 and 4 pass it. It is
  // given out without the context rather than dropped.
  EXPECT_THAT(delivered, ElementsAre("1 20261231235100", "3 20261231235300", "4 20261231235400",
                                     "2 20261231235200"));
  ASSERT_EQ(app->resumeLists.size(), 1u);
  // The next number is 4 + 1 = 5, although reading 2 was delivered last. The position follows the
  // highest sequence number; taken from the last delivery it would be 3, and readings 3 and 4
  // would be read again.
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(5));
  EXPECT_EQ(app->stateCodes.back(), 0);
}

// A meter that keeps no meal contexts offers no context characteristic; its readings are read
// and the next transfer starts after the last one.
TEST_F(StpSessionEndToEndTest, GlucoseMeterWithoutContextsIsRead) {
  // The context characteristic is left out altogether, so the session cannot count on subscribing
  // to it before it asks for the records.
  auto meter = sim::GlucoseMeter::create("Glucose Meter", std::nullopt, /*offersContext=*/false);
  auto bas = meter->database().addService(BluetoothUUID(0x180F));
  meter->database().addCharacteristic(bas, BluetoothUUID(0x2A19), CP::Read, Data{50});
  std::vector<sim::GlucoseRecord> records;
  for (uint16_t seq = 7; seq <= 8; ++seq) {
    sim::GlucoseRecord r;
    r.sequenceNumber = seq;
    // The sequence number is also the minute, so reading 7 is stamped 00:07 on 1 January 2027.
    r.baseTime = std::array<uint16_t, 6>{2027, 1, 1, 0, static_cast<uint16_t>(seq), 0};
    records.push_back(r);
  }
  meter->setRecords(records);
  attach(meter);
  session = MBRTGlpDevice::create(zkm);

  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  auto resume = *MBRTResume::initWithUserId(1);
  // Starts at the first reading the meter holds, so both are expected. The numbers begin at 7,
  // which shows that a meter's records need not start at 1.
  resume->setResumeInfo(1, kNextSequenceNo, Value(7));
  ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  clock->runUntilIdle();

  std::lock_guard lock(app->mutex);
  std::vector<std::string> delivered;
  for (const auto& record : app->records)
    delivered.push_back(std::to_string(record["1"]["sequenceNo"].longLongValue()) + " " +
                        *record["1"]["startDate"].asString());
  EXPECT_THAT(delivered, ElementsAre("7 20270101000700", "8 20270101000800"));
  ASSERT_EQ(app->resumeLists.size(), 1u);
  // One past the last reading, 8 + 1 = 9, just as with a meter that offers contexts.
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(9));
  EXPECT_EQ(app->stateCodes.back(), 0);
}

}  // namespace
}  // namespace velmo::testing::stp
