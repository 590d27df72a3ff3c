// The library's entry on the simulated radio, in virtual time: start-up and Bluetooth state,
// scans by category and model and by registered device, retrieving, and background monitoring
// through iBeacon regions and delayed connection requests, including a relaunch.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>

#include "api/ErrorInfo.h"
#include "api/From7.h"
#include "api/MBRTBluetoothState.h"
#include "api/MBRTDevice.h"
#include "api/MBRTDeviceCategory.h"
#include "api/MBRTManagerCallback.h"
#include "api/MBRTMigration.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTResume.h"
#include "api/MBRTScanCallback.h"
#include "api/MBRTScanMode.h"
#include "ble/BLEServiceUuids.h"
#include "ble/MakerIdentifiers.h"
#include "manager/MBRTAutoBooter.h"
#include "manager/MBRTManager.h"
#include "manager/MBRTScanCallbackWrapper.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/location/LocationBackend.h"
#include "session/MBRTJlpDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedBeaconSpace.h"
#include "stpsession/MBRTBlpDevice.h"
#include "stpsession/MBRTGlpDevice.h"
#include "stpsession/MBRTPlxpDevice.h"
#include "tests/BleTestSupport.h"

namespace velmo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using platform::bluetooth::BluetoothUUID;
using Store = MBRTRegisteredDeviceManager;

// Records what the manager tells the application, for the tests to compare in order. Both readers
// return copies taken under the lock, so a test can inspect them while callbacks go on arriving.
class App : public MBRTManagerCallback {
 public:
  void onStart(const Dictionary& info) override {
    std::lock_guard lock(mutex);
    // The suffix tells a start that carried information from a plain one; the tests expect the
    // plain form, after a relaunch too.
    events.push_back(info.empty() ? "start" : "start+");
  }
  void onBluetoothStateChange(int64_t state) override {
    std::lock_guard lock(mutex);
    events.push_back("state:" + std::to_string(state));
  }
  void onMonitoringDeviceStatusChange(const std::string& uid, const Dictionary& status) override {
    std::lock_guard lock(mutex);
    statuses.emplace_back(uid, status);
  }
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex);
    return events;
  }
  std::vector<std::pair<std::string, Dictionary>> statusChanges() {
    std::lock_guard lock(mutex);
    return statuses;
  }

 private:
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::pair<std::string, Dictionary>> statuses;
};

// One report of a scan, with the arguments as the callback received them.
struct Found {
  std::shared_ptr<MBRTDevice> device;
  int64_t category = 0;
  int64_t model = 0;
  Dictionary option;
};

// Collects a scan's reports and its end codes. The callback holds a plain pointer to this object,
// so the log must outlive any scan that can still report to it; the tests run the clock past the
// scan's end or stop the scan first.
class ScanLog {
 public:
  ScanLog()
      : callback(std::make_shared<MBRTScanCallbackWrapper>(
            [this](std::shared_ptr<MBRTDevice> d, int64_t c, int64_t m, const Dictionary& o) {
              std::lock_guard lock(mutex);
              found.push_back({std::move(d), c, m, o});
            },
            [this](std::shared_ptr<ErrorInfo> e) {
              std::lock_guard lock(mutex);
              // Each end adds an entry, so the size of the list also shows whether a scan is still
              // running or has ended more than once.
              ends.push_back(e ? e->errorCode() : -1);
            })) {}
  // One entry per device (a scan reports a device at each advertisement it hears).
  std::vector<Found> results() {
    std::lock_guard lock(mutex);
    std::vector<Found> unique;
    std::set<std::string> seen;
    for (const auto& f : found) {
      // insert tells whether the uuid is new, so the first report of each device is the one kept,
      // and the devices stay in the order they were first heard.
      if (seen.insert(f.option.find("uuid")->stringOr("")).second)
        unique.push_back(f);
    }
    return unique;
  }
  std::vector<int64_t> endCodes() {
    std::lock_guard lock(mutex);
    return ends;
  }
  // The same object is passed to start and to stop: it is how stopScan knows which scan is meant.
  std::shared_ptr<MBRTScanCallbackWrapper> callback;

 private:
  std::mutex mutex;
  std::vector<Found> found;
  std::vector<int64_t> ends;
};

const BluetoothUUID kGlucose = BluetoothUUID::parse(BLEServiceUuids::GLUCOSE());
const BluetoothUUID kOximeter =
    BluetoothUUID::parse(BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER());
const BluetoothUUID kBloodPressure = BluetoothUUID::parse(BLEServiceUuids::BLOOD_PRESSURE());
const auto kProximity = *platform::UUID::fromString("4B6F3C2A-1D0E-4F5A-9B8C-7D6E5F4A3B2C");

