// Scans through the device access manager on the simulated radio, in virtual time: filters over
// manufacturer data, the parsed record, the end of a scan and stops.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "access/ZKMBleDevice.h"
#include "access/ZKMBleManager.h"
#include "api/ErrorInfo.h"
#include "ble/BLEServiceUuids.h"
#include "ble/MakerIdentifiers.h"
#include "manager/MBRTDeviceCreator.h"
#include "platform/app/ApplicationState.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/dispatch/DispatchQueue.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;

// Manufacturer data begins with the company identifier, low byte first, so the test payloads start
// with LO and then HI.
constexpr uint8_t LO = MakerIdentifiers::COMPANY_IDENTIFIER & 0xFF;
constexpr uint8_t HI = MakerIdentifiers::COMPANY_IDENTIFIER >> 8;

// Collects what a scan hands to its listener. One callback serves both purposes: a call with a
// device is a sighting, a call without one is the end of the scan. The listener captures this, so
// a Recorder must outlive the last call made to it; the tests run the clock until idle before they
// finish.
class Recorder {
 public:
  Recorder()
      : listener(std::make_shared<ZKMBleManager::ScanBlock>(
            [this](const std::shared_ptr<ZKMDevice>& device,
                   const Value&,
                   const Value& record,
                   const std::shared_ptr<ErrorInfo>& info) {
              std::lock_guard lock(mutex);
              // Entries are keyed by local name, so repeated sightings of a device overwrite each
              // other and only the latest record stays. A record without a name is kept under the
              // empty text.
              if (device) {
                records[record["localName"].stringOr("")] = record;
                devices[record["localName"].stringOr("")] = device;
              } else {
                // An end without a result object is stored as -1, which matches none of the codes
                // the tests expect. Ends are appended, not overwritten, so a scan that ended twice
                // would fail the one-element checks.
                ends.push_back(info ? info->errorCode() : -1);
                EXPECT_TRUE(record.isAbsent());
              }
            })) {}

  // Takes the mutex itself, and std::mutex is not recursive, so a test must call this before it
  // locks the recorder. The names come out in the map's sorted order, which lets ElementsAre list
  // them exactly, whatever order the devices were seen in.
  std::vector<std::string> names() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const auto& [name, record] : records)
      out.push_back(name);
    return out;
  }

  ZKMBleManager::ScanListener listener;
  std::mutex mutex;
  std::map<std::string, Value> records;
  std::map<std::string, std::shared_ptr<ZKMDevice>> devices;
  std::vector<int64_t> ends;
};

class ZKMBleManagerScanTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    MBRTDeviceCreator::registerDeviceDrivers();
    platform::ApplicationState::shared().becomeActive();
    // T1-04 and T1-14 differ only in their fourth byte, so a filter that parts them depends on
    // that byte. The last three are the awkward cases: another company's identifier, data that
    // stops after the third byte, and no manufacturer data.
    advertise("T1-04", Data{LO, HI, 1, 0x04, 1, 0, 0});
    advertise("T1-14", Data{LO, HI, 1, 0x14, 1, 0, 0});
    advertise("T3-2B", Data{LO, HI, 3, 0x2B, 1, 0, 0, 0});
    advertise("APPLE", Data{0x4C, 0x00, 1, 0x04});
    advertise("SHORT", Data{LO, HI, 1});
    advertise("NOMSD", std::nullopt);
    manager = ZKMBleManager::getInstance();
  }

  // Every advertiser offers the same service, so the tests tell them apart by name and
  // manufacturer data only. A missing msd means that the field is not advertised, which differs
  // from empty data.
  void advertise(const std::string& name, std::optional<Data> msd) {
    auto device = addAdvertiser(name);
    auto adv = device->advertising();
    adv.serviceUUIDs = {
        platform::bluetooth::BluetoothUUID::parse(BLEServiceUuids::BLOOD_PRESSURE())};
    adv.manufacturerData = msd;
    // adv is a copy, so the changes take effect only when it is set back on the device.
    device->setAdvertising(adv);
  }

  std::shared_ptr<ZKMBleManager> manager;
};