// Adds to the Bluetooth fixture a simulated beacon space and an application that can be started,
// and started again, on the same stored files.
class ManagerTest : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    // Remembered so that relaunch can return to the same files after the reset.
    sandbox = platform::Sandbox::root();
    platform::ApplicationState::shared().becomeActive();
    // The beacon space is installed before any test calls start, so region monitoring has a
    // simulated system to talk to from the beginning.
    beacons = sim::SimulatedBeaconSpace::create();
    beacons->install();
  }
  void TearDown() override {
    // Lets outstanding work finish while the fixture's radio and clock are still there.
    clock->runUntilIdle();
    BleFixture::TearDown();
  }

  // The advertiser is applied once, when the device is added. A test that changes it afterwards
  // has to call apply on the returned device for the change to go on the air.
  std::shared_ptr<sim::SimulatedDevice> addMaker(const std::string& label,
                                                 sim::MakerAdvertiser& adv) {
    auto device = std::make_shared<sim::SimulatedDevice>(label);
    adv.apply(*device);
    radio->addDevice(device);
    return device;
  }
  void start() {
    MBRTManager::initialize(app);
    // The start report comes through the clock, so initialize alone would leave the library
    // answering as uninitialised.
    clock->runUntilIdle();
  }
  // The device must already have its advertising applied, since the local name is read from it. In
  // these tests profile 1 goes with the glucose advertisers and profile 2 gives the standard blood
  // pressure session. With ibeacon the entry gets a proximity UUID and is watched through a
  // region; without it, through delayed connections.
  void registerDevice(const std::string& uid,
                      const std::shared_ptr<sim::SimulatedDevice>& device,
                      int64_t profile,
                      bool ibeacon) {
    Dictionary info{{Store::KEY_BDADDRESS, Value(device->identifier().uuidString())},
                    {Store::KEY_LOCALNAME, Value(*device->advertising().localName)},
                    {Store::KEY_PROFILE, Value(profile)}};
    if (ibeacon)
      info.set(Store::KEY_IBEACON_PROXIMITY_UUID, Value(kProximity.uuidString()));
    Store::storeDeviceInformation(uid, info);
    // The stored address is useful only if the radio can hand out the peripheral for it without a
    // scan, so the device is made known.
    radio->markKnown(device->identifier());
  }
  // A process start after the end of the last one: the system (radio, regions, files) stays.
  void relaunch() {
    // Work the old process still had queued is finished first; it would otherwise run into the
    // state of the new one.
    clock->runUntilIdle();
    platform::testing::resetAll();
    // The same folder is put back after the reset, so registrations and the monitoring list
    // survive as they would on disk. The radio and the beacon space are the same objects, so their
    // devices and regions remain too.
    platform::Sandbox::setRoot(sandbox);
    radio->install();
    beacons->install();
    platform::ApplicationState::shared().becomeActive();
    // A new application object starts with an empty event list, so what it has seen belongs to the
    // new process alone.
    app = std::make_shared<App>();
  }

  std::filesystem::path sandbox;
  std::shared_ptr<sim::SimulatedBeaconSpace> beacons;
  std::shared_ptr<App> app = std::make_shared<App>();
};

TEST_F(ManagerTest, StartsOnFirstStateReportThenReportsStateChanges) {
  // Until the first state report after initialize the library answers as uninitialised.
  EXPECT_EQ(MBRTManager::getBluetoothState(), MBRTBluetoothState::UNKNOWN);
  ScanLog scan;
  // Code 32 is the answer to a scan before the library has started. For "dev", which is not
  // registered either, this check comes before the one that gives 34.
  EXPECT_EQ(MBRTManager::startScanWithCategoryID(-1, -1, 0, 5, scan.callback)->errorCode(), 32);
  EXPECT_EQ(
      MBRTManager::startScanWithDeviceUID("dev", std::nullopt, 1, 5, scan.callback)->errorCode(),
      32);
  EXPECT_EQ(MBRTManager::retrieve("dev"), nullptr);
  EXPECT_FALSE(MBRTManager::startMonitoring("dev"));
  MBRTManager::initialize(app);
  clock->runUntilIdle();
  // The start report comes before the first state report. State 2 is on, and the 1 that appears
  // further down is the radio powered off.
  EXPECT_EQ(app->seen(), (std::vector<std::string>{"start", "state:2"}));
  EXPECT_EQ(MBRTManager::getBluetoothState(), MBRTBluetoothState::ON);

  auto other = std::make_shared<App>();
  MBRTManager::initialize(other);  // ignored
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  clock->runUntilIdle();
  EXPECT_EQ(app->seen(), (std::vector<std::string>{"start", "state:2", "state:1"}));
  // The second initialize did not replace the first application: the power change is reported to
  // the first and the other hears nothing.
  EXPECT_TRUE(other->seen().empty());
  // A number outside the known platform states becomes UNKNOWN and is not passed through.
  EXPECT_EQ(MBRTManager::convertMBRTBluetoothState(7), MBRTBluetoothState::UNKNOWN);
}

TEST_F(ManagerTest, ScanByCategoryAndModelReportsSessionsOfTheMatchingDevices) {
  sim::MakerAdvertiser meter(0x0004, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  meter.setServiceUUIDs({kGlucose});
  meter.setFlags({.pairing = true});
  sim::MakerAdvertiser oximeter(0x0005, 0x0002, MakerIdentifiers::COMPANY_IDENTIFIER);
  oximeter.setServiceUUIDs({kOximeter});
  oximeter.setFlags({.pairing = true});
  // Its model 3 is among those asked for below, so the missing pairing flag is the one thing that
  // keeps it out of the result.
  sim::MakerAdvertiser idle(0x0004, 0x0003, MakerIdentifiers::COMPANY_IDENTIFIER);
  idle.setServiceUUIDs({kGlucose});  // not in pairing mode
  auto meterDevice = addMaker("meter", meter);
  addMaker("oximeter", oximeter);
  addMaker("idle", idle);
  start();

  ScanLog byModel;
  // Category 4 with models 1 and 3 fits the meter and the idle device, and the pairing flag then
  // leaves the meter. The oximeter fails on its category.
  EXPECT_TRUE(MBRTManager::startScanWithCategoryID(4, std::vector<int64_t>{1, 3},
                                                   MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 5,
                                                   byModel.callback)
                  ->isSuccess());
  clock->runUntilIdle();
  auto found = byModel.results();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<MBRTGlpDevice>(found[0].device), nullptr);
  EXPECT_EQ(found[0].category, 4);
  EXPECT_EQ(found[0].model, 1);
  EXPECT_EQ(found[0].option.find("uuid")->stringOr(""), meterDevice->identifier().uuidString());
  EXPECT_EQ(found[0].option.find("localName")->stringOr(""), "Nodarvix_00040001");
  EXPECT_TRUE(found[0].option.find("rssi")->isNumber());
  EXPECT_TRUE(found[0].option.find("data")->isDictionary());
  // This is the code of a scan that ran its full five seconds. A scan ended by stopScan gives a
  // different one, 0x000000020000000E.
  EXPECT_EQ(byModel.endCodes(), (std::vector<int64_t>{0x0000000200000011}));

  ScanLog any;
  // The value -1 for category and model means no filter, so both devices in pairing mode are
  // expected and the idle one still is not.
  MBRTManager::startScanWithCategoryID(-1, -1, MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 5,
                                       any.callback);
  clock->runUntilIdle();
  found = any.results();
  ASSERT_EQ(found.size(), 2u);
  // Compared as a set, because the order in which two devices are heard is not part of the rule.
  std::set<int64_t> categories{found[0].category, found[1].category};
  EXPECT_EQ(categories, (std::set<int64_t>{4, 5}));
  for (const auto& f : found) {
    if (f.category == 5)
      EXPECT_NE(std::dynamic_pointer_cast<MBRTPlxpDevice>(f.device), nullptr);
    else  // the same session object as the first scan gave
      EXPECT_EQ(f.device, byModel.results()[0].device);
  }

  ScanLog bad;
  // Mode 7 is not a known scan mode and gives 2. The next call has a valid mode but names a device
  // that was never registered, which gives 34.
  EXPECT_EQ(MBRTManager::startScanWithCategoryID(4, 1, 7, 5, bad.callback)->errorCode(), 2);
  EXPECT_EQ(
      MBRTManager::startScanWithDeviceUID("nobody", std::nullopt, 1, 5, bad.callback)->errorCode(),
      34);
}