// The scan is given 10 seconds and the clock runs for 12, so it ends by itself with 0x200000011
// rather than with the 0x20000000e of a stop. NOMSD passes although it has no data to filter on,
// while APPLE and SHORT are held back.
TEST_F(ZKMBleManagerScanTest, FilterListDeliversOnlyPassingDevicesAndTheScanEnds) {
  Recorder r;
  const platform::Array filters{Dictionary{{"INVALID_TIME", true}, {"FORCED_TRANSFER", true}},
                                Dictionary{{"STREAMING_MODE", false}}};
  ASSERT_EQ(manager->startScan(std::nullopt, std::nullopt, filters, 10, r.listener)->errorCode(),
            0x200000000);
  clock->runFor(std::chrono::seconds(12));
  clock->runUntilIdle();
  EXPECT_THAT(r.names(), ::testing::ElementsAre("NOMSD", "T1-04"));
  std::lock_guard lock(r.mutex);
  EXPECT_EQ(r.records["T1-04"]["parseMsd"], Value(Dictionary{}));
  EXPECT_THAT(r.ends, ::testing::ElementsAre(0x200000011));
}

// With a duration of 0 the scan is still running after 10 seconds: the only end recorded is the
// one from stopScan.
TEST_F(ZKMBleManagerScanTest, WithoutFiltersEveryDeviceComesWithItsParsedData) {
  Recorder r;
  ASSERT_EQ(manager->startScan(std::nullopt, std::nullopt, 0, r.listener)->errorCode(),
            0x200000000);
  clock->runFor(std::chrono::seconds(10));
  manager->stopScan(r.listener);
  clock->runUntilIdle();
  EXPECT_THAT(r.names(),
              ::testing::ElementsAre("APPLE", "NOMSD", "SHORT", "T1-04", "T1-14", "T3-2B"));
  std::lock_guard lock(r.mutex);
  const Value parsed = r.records["T3-2B"]["parseMsd"];
  EXPECT_EQ(parsed["USER_REGISTER_COUNT"], Value(3));
  EXPECT_EQ(parsed["PAIRING_MODE"], Value(true));
  EXPECT_EQ(parsed["INVALID_TIME"], Value(false));
  EXPECT_EQ(parsed["GUIDANCE_MODE"], Value(2));
  EXPECT_EQ(parsed["RESULT_IDENTIFIER_NUM"], Value(1));
  // Data too short to parse gives an empty dictionary, not an absent value, and the device is
  // still delivered.
  EXPECT_EQ(r.records["SHORT"]["parseMsd"], Value(Dictionary{}));
  EXPECT_EQ(r.devices["T3-2B"]->getDeviceState(), 0);
  EXPECT_THAT(r.ends, ::testing::ElementsAre(0x20000000e));
}

// A missing listener is refused through the returned result. A stop reports 0x20000000e even when
// nothing was scanning, so that code does not prove that a scan ran.
TEST_F(ZKMBleManagerScanTest, NoListenerIsRefusedAndStopWithoutScanStillReachesTheListener) {
  EXPECT_EQ(manager->startScan(std::nullopt, std::nullopt, 0, nullptr)->errorCode(), 0x100000008);
  Recorder r;
  manager->stopScan(r.listener);
  clock->runUntilIdle();
  std::lock_guard lock(r.mutex);
  EXPECT_THAT(r.ends, ::testing::ElementsAre(0x20000000e));
}