TEST_F(ManagerTest, TransferScanReportsTheDeviceOnlyWithReadingsPastTheResume) {
  sim::MakerAdvertiser meter(0x0004, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  meter.setServiceUUIDs({kGlucose});
  meter.setLatestSequenceNumber(1, 5);
  auto device = addMaker("meter", meter);
  sim::MakerAdvertiser other(0x0004, 0x0002, MakerIdentifiers::COMPANY_IDENTIFIER);
  other.setServiceUUIDs({kGlucose});
  // Number 9 is past the resume in both scans below, so if the scan did not keep to the registered
  // device this one would be reported.
  other.setLatestSequenceNumber(1, 9);
  addMaker("other", other);
  registerDevice("dev1", device, 1, false);
  start();

  auto resume = *MBRTResume::initWithUserId(1);
  // The resume names the next reading wanted. With 6 wanted and 5 the latest on the device, there
  // is nothing new; once the device advertises 6, there is.
  resume->setResumeInfo(1, kNextSequenceNo, Value(int64_t{6}));
  std::vector<std::shared_ptr<MBRTResume>> resumes{resume};

  ScanLog upToDate;
  ASSERT_TRUE(MBRTManager::startScanWithDeviceUID(
                  "dev1", resumes, MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5, upToDate.callback)
                  ->isSuccess());
  clock->runUntilIdle();
  EXPECT_TRUE(upToDate.results().empty());
  // The end code shows that the scan really ran and finished, so the empty result is not due to a
  // scan that never started.
  EXPECT_EQ(upToDate.endCodes().size(), 1u);

  meter.setLatestSequenceNumber(1, 6);
  meter.apply(*device);
  ScanLog newer;
  MBRTManager::startScanWithDeviceUID("dev1", resumes, MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5,
                                      newer.callback);
  clock->runUntilIdle();
  auto found = newer.results();
  ASSERT_EQ(found.size(), 1u);  // the other device is not the registered one
  EXPECT_EQ(found[0].option.find("uuid")->stringOr(""), device->identifier().uuidString());
}

TEST_F(ManagerTest, MigratedDeviceIsFoundByItsNameTakenLiterally) {
  // An earlier generation handed over names only, some with characters that a regular expression
  // reads as operators. Beside each device advertises one that a pattern made of the stored name
  // as it stands would take for it (for "(", an unusable pattern: no name filter at all).
  struct Case {
    // The suffix put on the registered device's name, and the one put on the device that must not
    // be mistaken for it. Read as a pattern, "+" repeats the character before it, so a name ending
    // in "+1" would fit one ending in "1", and "." would fit "X".
    std::string suffix;
    std::string lookalikeSuffix;
  } cases[] = {{"+1", "1"}, {"(", ""}, {".", "X"}};
  start();
  int n = 0;
  for (const auto& c : cases) {
    sim::MakerAdvertiser meter(0x0004, static_cast<uint16_t>(0x0010 + n),
                               MakerIdentifiers::COMPANY_IDENTIFIER);
    meter.setServiceUUIDs({kGlucose});
    meter.setNameSuffix(c.suffix);
    auto device = addMaker("meter" + std::to_string(n), meter);
    // Category and model are the same as the meter's, so the name is what has to tell the two
    // apart.
    sim::MakerAdvertiser lookalike(0x0004, static_cast<uint16_t>(0x0010 + n),
                                   MakerIdentifiers::COMPANY_IDENTIFIER);
    lookalike.setServiceUUIDs({kGlucose});
    lookalike.setNameSuffix(c.lookalikeSuffix);
    auto other = addMaker("lookalike" + std::to_string(n), lookalike);
    std::string uid = "old" + std::to_string(n);
    // The address is empty, so the stored name is the only thing by which the scan can recognise
    // the device. The meter's full local name is handed over, suffix included.
    MBRTMigration::exec(std::make_shared<From7>(
        platform::Array{Value(uid)}, platform::Array{Value("")}, platform::Array{Value(int64_t{1})},
        platform::Array{Value(meter.localName())}, platform::Array{Value::null()}));

    ScanLog scan;
    ASSERT_TRUE(MBRTManager::startScanWithDeviceUID(
                    uid, std::nullopt, MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5, scan.callback)
                    ->isSuccess());
    clock->runFor(std::chrono::seconds(6));
    std::set<std::string> found;
    for (const auto& f : scan.results())
      found.insert(f.option.find("localName")->stringOr(""));
    EXPECT_EQ(found, (std::set<std::string>{meter.localName()})) << "suffix " << c.suffix;
    // Both devices leave the radio before the next round, so a scan hears one pair at a time.
    radio->removeDevice(device->identifier());
    radio->removeDevice(other->identifier());
    ++n;
  }
}

TEST_F(ManagerTest, TransferScanCountsSequenceNumbersRoundTheWrap) {
  sim::MakerAdvertiser meter(0x0004, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  meter.setServiceUUIDs({kGlucose});
  meter.setLatestSequenceNumber(1, 65535);
  auto device = addMaker("meter", meter);
  registerDevice("dev1", device, 1, false);
  start();
  // Everything up to 65535 has been read; the next reading is number 1.
  auto resume = *MBRTResume::initWithUserId(1);
  // After 65535 comes 1. Compared as plain numbers, 65535 is past 1 and the device would be
  // reported although everything on it has been read.
  resume->setResumeInfo(1, kNextSequenceNo, Value(int64_t{1}));
  std::vector<std::shared_ptr<MBRTResume>> resumes{resume};

  ScanLog upToDate;
  MBRTManager::startScanWithDeviceUID("dev1", resumes, MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5,
                                      upToDate.callback);
  clock->runFor(std::chrono::seconds(6));
  EXPECT_TRUE(upToDate.results().empty());

  // The device now holds the very reading that is wanted next, so the same resume lets it through.
  meter.setLatestSequenceNumber(1, 1);
  meter.apply(*device);
  ScanLog newer;
  MBRTManager::startScanWithDeviceUID("dev1", resumes, MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5,
                                      newer.callback);
  clock->runFor(std::chrono::seconds(6));
  EXPECT_EQ(newer.results().size(), 1u);
}

TEST_F(ManagerTest, RetrieveGivesTheRegisteredProfileSession) {
  sim::MakerAdvertiser monitor(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  monitor.setServiceUUIDs({kBloodPressure});
  auto device = addMaker("monitor", monitor);
  registerDevice("bp", device, 2, false);
  // This entry has a profile and no address, so there is no peripheral to make a session for and
  // retrieve gives nullptr.
  Store::storeDeviceInformation("ghost", {{Store::KEY_PROFILE, Value(int64_t{2})}});
  start();

  auto session = MBRTManager::retrieve("bp");
  EXPECT_NE(std::dynamic_pointer_cast<MBRTBlpDevice>(session), nullptr);
  // Retrieving again gives the same object, so an application asking twice shares one session for
  // the device.
  EXPECT_EQ(MBRTManager::retrieve("bp"), session);
  EXPECT_EQ(MBRTManager::retrieve("ghost"), nullptr);  // no address
  EXPECT_EQ(MBRTManager::retrieve("nobody"), nullptr);
}

TEST_F(ManagerTest, BeaconEntryScansThirtySecondsAndReportsStatusChanges) {
  sim::MakerAdvertiser monitor(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  monitor.setServiceUUIDs({kGlucose});
  // For user 1 the pair is the number of errors and the index of the latest one. The index is what
  // the store keeps, and the number is what the application is told.
  monitor.setStatus(1, {2, 5});
  monitor.setIBeacon(sim::MakerAdvertiser::IBeacon{kProximity, 1, 1});
  auto device = addMaker("monitor", monitor);
  registerDevice("dev", device, 1, true);
  start();

  EXPECT_FALSE(MBRTManager::startMonitoring("unregistered"));
  ASSERT_TRUE(MBRTManager::startMonitoring("dev"));
  // Asking again succeeds but adds nothing: the list and the regions below still have one entry.
  EXPECT_TRUE(MBRTManager::startMonitoring("dev"));  // already monitored
  EXPECT_EQ(MBRTManager::getMonitoringList(), (std::vector<std::string>{"dev"}));
  clock->runUntilIdle();
  auto regions = beacons->monitoredRegions();
  ASSERT_EQ(regions.size(), 1u);
  // The region carries the registered device's id as its identifier, which ties a beacon entry
  // back to the device.
  EXPECT_EQ(regions[0].identifier, "dev");
  EXPECT_EQ(regions[0].proximityUUID, kProximity);

  // Clears what was logged before the entry, so the times measured below belong to the scan it
  // starts.
  radio->clearLog();
  monitor.setBeaconPresent(*beacons, true);
  clock->runUntilIdle();
  // First sighting: stored, not reported.
  EXPECT_TRUE(app->statusChanges().empty());
  // The default is -1, so reading 5 proves that the index was stored at the first sighting.
  EXPECT_EQ(Store::getLongLong("dev", Store::KEY_ERROR_INDEX_NUMBER_USER1, -1), 5);
  // The monitor scan ran from the entry for 30 seconds.
  std::vector<int64_t> scans, stops;
  for (const auto& e : radio->log()) {
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.time).count();
    if (e.operation == "scan")
      scans.push_back(ms);
    if (e.operation == "stopScan")
      stops.push_back(ms);
  }
  ASSERT_FALSE(scans.empty());
  ASSERT_FALSE(stops.empty());
  // Measured from the first scan start to the last stop, in virtual milliseconds, so a scan that
  // is restarted on the way still has to fit the thirty seconds.
  EXPECT_EQ(stops.back() - scans.front(), 30000);

  monitor.setStatus(1, {3, 6});
  monitor.apply(*device);
  // The scan is started by entering the region, so the beacon has to go away and come back before
  // the new status is looked at.
  monitor.setBeaconPresent(*beacons, false);
  monitor.setBeaconPresent(*beacons, true);
  clock->runUntilIdle();
  auto changes = app->statusChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, "dev");
  // The index moved from 5 to 6, which makes the status new. The report holds the number of
  // errors, 3, and not the index.
  EXPECT_EQ(changes[0].second, (Dictionary{{"numberOfErrorUser1", Value(int64_t{3})}}));

  MBRTManager::stopMonitoring("dev");
  clock->runUntilIdle();
  EXPECT_TRUE(MBRTManager::getMonitoringList().empty());
  EXPECT_TRUE(beacons->monitoredRegions().empty());
  // The default here is 0, so the -1 is a value really stored: stopping resets the index, and a
  // later monitoring starts as if the device had not been seen.
  EXPECT_EQ(Store::getLongLong("dev", Store::KEY_ERROR_INDEX_NUMBER_USER1, 0), -1);
}

TEST_F(ManagerTest, MonitoringIsRestoredAfterRelaunch) {
  sim::MakerAdvertiser monitor(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  monitor.setServiceUUIDs({kGlucose});
  monitor.setStatus(1, {2, 5});
  monitor.setIBeacon(sim::MakerAdvertiser::IBeacon{kProximity, 1, 1});
  auto device = addMaker("monitor", monitor);
  registerDevice("dev", device, 1, true);
  start();
  ASSERT_TRUE(MBRTManager::startMonitoring("dev"));
  // This first sighting stores index 5 before the relaunch. The status seen after it can then
  // count as a change and be reported.
  monitor.setBeaconPresent(*beacons, true);
  clock->runUntilIdle();
  // The beacon is taken away so that its return after the relaunch is a new entry.
  monitor.setBeaconPresent(*beacons, false);

  relaunch();
  start();
  EXPECT_EQ(app->seen(), (std::vector<std::string>{"start", "state:2"}));
  ASSERT_NE(MBRTManager::autoBooter(), nullptr);
  // startMonitoring is not called in the new process; the device is monitored again because the
  // stored list was read at start.
  EXPECT_TRUE(MBRTManager::autoBooter()->isMonitoring("dev"));
  EXPECT_EQ(beacons->monitoredRegions().size(), 1u);

  monitor.setStatus(1, {4, 7});
  monitor.apply(*device);
  monitor.setBeaconPresent(*beacons, true);
  clock->runUntilIdle();
  auto changes = app->statusChanges();
  ASSERT_EQ(changes.size(), 1u);
  // One report with the number 4: the index stored by the old process was still there to compare
  // with, otherwise this would have passed as a silent first sighting.
  EXPECT_EQ(changes[0].second, (Dictionary{{"numberOfErrorUser1", Value(int64_t{4})}}));
}

TEST_F(ManagerTest, DeviceWithoutBeaconIsWokenByADelayedConnection) {
  sim::MakerAdvertiser monitor(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  monitor.setServiceUUIDs({kGlucose});
  monitor.setStatus(1, {2, 5});
  auto device = addMaker("monitor", monitor);
  registerDevice("dev", device, 1, false);
  start();
  const int64_t t0 = nowMs();
  ASSERT_TRUE(MBRTManager::startMonitoring("dev"));
  // Stops one second short of the 900-second delay to show that nothing connects early; the two
  // seconds that follow carry the clock past it.
  clock->runFor(std::chrono::seconds(899));
  EXPECT_TRUE(radio->log("connect").empty());
  clock->runFor(std::chrono::seconds(2));
  auto connects = logTimes("connect");
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects[0] - t0, 900000);
  // Connected, dropped at once, and asked again with a fresh 900-second delay.
  EXPECT_FALSE(radio->log("cancelConnection").empty());
  EXPECT_TRUE(Store::getDate("dev", Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE).asDate());
  // The second request was made at about 900 seconds and falls due at about 1800. The runs of 899,
  // 2 and 901 seconds add up to 1802, just past it.
  clock->runFor(std::chrono::seconds(901));
  EXPECT_EQ(logTimes("connect").size(), 2u);
}

TEST_F(ManagerTest, ConnectionRequestStartsAtTheStoredDateAtMostFifteenMinutesAhead) {
  start();
  // The three cases cover both ends of the range. A date 600 seconds ahead is kept, one 100
  // seconds in the past means at once, and one 1200 seconds ahead is cut to 900.
  struct Case {
    std::string uid;
    double ahead;  // seconds from now of the stored date
    int64_t expectedMs;
  } cases[] = {{"ten", 600, 600000}, {"past", -100, 0}, {"twenty", 1200, 900000}};
  const int64_t t0 = nowMs();
  std::map<std::string, std::string> peripheralOf;
  for (const auto& c : cases) {
    sim::MakerAdvertiser adv(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
    adv.setServiceUUIDs({kGlucose});
    auto device = addMaker(c.uid, adv);
    registerDevice(c.uid, device, 1, false);
    // The date has to be in the store before startMonitoring, which reads it to work out the
    // delay. It is counted from the virtual clock, the same one the radio log uses.
    Store::storeDeviceInformation(
        c.uid, {{Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE,
                 Value(platform::Date(platform::Clock::now().timeIntervalSince1970 + c.ahead))}});
    peripheralOf[c.uid] = device->identifier().uuidString();
    ASSERT_TRUE(MBRTManager::startMonitoring(c.uid));
  }
  // Longer than the 900-second limit, so the first connection of each case falls inside this run.
  clock->runFor(std::chrono::seconds(1000));
  for (const auto& c : cases) {
    std::optional<int64_t> first;
    for (const auto& e : radio->log("connect")) {
      // Only the first connection of each device is of interest. After it the device is dropped
      // and asked for again, so "past" can appear in the log a second time.
      if (e.peripheral && e.peripheral->uuidString() == peripheralOf[c.uid]) {
        first = std::chrono::duration_cast<std::chrono::milliseconds>(e.time).count() - t0;
        break;
      }
    }
    ASSERT_TRUE(first) << c.uid;
    EXPECT_EQ(*first, c.expectedMs) << c.uid;
  }
}

TEST_F(ManagerTest, StoppingBeforeTheDelayDropsTheHeldConnectionRequest) {
  sim::MakerAdvertiser adv(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  adv.setServiceUUIDs({kGlucose});
  auto device = addMaker("monitor", adv);
  registerDevice("dev", device, 1, false);
  start();
  ASSERT_TRUE(MBRTManager::startMonitoring("dev"));
  // The request is still held at this point, with 800 of its 900 seconds left.
  clock->runFor(std::chrono::seconds(100));
  MBRTManager::stopMonitoring("dev");
  EXPECT_FALSE(MBRTManager::autoBooter()->isMonitoring("dev"));
  // The stored date goes as well, so a later start finds no old request to take up again.
  EXPECT_TRUE(Store::getDate("dev", Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE).isAbsent());
  clock->runFor(std::chrono::seconds(1000));
  EXPECT_TRUE(radio->log("connect").empty());
}

TEST_F(ManagerTest, ScanGivesTheProprietarySessionToAMonitorAlsoAdvertisingGlucose) {
  sim::MakerAdvertiser monitor(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  // Glucose stands first in the list, yet the maker's session is expected: for this monitor the
  // glucose service does not decide the kind of session.
  monitor.setServiceUUIDs({kGlucose, kBloodPressure});
  monitor.setFlags({.pairing = true});
  addMaker("monitor", monitor);
  start();
  ScanLog scan;
  MBRTManager::startScanWithCategoryID(1, 1, MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 5,
                                       scan.callback);
  clock->runUntilIdle();
  auto found = scan.results();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<MBRTJlpDevice>(found[0].device), nullptr);
}

TEST_F(ManagerTest, ScanByCategoryAndModelTellsTheSampleMonitorAndScaleApart) {
  // The link family's sample monitor and scale, both in pairing mode.
  sim::MakerAdvertiser monitor(MBRTDeviceCategory::BLOOD_PRESSURE_MONITOR, 0x0200,
                               MakerIdentifiers::COMPANY_IDENTIFIER);
  sim::MakerAdvertiser scale(MBRTDeviceCategory::WEIGHT_SCALE_MONITOR, 0x0400,
                             MakerIdentifiers::COMPANY_IDENTIFIER);
  // Both advertise the same service and flag, so category and model are all that can separate
  // them.
  for (auto* adv : {&monitor, &scale}) {
    adv->setServiceUUIDs({sim::link::kService});
    adv->setFlags({.pairing = true});
  }
  auto monitorDevice = addMaker("monitor", monitor);
  auto scaleDevice = addMaker("scale", scale);
  start();

  // One filter and the devices it should report. No model list means any model of that category,
  // and a model from the other category finds nothing. With ALL the model list does not narrow the
  // result: asking for 0x0400 still gives the monitor, whose model is 0x0200.
  struct Case {
    int64_t category;
    std::optional<std::vector<int64_t>> models;
    std::set<std::string> expected;
  } cases[] = {
      {MBRTDeviceCategory::WEIGHT_SCALE_MONITOR, std::vector<int64_t>{0x0400}, {"scale"}},
      {MBRTDeviceCategory::BLOOD_PRESSURE_MONITOR, std::vector<int64_t>{0x0200}, {"monitor"}},
      {MBRTDeviceCategory::WEIGHT_SCALE_MONITOR, std::nullopt, {"scale"}},
      {MBRTDeviceCategory::WEIGHT_SCALE_MONITOR, std::vector<int64_t>{0x0200}, {}},
      {MBRTDeviceCategory::ALL, std::vector<int64_t>{0x0400}, {"monitor", "scale"}},
  };
  const std::map<std::string, std::string> names{
      {monitorDevice->identifier().uuidString(), "monitor"},
      {scaleDevice->identifier().uuidString(), "scale"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    ScanLog scan;
    ASSERT_TRUE(MBRTManager::startScanWithCategoryID(c.category, c.models,
                                                     MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 5,
                                                     scan.callback)
                    ->isSuccess());
    clock->runFor(std::chrono::seconds(6));
    std::set<std::string> seen;
    for (const auto& f : scan.results()) {
      // at() throws for a device that was not added here, so a stray report fails the test.
      const std::string name = names.at(f.option.find("uuid")->stringOr(""));
      seen.insert(name);
      EXPECT_NE(std::dynamic_pointer_cast<MBRTJlpDevice>(f.device), nullptr) << name;
      EXPECT_EQ(f.category, name == "scale" ? 1 : 0);
      EXPECT_EQ(f.model, name == "scale" ? 0x0400 : 0x0200);
    }
    EXPECT_EQ(seen, c.expected);
    // One end for each scan, and none left running when the next case begins.
    EXPECT_EQ(scan.endCodes().size(), 1u);
  }
}

TEST_F(ManagerTest, ScanNeverGivesTheStandardBloodPressureSession) {
  // A monitor that offers only the standard Blood Pressure service is still talked to in the
  // maker's mode when found by a scan; the standard session comes only from a registration.
  sim::MakerAdvertiser monitor(0x0000, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  monitor.setServiceUUIDs({kBloodPressure});
  monitor.setFlags({.pairing = true});
  auto device = addMaker("monitor", monitor);
  start();
  ScanLog scan;
  MBRTManager::startScanWithCategoryID(0, 1, MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 5,
                                       scan.callback);
  clock->runFor(std::chrono::seconds(6));
  auto found = scan.results();
  ASSERT_EQ(found.size(), 1u);
  // The session kind is checked in both directions: it is the maker's session, and it is not the
  // standard blood pressure one.
  EXPECT_NE(std::dynamic_pointer_cast<MBRTJlpDevice>(found[0].device), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<MBRTBlpDevice>(found[0].device), nullptr);
}

TEST_F(ManagerTest, AScanStartedRightAfterAStopWithTheSameCallbackCanItselfBeStopped) {
  sim::MakerAdvertiser meter(0x0004, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  meter.setServiceUUIDs({kGlucose});
  meter.setFlags({.pairing = true});
  addMaker("meter", meter);
  sim::MakerAdvertiser oximeter(0x0005, 0x0002, MakerIdentifiers::COMPANY_IDENTIFIER);
  oximeter.setServiceUUIDs({kOximeter});
  oximeter.setFlags({.pairing = true});
  addMaker("oximeter", oximeter);
  start();
  // Both scans use this one log and callback. That is the difficulty here: the late end of the
  // first scan must not be taken for the end of the second.
  ScanLog scan;
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& f : scan.results())
      out.push_back(f.option.find("localName")->stringOr(""));
    return out;
  };

  // The limit of 30 seconds is far beyond the two that follow, so the end code seen below comes
  // from the stop and not from the time running out.
  ASSERT_TRUE(MBRTManager::startScanWithCategoryID(
                  4, -1, MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 30, scan.callback)
                  ->isSuccess());
  clock->runFor(std::chrono::seconds(2));
  // The user picks another kind of device: the first scan is stopped and the next one started
  // before the first one's end has come back.
  MBRTManager::stopScan(scan.callback);
  // The category changes from 4 to 5, so the names show which scan reported what: the meter can
  // come from the first and the oximeter from the second.
  ASSERT_TRUE(MBRTManager::startScanWithCategoryID(
                  5, -1, MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 30, scan.callback)
                  ->isSuccess());
  clock->runFor(std::chrono::seconds(5));
  EXPECT_EQ(names(), (std::vector<std::string>{"Nodarvix_00040001", "Nodarvix_00050002"}));
  // One end so far, that of the first scan. The second is still running, which the oximeter in the
  // list confirms.
  EXPECT_EQ(scan.endCodes(), (std::vector<int64_t>{0x000000020000000E}));

  // Leaving the screen stops the second scan: it ends now, and nothing is reported after.
  MBRTManager::stopScan(scan.callback);
  clock->runFor(std::chrono::seconds(1));
  EXPECT_EQ(scan.endCodes(), (std::vector<int64_t>{0x000000020000000E, 0x000000020000000E}));
  // A matching device that appears after the stop. It would be added to the names if the second
  // scan were still listening.
  sim::MakerAdvertiser late(0x0005, 0x0003, MakerIdentifiers::COMPANY_IDENTIFIER);
  late.setServiceUUIDs({kOximeter});
  late.setFlags({.pairing = true});
  addMaker("late", late);
  // Forty seconds go past the second scan's own limit of 30, so a scan that had survived the stop
  // would also show itself by another end code.
  clock->runFor(std::chrono::seconds(40));
  EXPECT_EQ(names(), (std::vector<std::string>{"Nodarvix_00040001", "Nodarvix_00050002"}));
  EXPECT_EQ(scan.endCodes(), (std::vector<int64_t>{0x000000020000000E, 0x000000020000000E}));
}

TEST_F(ManagerTest, RefusedScansAnswerTheirCodesAndStartNothing) {
  sim::MakerAdvertiser meter(0x0004, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  meter.setServiceUUIDs({kGlucose});
  auto device = addMaker("meter", meter);
  ScanLog scan;
  MBRTManager::stopScan(scan.callback);  // before initialize: nothing to stop, nothing breaks
  registerDevice("dev", device, 1, false);
  start();
  // Modes 3 and -1 are unknown and give 2 for a registered device. An unregistered one gives 34
  // whatever the mode.
  struct Case {
    std::string uid;
    int64_t mode;
    int64_t code;
  } cases[] = {
      {"dev", 3, 2},
      {"dev", -1, 2},
      {"nobody", MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 34},
      {"nobody", 7, 34},  // the registration is looked for before the mode
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MBRTManager::startScanWithDeviceUID(c.uid, std::nullopt, c.mode, 5, scan.callback)
                  ->errorCode(),
              c.code)
        << c.uid << " mode " << c.mode;
  }
  // The scan by category checks its mode too and answers with the same code 2.
  EXPECT_EQ(MBRTManager::startScanWithCategoryID(4, std::vector<int64_t>{1}, 3, 5, scan.callback)
                ->errorCode(),
            2);
  // Twice the five seconds asked for, so a scan started in spite of its refusal would have left
  // both a radio entry and an end.
  clock->runFor(std::chrono::seconds(10));
  // None of them reached the radio or the application.
  EXPECT_TRUE(radio->log("scan").empty());
  EXPECT_TRUE(scan.results().empty());
  EXPECT_TRUE(scan.endCodes().empty());
}

TEST_F(ManagerTest, ThirtyConnectionEventsWithinFiveMinutesStopTheConnectionRequests) {
  sim::MakerAdvertiser adv(0x0001, 0x0001, MakerIdentifiers::COMPANY_IDENTIFIER);
  adv.setServiceUUIDs({kGlucose});
  auto device = addMaker("monitor", adv);
  registerDevice("dev", device, 1, false);
  start();
  ASSERT_TRUE(MBRTManager::startMonitoring("dev"));
  // Lets the first connection request be made before the central manager is fetched and failures
  // are fed to it.
  clock->runFor(std::chrono::seconds(1));
  auto booter = MBRTManager::autoBooter();
  auto central = booter->mCentralManager();
  ASSERT_NE(central, nullptr);
  auto peripherals = central->retrievePeripheralsWithIdentifiers({device->identifier()});
  ASSERT_EQ(peripherals.size(), 1u);
  const auto peripheral = peripherals.front();
  const auto failed =
      platform::bluetooth::makeError(platform::bluetooth::BluetoothError::ConnectionFailed);
  // A platform that does not hold the request for its start delay answers each one at once.
  auto failAtOnce = [&] {
    // Calls the central manager's failure callback directly, as the platform would. With the one
    // second that follows, thirty of these take about half a minute, well within the five minutes.
    booter->centralManagerDidFailToConnectPeripheral(central, peripheral, failed);
    clock->runFor(std::chrono::seconds(1));
  };
  auto requestPending = [] {
    // The stored date stands for an outstanding request: it is there while one is held and gone
    // once the requests have been stopped.
    return Store::getDate("dev", Store::KEY_DELAY_CONNECT_DATE_FOR_RESTORE).asDate().has_value();
  };
  // Turning the radio off and on makes the library ask for its monitored devices again, even after
  // the count has stopped the requests.
  auto powerCycle = [&] {
    radio->setState(platform::bluetooth::ManagerState::PoweredOff);
    clock->runFor(std::chrono::seconds(1));
    radio->setState(platform::bluetooth::ManagerState::PoweredOn);
    clock->runFor(std::chrono::seconds(1));
  };

  // The loop gives 29 events, one short of the limit, so the request is still expected after it.
  for (int i = 1; i < 30; ++i)
    failAtOnce();
  EXPECT_TRUE(requestPending());  // each event asks again
  failAtOnce();                   // the 30th within the interval
  EXPECT_FALSE(requestPending());
  // Only the requests stop; the device stays on the monitoring list, which is why a power cycle
  // can bring the request back.
  EXPECT_TRUE(booter->isMonitoring("dev"));

  // Still within the same interval the count is not reset: a request made again by a power cycle
  // is stopped by the next event.
  powerCycle();
  ASSERT_TRUE(requestPending());
  failAtOnce();
  EXPECT_FALSE(requestPending());
  // Longer than the 900-second delay, so a request still held would have connected by now. It also
  // carries the clock past the end of the five minutes for the last part.
  clock->runFor(std::chrono::seconds(1000));
  EXPECT_TRUE(radio->log("connect").empty());

  // After the interval has ended the count starts again.
  powerCycle();
  ASSERT_TRUE(requestPending());
  failAtOnce();
  // One event after the interval counts as the first again, so the request is renewed, and it
  // leads to a connection 900 seconds later.
  EXPECT_TRUE(requestPending());
  clock->runFor(std::chrono::seconds(901));
  EXPECT_FALSE(radio->log("connect").empty());
}

}  // namespace
}  // namespace velmo::testing