// The second scan starts without a stop of the first, and both must receive the very same object
// for T3-2B, compared by pointer.
TEST_F(ZKMBleManagerScanTest, OneDeviceAccessObjectPerIdentifier) {
  Recorder a, b;
  manager->startScan(std::nullopt, std::vector<std::string>{"^T3"}, 0, a.listener);
  clock->runFor(std::chrono::seconds(5));
  manager->startScan(std::nullopt, std::vector<std::string>{"^T3"}, 0, b.listener);
  clock->runFor(std::chrono::seconds(5));
  manager->stopScan(nullptr);
  clock->runUntilIdle();
  std::scoped_lock lock(a.mutex, b.mutex);
  // operator[] adds a null pointer for a name that was never seen, and two nulls are equal.
  // Without this check the comparison below would pass when neither scan found the device.
  ASSERT_TRUE(a.devices["T3-2B"] && b.devices["T3-2B"]);
  EXPECT_EQ(a.devices["T3-2B"], b.devices["T3-2B"]);
}

}  // namespace
}  // namespace velmo::testing

namespace velmo::testing {
namespace {

// The serial is passed by reference and works both ways: 0 asks for a new number and comes back as
// 1, while passing 1 again reuses that entry. Each listener sees only the scan it was given to, so
// r keeps T3-2B alone.
TEST_F(ZKMBleManagerScanTest, SerialNumbersAreHandedOutOnceAndStopKeepsTheEntry) {
  Recorder r, again;
  int64_t serial = 0;
  ASSERT_EQ(manager
                ->startScanForSerial(serial, std::nullopt, std::vector<std::string>{"^T3"},
                                     std::nullopt, 0, r.listener)
                ->errorCode(),
            0x200000000);
  EXPECT_EQ(serial, 1);
  clock->runFor(std::chrono::seconds(5));
  manager->stopScanForSerial(serial);
  clock->runUntilIdle();
  // The entry stays after a stop: the same number starts again with a new listener.
  EXPECT_EQ(manager
                ->startScanForSerial(serial, std::nullopt, std::vector<std::string>{"^T1"},
                                     std::nullopt, 0, again.listener)
                ->errorCode(),
            0x200000000);
  EXPECT_EQ(serial, 1);
  clock->runFor(std::chrono::seconds(5));
  // -1 stands for no single serial: it ends the running scan although that one has number 1.
  manager->stopScanForSerial(-1);
  clock->runUntilIdle();
  // Starts at 7 so that the -1 checked below must have been written by the refused call. The
  // refusal comes only through the returned result: r still has a single end.
  int64_t failed = 7;
  EXPECT_EQ(
      manager->startScanForSerial(failed, std::nullopt, std::nullopt, std::nullopt, -1, r.listener)
          ->errorCode(),
      0x200000004);
  EXPECT_EQ(failed, -1);
  EXPECT_THAT(r.names(), ::testing::ElementsAre("T3-2B"));
  EXPECT_THAT(again.names(), ::testing::ElementsAre("T1-04", "T1-14"));
  std::scoped_lock lock(r.mutex, again.mutex);
  EXPECT_THAT(r.ends, ::testing::ElementsAre(0x20000000e));
  EXPECT_THAT(again.ends, ::testing::ElementsAre(0x20000000e));
}

}  // namespace
}  // namespace velmo::testing

namespace velmo::testing {
namespace {

// No scan is started here; the device is found because the radio has been told that it is known.
TEST_F(ZKMBleManagerScanTest, RetrieveGivesTheObjectOfAKnownDeviceOnly) {
  auto known = addAdvertiser("KNOWN");
  radio->markKnown(known->identifier());
  clock->runUntilIdle();
  std::shared_ptr<ZKMDevice> found;
  std::atomic<bool> done{false};
  auto worker = platform::DispatchQueue::create("retriever");
  // The lookup runs on its own queue so that this thread stays free to advance the virtual clock.
  // found is written before the atomic done, so once done reads true the pointer can be read here.
  worker->async([&] {
    found = manager->retrieveWithIdentifer(known->identifier().uuidString());
    done = true;
  });
  ASSERT_TRUE(clock->runUntil([&] { return done.load(); }, std::chrono::seconds(10)));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getDeviceAddress(), known->identifier().uuidString());
  EXPECT_EQ(manager->retrieveWithIdentifer("0F0F0F0F-1111-2222-3333-444455556666"), nullptr);
}

}  // namespace
}  // namespace velmo::testing
