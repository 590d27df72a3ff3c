// The app's half of a device conversation against the real library on the simulated radio: the
// sample monitor (a link device with the VBP-200 memory image, two users) is paired by a test
// pairing screen, registered for monitoring, and transfers its readings into the signed-in
// user's encrypted database; failures reach the transfer delegate with the app's codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "data/TransferWriter.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/DeviceDefinitionFileManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/AppConnectivityServices.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::ScanData;

// Pairs a simulated monitor with the real library, moves its readings into a test database and
// checks what reaches the delegates, the stored record, the log and the notifications. The fixture
// holds the radio, the monitor, its memory image and a recording log sink. The usual order in a
// test is addMonitor, startLibrary, pairMonitor, then a change to the image and a transfer. Work
// advances as the test clock is driven through runUntil and runFor, so their limits are seconds on
// that clock. Many checks match log text, which is why the sink is often cleared just before the
// step under test.
constexpr uint16_t kSessionMonitorModel = 0x0200;
const platform::Data kSessionSerialPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                          0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
// Serves as the signed-in user, as the profile's address and as the input of the MD5 that a user
// slot of the monitor must hold after pairing, so these places have to share one value.
const std::string kSessionEmail = "user@example.com";

// Compares the queue running the caller with the main queue, so it must be called inside the
// callback itself and not later from the test body.
bool onMainQueue() {
  return platform::DispatchQueue::current() == platform::DispatchQueue::main();
}

// A pairing screen: records what the manager reports and on which queue.
class TestPairingScreen : public vantaline::ZKMConnectivityManagerPairDelegate {
 public:
  // An absent list is recorded as 0, the same as an empty one. A recorded {1} therefore means one
  // callback that carried one device.
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) override {
    allOnMain = allOnMain && onMainQueue();
    scanResults.push_back(list ? list->size() : 0);
  }
  void onConnectionStateChange(int64_t state) override {
    allOnMain = allOnMain && onMainQueue();
    states.push_back(state);
  }
  // A null error is kept as the text "nil", so failure holds a value whenever this callback has
  // come, whatever it carried.
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override {
    allOnMain = allOnMain && onMainQueue();
    failure = error ? error->toString() : "nil";
  }
  void onPairingSuccess(const Dictionary& info) override {
    allOnMain = allOnMain && onMainQueue();
    success = info;
  }

  // Once false it stays false, because each callback combines it with its own check. One look at
  // the end covers the callbacks received so far.
  bool allOnMain = true;
  std::vector<size_t> scanResults;
  std::vector<int64_t> states;
  std::optional<std::string> failure;
  // Empty until pairing succeeds. pairMonitor waits for this or failure to be set, and the later
  // model scan expects it to stay empty.
  std::optional<Dictionary> success;
};

// A transfer driver: the results in order, as text.
class TestTransferDriver : public vantaline::ConnectivityManagerTransferDelegate {
 public:
  // Each callback appends one entry, so the vector shows order as well as number. A failure can
  // arrive through both failure callbacks and then gives two entries, for example "failure 6030
  // <bundle identifier>" followed by "library 0x0000000000000020".
  void onTransferSuccess() override { results.push_back("success"); }
  void onTransferFailureWithError(const platform::Error& error) override {
    results.push_back("failure " + std::to_string(error.code()) + " " + error.domain());
  }
  // The library's code is kept in its text form, so expectations compare the whole hexadecimal
  // string and not a number.
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override {
    results.push_back("library " + (error ? error->toString() : std::string("nil")));
  }
  std::vector<std::string> results;
};

// Stands in for the app's services and only notes the clock time of each restart. No automatic
// transfer starts from it, and a test can subtract its own start time to measure the delay.
class SessionServices : public vantaline::AppConnectivityServices {
 public:
  void startAutoDataTransfer() override { restarts.push_back(platform::Clock::monotonicNow()); }
  std::vector<platform::MonotonicTime> restarts;
};

// An automatic transfer without a real device that counts how often it is stopped. One instance
// can be registered under several serial IDs, and the count then adds up over them.
class CountingAutoTransfer : public vantaline::AutomationDataTransfer {
 public:
  CountingAutoTransfer() : vantaline::AutomationDataTransfer(vantaline::ConnectedDevice()) {}
  void stopAutoDataTransfer(const std::string&, std::function<void()> completion) override {
    ++stops;
    // The completion runs inside the call, so a caller that continues in it goes on without the
    // clock being driven. An empty function is skipped because calling it would throw.
    if (completion)
      completion();
  }
  int stops = 0;
};

class ConnectivitySessionTest : public RegistryTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the steps below use members this fixture takes
    // over from it, such as database_ and overrides_.
    RegistryTest::SetUp();
    useCatalogueWithDefinitions("session-resources");

    // The current user and a profile with the same address go in before any device is paired. The
    // pairing test later looks for this user's hash on the monitor.
    vantaline::UserProfileManager::setCurrentUserEmail(kSessionEmail);
    vantaline::UserProfile profile;
    profile.setEmailAddress(kSessionEmail);
    profile.setWeightUnit("kg");
    ASSERT_TRUE(database_->write([&] { database_->add(profile); }));

    // The waits and checks match log lines of differing levels, so the threshold is lowered to
    // Verbose before the sink is added.
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    services_ = std::make_shared<SessionServices>();
    // installServices takes no argument, so the replacement must already be in overrides_ when it
    // is called.
    overrides_.connectivity = services_;
    installServices();

    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    // Lets delayed work such as timers and closing links run out while the radio, the monitor and
    // the database still exist. The sink is removed afterwards, so lines from this period are
    // still recorded.
    clock_->clock().runFor(std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    RegistryTest::TearDown();
  }

  // Starts the library with the shared manager as its callback.
  void startLibrary() {
    // Initialization finishes later than this call, and the log line is the signal that it has. A
    // test can leave this step until late to see what happens without a running library. A fatal
    // failure here returns from this helper only, and the calling test goes on.
    velmo::MBRTManager::initialize(ConnectivityManager::sharedInstance());
    ASSERT_TRUE(runUntil([&] { return log_->contains("MBRTManager initialized"); }, 10));
  }

  // Drives the clock until the condition holds or the limit has passed. The result is false in the
  // second case, so callers check it.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    return clock_->clock().runUntil(done, std::chrono::seconds(seconds));
  }

  // The monitor: user 1 with changed settings (a birth date), user 2 as delivered.
  void addMonitor() {
    // Builds the monitor completely before it goes on the air: commands, product index, memory,
    // advertisement and last the radio. writeImage needs both monitor_ and commands_, so they are
    // created first.
    monitor_ = sim::JorvelLinkDevice::create();
    commands_ = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    productIndex_ = sim::ProprietaryCommands::makeProductIndex(
        kSessionSerialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands_->setProductIndex(productIndex_);
    // The image carries the first 11 bytes of the product index given to the commands, so the
    // memory and the command answers describe the same unit.
    image_.productIndex = platform::Data(productIndex_.bytes(), 11);
    // The array counts from 0, so users[1] is the monitor's user 2. With this date pairing reports
    // only user 1 in userNumberList; measureUser2 replaces it before adding readings.
    image_.users[1].dateOfBirth = sim::Clock{1900, 1, 1};
    writeImage();
    monitor_->setProprietaryCommands(commands_);
    advertiser_.setServiceUUIDs({sim::link::kService});
    advertiser_.setNameSuffix("A1");
    advertiser_.setFlags({.pairing = true});
    // Changes to the advertiser are put on the monitor by apply, so each group of setters in these
    // tests ends with it.
    advertiser_.apply(*monitor_);
    radio_->addDevice(monitor_);
  }
  // Rebuilds the settings and the records from image_ and writes them over the monitor's memory.
  // image_ is the source of truth here: whatever a test does not keep up to date in it, such as
  // the count of unsent readings, is written back in its old state.
  void writeImage() {
    auto built = sim::buildBloodPressureMonitor(image_);
    for (const auto& [offset, bytes] : commands_->placements(built.settingIndex, built.records))
      monitor_->writeMemory(offset, bytes);
  }
  // `count` new readings of user 2, as the monitor stores them after a measurement; user 2 has
  // entered a birth date on the monitor meanwhile.
  void measureUser2(int count) {
    auto& user = image_.users[1];
    user.dateOfBirth = sim::Clock{1985, 3, 2};
    for (int k = 0; k < count; ++k) {
      // The sequence number also gives the date and the value, so readings stay distinct over
      // several calls. From lastSequence 0, a count of 3 gives sequences 1, 2 and 3, dated 2, 3
      // and 4 December, with systolic values 131, 132 and 133. The day is 1 + n, so n must not
      // pass 30.
      const int n = user.lastSequence + 1;
      sim::BloodPressureImageReading r;
      r.time = sim::Clock{2026, 12, 1 + n, 8, 15, 0};
      r.systolic = 130 + n;
      r.diastolic = 85;
      r.pulse = 66;
      r.sequence = n;
      user.readings.push_back(r);
      user.lastSequence = n;
      // The count is not reset after a transfer. Calls with 1 and then 2 leave it at 3, so the
      // first reading is offered again and the app has to recognise it.
      ++user.unsent;
    }
    writeImage();
    // Drops the pairing flag set by addMonitor, so the monitor advertises as a paired device with
    // data. The advertised sequence number has to match the image written just above.
    advertiser_.setFlags({});
    advertiser_.setLatestSequenceNumber(2, static_cast<uint16_t>(user.lastSequence));
    advertiser_.apply(*monitor_);
  }

  // Pairs the monitor as the pairing screens do, continues with user 2 and stores the record
  // the way the user-selection screen does. Returns the stored record.
  ConnectedDevice pairMonitor() {
    // Uses a manager of its own, as a screen would, and goes through two sessions: the pairing
    // itself, then the continuation with the chosen user. The checks are not fatal, so a failed
    // pairing still reaches the end with empty values.
    auto manager = ConnectivityManager::create();
    auto screen = std::make_shared<TestPairingScreen>();
    manager->pairDelegateZKM = screen;
    manager->startScan(registry().pairDeviceModel(advertiser_.localName()));
    EXPECT_TRUE(runUntil([&] { return screen->success || screen->failure; }, 300));
    // The streamed text is evaluated only when the expectation fails, so the optional is
    // dereferenced only when it holds a value.
    EXPECT_FALSE(screen->failure) << *screen->failure;
    EXPECT_TRUE(screen->allOnMain);
    pairingInfo_ = screen->success.value_or(Dictionary());
    auto scanData = pairingInfo_.get("scanData").objectAs<ScanData>();
    EXPECT_TRUE(scanData);

    // Works on a copy, so pairingInfo_ stays as the callback delivered it for the tests that
    // inspect it.
    Dictionary record = pairingInfo_;
    record.set("deviceLocalName", scanData ? scanData->localName : "");
    record.set("uuid", scanData ? scanData->bdAdress : "");
    record.set("userNumberInDevice", Value(int64_t{2}));
    ConnectedDevice device;
    device.update(record);
    device.setDeviceLocalName(scanData ? scanData->localName : "");
    device.setUserNumberInDevice(2);
    device.setAutoSync(1);
    device.setIsActive(1);
    device.setName("Sample monitor");
    // The record must be in the database before the connection is resumed, because the session for
    // user 2 stores its resume on that record.
    EXPECT_TRUE(device.markUpdated(*database_));

    // The wait below looks for a log line, and clearing first makes sure that a line from the
    // pairing session cannot satisfy it.
    log_->clear();
    manager->resumeConnection(2, scanData);
    EXPECT_TRUE(runUntil(
        [&] { return log_->contains("Connectivity: Received onSetDeviceSetting Callback"); }, 300));
    // The settings callback is not the end of the session. The extra time lets the link close and
    // the remaining writes finish before the record is read.
    clock_->clock().runFor(std::chrono::seconds(30));
    // Reads the record back, because the local device object lacks what the session has stored
    // since.
    return storedDevice();
  }

  // Returns a detached copy, so a value taken before a transfer keeps its old resume and can be
  // compared with the one after. When no record is found the expectation fails and an empty device
  // is returned, so callers go on without a null check.
  ConnectedDevice storedDevice() {
    database_->refresh();
    auto stored = ConnectedDevice::device(advertiser_.localName(), true, *database_);
    EXPECT_TRUE(stored);
    return stored ? ConnectedDevice(stored->detachedCopy()) : ConnectedDevice();
  }

  // Counts the readings of all users together. The refresh comes first so that writes made
  // elsewhere are seen.
  size_t storedReadings() {
    database_->refresh();
    return database_->objects<vantaline::BloodPressure>().count();
  }

  // Runs one transfer of the stored device on a driver's own manager; the driver's results.
  std::vector<std::string> transfer(bool readAll = false) {
    // Each call makes a new manager and driver, so results of different transfers do not mix.
    auto manager = ConnectivityManager::create();
    auto driver = std::make_shared<TestTransferDriver>();
    manager->transferDelegate = driver;
    manager->readAllData = readAll;
    manager->startManualTransfer(storedDevice());
    // Stops waiting at the first result. The 30 seconds that follow collect a second entry, such
    // as the library's code after the app's code, and let the link go down before the next
    // transfer.
    EXPECT_TRUE(runUntil([&] { return !driver->results.empty(); }, 600));
    clock_->clock().runFor(std::chrono::seconds(30));
    // Keeps the manager alive after the return until the next call replaces it, so late callbacks
    // do not lose it.
    lastManager_ = manager;
    return driver->results;
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<SessionServices> services_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::shared_ptr<sim::JorvelLinkDevice> monitor_;
  std::shared_ptr<sim::ProprietaryCommands> commands_;
  platform::Data productIndex_;
  // The test's own model of the monitor's memory. A change reaches the monitor only through
  // writeImage.
  sim::BloodPressureMonitorImage image_;
  sim::MakerAdvertiser advertiser_{0, kSessionMonitorModel, sim::link::kCompanyIdentifier};
  // The dictionary of the last successful pairing, or an empty one if the pairing failed.
  Dictionary pairingInfo_;
  std::shared_ptr<ConnectivityManager> lastManager_;
};

// Follows one counter through three events that must stop automatic transfers. A connection is
// registered again under a new serial ID before each event, so the count rises by exactly one each
// time: 1, 2, 3.
TEST_F(ConnectivitySessionTest, StartUpMigrationBluetoothAndSignOut) {
  auto automatic = std::make_shared<CountingAutoTransfer>();
  registry().setAutoDataTransferConnection("S1", automatic);
  startLibrary();

  auto defaults = platform::UserDefaults::standard();
  // With the flag already true the library is not set up again, as the missing log line shows. The
  // automatic transfers are still stopped and then restarted.
  defaults->setBool(true, "libraryMigrationStatus");
  // Taken directly before the call, so the recorded restart time minus this one is the exact delay
  // of 3 seconds. Five seconds are run in all, which would also show a second restart.
  const auto start = platform::Clock::monotonicNow();
  ConnectivityManager::shared().migrateCommunicationLibrary(std::nullopt);
  EXPECT_FALSE(log_->contains("Initialize with new Communication Library"));
  EXPECT_EQ(automatic->stops, 1);
  clock_->clock().runFor(std::chrono::seconds(5));
  ASSERT_EQ(services_->restarts.size(), 1u);
  EXPECT_EQ(services_->restarts[0] - start, std::chrono::seconds(3));
  EXPECT_TRUE(registry().autoSyncRestartIfNeeded);

  registry().setAutoDataTransferConnection("S2", automatic);
  radio_->setState(platform::bluetooth::ManagerState::PoweredOff);
  ASSERT_TRUE(
      runUntil([&] { return log_->contains("Bluetooth state changed: Bluetooth is Off"); }, 10));
  EXPECT_EQ(automatic->stops, 2);

  registry().setAutoDataTransferConnection("S3", automatic);
  defaults->setBool(false, "isUserLoggedIn");
  // Lets the main queue deliver the change before the count is checked. Without it, an unwanted
  // stop could still be waiting and go unnoticed.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(automatic->stops, 2) << "false is not a sign-out";
  // Removing the key is what counts as a sign-out, so the third stop is expected only now.
  defaults->removeObjectForKey("isUserLoggedIn");
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(automatic->stops, 3);
}

// A model's group is the scan's model number, except for the monitors found by any model number.
TEST_F(ConnectivitySessionTest, TheScanStartLooksForAnyModelNumberOnlyForTheNamedMonitors) {
  startLibrary();
  auto manager = ConnectivityManager::create();
  // Returns the first scan line since the log was last cleared, or an empty string while there is
  // none, so it serves both as the wait condition and as the value to check.
  const auto scanLine = [&] {
    for (const auto& line : log_->lines())
      if (line.find("MBRTManager#startScanWithCategoryID:") != std::string::npos)
        return line;
    return std::string();
  };
  // The names are matched exactly. "RQ-3382M_UWF" with an underscore scans for any model while
  // "RQ-3382M-UWF" with a hyphen does not, and lower-case "lv4186" does not count as "LV4186".
  for (const auto& [name, anyModel] : {std::pair<std::string, bool>{"KX-515W3 Varnelo XT", true},
                                       {"RQ-2261F4-UZN", true},
                                       {"RQ-3382M-UZN", true},
                                       {"RQ-3382M_UWF", true},
                                       {"RQ-3382M-P", true},
                                       {"LV4186", true},
                                       {"LV2186", true},
                                       {"LV4186QTE", true},
                                       {"RQ-3382M-UWF", false},
                                       {"lv4186", false},
                                       {"VBP-200", false}}) {
    SCOPED_TRACE(name);
    auto model = std::make_shared<vantaline::PairDeviceModel>();
    model->name = name;
    model->category = 1;
    model->deviceGroupIncludedGroupIDKey = "512";
    log_->clear();
    manager->startScan(model);
    ASSERT_TRUE(runUntil([&] { return !scanLine().empty(); }, 5));
    // Compares the absence of the filter with the expected flag. For "VBP-200" the line must
    // contain modelIDs=512, and for "LV4186" it must not.
    EXPECT_EQ(scanLine().find("modelIDs=512") == std::string::npos, anyModel) << scanLine();
    // Ends this scan and gives it a second to finish, so that its last lines fall before the next
    // case clears the log.
    manager->stopScan();
    clock_->clock().runFor(std::chrono::seconds(1));
  }
}

TEST_F(ConnectivitySessionTest, PairingRegistersTheUserAndMonitoringFollowsTheSerialId) {
  addMonitor();
  startLibrary();
  const ConnectedDevice device = pairMonitor();

  const auto expectedHash = platform::Crypto::md5(kSessionEmail);
  // A slot may be empty, so it is tested before its content is compared. Any slot may hold the
  // hash, because the number of the slot is not part of the check.
  const auto slots = monitor_->userSlots();
  EXPECT_TRUE(std::any_of(slots.begin(), slots.end(), [&](const auto& slot) {
    return slot && *slot == expectedHash;
  })) << "the registration carries MD5 of the e-mail address";
  EXPECT_FALSE(pairingInfo_.get("deviceSerialID").stringOr("").empty());
  EXPECT_EQ(pairingInfo_.get("userNumberList"), Value(platform::Array{Value(int64_t{1})}));
  EXPECT_EQ(device.userNumberInDevice(), 2);
  EXPECT_EQ(device.app(), "TDM");
  EXPECT_FALSE(device.resume().empty()) << "the user-2 read stored its resume";
  EXPECT_FALSE(device.isSynced());
  EXPECT_TRUE(log_->contains("Update Connected Device Settings"));

  auto& shared = ConnectivityManager::shared();
  // An empty serial ID is refused early: the call returns false and the result line is not logged.
  EXPECT_FALSE(shared.startMonitoring(""));
  EXPECT_FALSE(log_->contains("startMonitroing End result"));
  EXPECT_TRUE(shared.startMonitoring(device.serialId()));
  // The list is fetched again after each change, because it is returned as a value and does not
  // follow later starts and stops.
  auto list = shared.getMonitoringList();
  EXPECT_NE(std::find(list.begin(), list.end(), device.serialId()), list.end());
  shared.stopMonitoring(device.serialId());
  list = shared.getMonitoringList();
  EXPECT_EQ(std::find(list.begin(), list.end(), device.serialId()), list.end());

  // A model scan that finds the registered device reports it and does not connect.
  advertiser_.setFlags({.pairing = true});
  advertiser_.apply(*monitor_);
  auto manager = ConnectivityManager::create();
  auto screen = std::make_shared<TestPairingScreen>();
  manager->pairDelegateZKM = screen;
  log_->clear();
  manager->startScan(registry().pairDeviceModel(advertiser_.localName()));
  ASSERT_TRUE(runUntil([&] { return !screen->scanResults.empty(); }, 120));
  EXPECT_EQ(screen->scanResults, std::vector<size_t>{1});
  EXPECT_FALSE(screen->success);
  EXPECT_FALSE(log_->contains("Connect with Device for Pairing Registration"));
}

TEST_F(ConnectivitySessionTest, TransferStoresReadingsThenTheResume) {
  addMonitor();
  startLibrary();
  const ConnectedDevice paired = pairMonitor();
  measureUser2(3);
  // The observers hold a shared pointer to the list, so it stays valid for as long as one of them
  // is registered.
  auto animations = std::make_shared<std::vector<std::string>>();
  std::vector<platform::NotificationCenter::Token> tokens;
  for (const char* name : {"startTransferAnimation", "stopTransferAnimation"})
    tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [animations, name](const platform::Notification&) { animations->push_back(name); }));

  log_->clear();
  EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
  EXPECT_EQ(storedReadings(), 3u);
  database_->refresh();
  for (const auto& reading : database_->objects<vantaline::BloodPressure>())
    EXPECT_EQ(reading.userNumberInDevice(), 2);
  const ConnectedDevice after = storedDevice();
  EXPECT_NE(after.resume(), paired.resume());
  EXPECT_FALSE(after.isSynced());
  // Three readings were numbered from 1, so the number stored for user 2 is 3.
  EXPECT_EQ(after.sequenceNumberByUser()[2], 3);
  // Only the first and the last entry are fixed. Further notifications between them are allowed,
  // so repeated starts do not fail the test.
  ASSERT_GE(animations->size(), 2u);
  EXPECT_EQ(animations->front(), "startTransferAnimation");
  EXPECT_EQ(animations->back(), "stopTransferAnimation");
  for (auto& token : tokens)
    platform::NotificationCenter::defaultCenter().removeObserver(token);

  // Nothing new: nothing stored; everything again: no duplicate.
  EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
  EXPECT_EQ(storedReadings(), 3u);
  // Reads the whole memory again and not only what is new. The count staying at 3 shows that known
  // readings are recognised when they are stored.
  EXPECT_EQ(transfer(true), std::vector<std::string>{"success"});
  EXPECT_EQ(storedReadings(), 3u);
}

// Transfers of nothing new, of one reading, of a full memory (the monitor keeps 50 readings per
// user) and of more readings than it keeps (the oldest were overwritten): each stores what the
// monitor holds and has not sent, the newest last, and the device's sequence number follows.
TEST_F(ConnectivitySessionTest, ATransferStoresEveryCountTheMonitorHolds) {
  addMonitor();
  startLibrary();
  pairMonitor();
  struct Case {
    int measured;
    size_t stored;
  };
  // Each case gives the number measured and the number expected to arrive. The last one measures
  // 60 with 50 slots, so 50 are stored and the 10 oldest are lost.
  const Case cases[] = {{0, 0},
                        {1, 1},
                        {sim::kBloodPressureSlots, sim::kBloodPressureSlots},
                        {sim::kBloodPressureSlots + 10, sim::kBloodPressureSlots}};
  // A reference into the image, so the changes below are what writeImage puts on the monitor.
  auto& user = image_.users[1];
  int day = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.measured);
    user.dateOfBirth = sim::Clock{1985, 3, 2};
    std::vector<int64_t> expected;
    for (int k = 0; k < c.measured; ++k) {
      // The value follows from the length of the list and wraps after 150, which keeps it between
      // 100 and 249. With an empty list the first value is 100.
      const int systolic = 100 + (static_cast<int>(user.readings.size()) % 150);
      // Readings are five minutes apart from 06:00: k = 13 gives 07:05 and k = 59 gives 10:55.
      // Each case has its own day, so start dates rise through the whole test, which the sorted
      // comparison below depends on.
      user.measure(sim::Clock{2026, 11, 1 + day, 6 + k / 12, (k % 12) * 5, 0}, systolic, 80, 60);
      expected.push_back(systolic);
    }
    ++day;
    // Overwritten readings cannot be sent any more, so after 60 measurements the count is brought
    // back from 60 to 50.
    user.unsent = std::min(user.unsent, sim::kBloodPressureSlots);
    // Keeps only the newest values. For 60 measured and 50 stored, the first 10 are removed.
    if (expected.size() > c.stored)
      expected.erase(expected.begin(), expected.end() - static_cast<std::ptrdiff_t>(c.stored));
    writeImage();
    advertiser_.setFlags({});
    advertiser_.setLatestSequenceNumber(2, static_cast<uint16_t>(user.lastSequence));
    advertiser_.apply(*monitor_);

    // The number of rows from earlier cases. Rows are sorted by rising start date, so the first
    // `before` rows are old ones and the rest belong to this case: in the last case 51 are skipped
    // and 50 compared.
    const size_t before = storedReadings();
    EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
    database_->refresh();
    std::vector<int64_t> systolic;
    auto readings = database_->objects<vantaline::BloodPressure>().sorted("startDate", true);
    size_t index = 0;
    for (const auto& reading : readings) {
      if (index++ >= before)
        systolic.push_back(reading.systolic());
    }
    EXPECT_EQ(systolic, expected);
    EXPECT_EQ(storedDevice().sequenceNumberByUser()[2], user.lastSequence);
    // The image does not learn that the readings were sent, so the test clears the count itself.
    // Otherwise the next writeImage would offer them again.
    user.unsent = 0;
  }
}

// A second transfer asked the moment the first has reported, while the monitor's link is still
// going down: the second transfer waits for the monitor, reports success and stores the new
// readings after the first one's.
TEST_F(ConnectivitySessionTest, ATransferAskedWhileTheLastLinkGoesDownEndsWithAResult) {
  addMonitor();
  startLibrary();
  pairMonitor();
  measureUser2(1);
  // Does not use transfer(), because its 30 seconds of extra time would let the link close before
  // the second request.
  auto first = ConnectivityManager::create();
  auto firstDriver = std::make_shared<TestTransferDriver>();
  first->transferDelegate = firstDriver;
  first->startManualTransfer(storedDevice());
  ASSERT_TRUE(runUntil([&] { return !firstDriver->results.empty(); }, 600));
  EXPECT_EQ(firstDriver->results, std::vector<std::string>{"success"});
  EXPECT_EQ(storedReadings(), 1u);

  // The image still counts the first reading as unsent, so the monitor now offers three. The final
  // count of 3 shows that the first one is not stored twice.
  measureUser2(2);
  auto second = ConnectivityManager::create();
  auto secondDriver = std::make_shared<TestTransferDriver>();
  second->transferDelegate = secondDriver;
  second->startManualTransfer(storedDevice());
  ASSERT_TRUE(runUntil([&] { return !secondDriver->results.empty(); }, 600))
      << "the second transfer reports";
  // The extra time would bring in a second result if there were one. The check that follows
  // expects exactly one success.
  clock_->clock().runFor(std::chrono::seconds(30));
  EXPECT_EQ(secondDriver->results, std::vector<std::string>{"success"});
  EXPECT_EQ(storedReadings(), 3u);
  database_->refresh();
  std::vector<int64_t> systolic;
  for (const auto& reading :
       database_->objects<vantaline::BloodPressure>().sorted("startDate", true))
    systolic.push_back(reading.systolic());
  EXPECT_EQ(systolic, (std::vector<int64_t>{131, 132, 133}));
}

TEST_F(ConnectivitySessionTest, AFailedSaveKeepsTheResumeAndFailsTheSession) {
  addMonitor();
  startLibrary();
  pairMonitor();
  measureUser2(2);
  // A detached copy from before the failure, against which the resume and the sequence numbers are
  // compared afterwards.
  const ConnectedDevice before = storedDevice();
  std::vector<std::string> results;
  {
    // The disk counts as full while this object lives, so the block limits the failure to this one
    // transfer.
    FullDisk full;
    results = transfer();
    // Waits for writes still queued on the writer's queue before the disk has room again. Without
    // it, a late write could succeed after the block and spoil the count of 0.
    vantaline::TransferWriter::queue()->sync([] {});
  }
  EXPECT_EQ(results.front(), "failure 6019 " + platform::Bundle::main().bundleIdentifier());
  EXPECT_EQ(storedReadings(), 0u);
  const ConnectedDevice after = storedDevice();
  // The resume must move only together with stored readings. If it had advanced here, the next
  // transfer would pass over the two readings that were not saved.
  EXPECT_EQ(after.resume(), before.resume());
  EXPECT_EQ(after.sequenceNumbers().size(), before.sequenceNumbers().size());

  // The readings are still waiting on the device: the next transfer stores them.
  EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
  EXPECT_EQ(storedReadings(), 2u);
}

TEST_F(ConnectivitySessionTest, ALinkDroppedByThePeerIsALostPairing) {
  addMonitor();
  startLibrary();
  pairMonitor();
  measureUser2(3);
  const ConnectedDevice before = storedDevice();
  // Set up after the pairing, so that the pairing sessions run undisturbed and the drop hits the
  // transfer below.
  monitor_->dropLink(
      sim::DeviceFaults::LinkDrop::midTransfer(2).withError(platform::bluetooth::makeError(
          platform::bluetooth::BluetoothError::PeerRemovedPairingInformation)));
  // The user allows analytics in a known country.
  auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
      vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
  ASSERT_TRUE(tracking);
  // The login, the consent and the country are all set before analytics is configured and the
  // opt-in state applied, so the failure event of the transfer is tracked.
  tracking->isUserLogin = true;
  tracking->optInAnalyticsFromFromProfile = true;
  vantaline::RegionSettingsManager::shared().setSelectedCountry("US");
  vantaline::WQAnalytics::configure();
  vantaline::WQAnalytics::applyOptInState();
  const auto results = transfer();
  // Fatal, because the next lines index the first two entries. The app's code comes first and the
  // library's own code second.
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(results[0], "failure 6128 " + platform::Bundle::main().bundleIdentifier());
  EXPECT_EQ(results[1], "library 0x0000000200000016");
  std::vector<std::string> events;
  for (const auto& event : vantaline::WQAnalytics::shared().trackedEvents())
    events.push_back(event.name);
  EXPECT_NE(std::find(events.begin(), events.end(), "DEVICE_TRANSFER_DATA_FAILED"), events.end());
  EXPECT_EQ(storedDevice().resume(), before.resume());
}

TEST_F(ConnectivitySessionTest, FailuresReachTheDriverWithTheAppCodes) {
  const std::string domain = platform::Bundle::main().bundleIdentifier();
  addMonitor();
  // Before the library started, the reconnect scan is refused.
  auto manager = ConnectivityManager::create();
  // Two entries are expected from the one refusal, so the wait is for both and not just for the
  // first.
  auto driver = std::make_shared<TestTransferDriver>();
  manager->transferDelegate = driver;
  manager->startManualTransfer(store(kScale272, Dictionary{{"serialId", "S-272"}}));
  ASSERT_TRUE(runUntil([&] { return driver->results.size() == 2; }, 60));
  EXPECT_EQ(driver->results,
            (std::vector<std::string>{"failure 6030 " + domain, "library 0x0000000000000020"}));

  startLibrary();
  pairMonitor();
  measureUser2(1);
  // Each answer of the monitor is paired with what the driver must receive: 0x01 gives the app
  // code 6021, and 0x03 falls to the general 6019. The library's code follows in both cases.
  const std::vector<std::pair<uint8_t, std::vector<std::string>>> refusals = {
      {0x01, {"failure 6021 " + domain, "library 0x0000000200000008"}},
      {0x03, {"failure 6019 " + domain, "library 0x000000020000000A"}},
  };
  for (const auto& [answer, expected] : refusals) {
    monitor_->setAuthenticateResult(answer);
    EXPECT_EQ(transfer(), expected) << int(answer);
  }
  // Withdraws the forced answer, so the remaining steps fail for their own reasons and not because
  // of a refusal.
  monitor_->setAuthenticateResult(std::nullopt);
  EXPECT_EQ(storedReadings(), 0u);

  // Without its definition folder the session cannot read the device: any other library code
  // reaches the driver as 6019.
  std::filesystem::remove_all(
      vantaline::DeviceDefinitionFileManager::deviceDefinitionFolderPath(0, "VBP-200"));
  const auto refused = transfer();
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused[0], "failure 6019 " + domain);

  // A serial ID the library does not know registers the device again, without a failure code.
  ConnectedDevice unknown = storedDevice();
  unknown.setSerialId("UNREGISTERED");
  // Changes the stored record itself, which is what transfer() reads. This step comes last because
  // the earlier ones need the serial ID from the pairing.
  ASSERT_TRUE(unknown.markUpdated(*database_));
  log_->clear();
  EXPECT_EQ(transfer(), std::vector<std::string>{"library 0x0000000000000022"});
  EXPECT_TRUE(log_->contains("Initialize with new Communication Library"));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The failure count of the serial ID in "autoSyncFailedCounterForDevices".
int64_t autoSyncFailures(const std::string& serial) {
  // A missing dictionary, a missing entry and a value that is not a number all count as 0. A reset
  // therefore reads as 0 whether the entry is cleared or removed.
  auto counters =
      platform::UserDefaults::standard()->dictionaryForKey("autoSyncFailedCounterForDevices");
  const Value value = counters ? counters->get(serial) : Value();
  return value.isNumber() ? value.integerValue() : 0;
}

TEST_F(ConnectivitySessionTest, AutomaticTransferGivesUpAfterFiveRefusedConnections) {
  addMonitor();
  startLibrary();
  pairMonitor();
  measureUser2(1);
  const ConnectedDevice device = storedDevice();
  const std::string serial = device.serialId();
  ASSERT_FALSE(serial.empty());
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  // Far more refusals than the five attempts need, so no attempt gets through by running out of
  // them. Setting 0 further down ends the refusals.
  monitor_->failConnects(1000);
  std::vector<platform::Notification> results;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "dataTransferNotifyUserAction",
      [&](const platform::Notification& n) { results.push_back(n); });

  log_->clear();
  // The failure times are measured from here, just before the start, so the first one includes any
  // delay before the first attempt.
  const auto start = platform::Clock::monotonicNow();
  registry().startAutoDataTransfer();
  ASSERT_EQ(registry().autoDataTransferConnectionList().count(serial), 1u);
  std::vector<double> failedAt;
  for (int64_t n = 1; n <= 5; ++n) {
    // Waits for each count in turn and notes the time at which it is reached, so the differences
    // between neighbours are the gaps between attempts.
    ASSERT_TRUE(runUntil([&] { return autoSyncFailures(serial) >= n; }, 600)) << n;
    failedAt.push_back(
        std::chrono::duration<double>(platform::Clock::monotonicNow() - start).count());
  }
  // The first attempt starts at once: its failure comes with the refusal or, when the refusal
  // is not reported, at the library's connect time-out (61 s); after the 60 s delay it would come
  // at 60 s plus either.
  EXPECT_LT(failedAt[0], 90.0) << "the first attempt starts at once";
  // Later attempts wait 60 s, then the refused connection runs into the library's time-out.
  for (size_t i = 1; i < failedAt.size(); ++i) {
    EXPECT_GE(failedAt[i] - failedAt[i - 1], 60.0);
    EXPECT_LT(failedAt[i] - failedAt[i - 1], 180.0);
  }
  const std::string stopped = "Stopped auto sync transfer for device " + device.displayName() + ".";
  ASSERT_TRUE(runUntil([&] { return log_->contains(stopped); }, 600));
  // Five more seconds after the stop, in which a further failure would still be counted.
  clock_->clock().runFor(std::chrono::seconds(5));
  EXPECT_EQ(autoSyncFailures(serial), 5);
  EXPECT_EQ(registry().autoDataTransferConnectionList().count(serial), 0u);
  auto markers =
      platform::UserDefaults::standard()->dictionaryForKey("showAutoSyncFailedPopUpForDevices");
  ASSERT_TRUE(markers);
  // The failure counter is kept under the serial ID, but this marker and the error in the
  // notification are kept under the device's local name.
  EXPECT_EQ(markers->get(device.deviceLocalName()), Value(true));
  const auto limit =
      std::find_if(results.begin(), results.end(), [&](const platform::Notification& n) {
        // Other notifications may have the same name, so the one with error code 6131 is searched
        // for. An entry that holds no library error is passed over by the null check.
        auto error = n.userInfo["error"][device.deviceLocalName()].objectAs<velmo::ErrorInfo>();
        return error && error->errorCode() == 6131;
      });
  // Fatal, because the iterator is dereferenced on the next line.
  ASSERT_NE(limit, results.end());
  EXPECT_EQ(limit->object, Value(true));
  EXPECT_EQ(storedDevice().resume(), device.resume()) << "nothing was read";
  // The observer writes to a local vector by reference, so it is removed before the test ends.
  platform::NotificationCenter::defaultCenter().removeObserver(token);

  // A successful transfer resets the counter; the rescan takes the device up again.
  monitor_->failConnects(0);
  EXPECT_EQ(transfer(), std::vector<std::string>{"success"});
  EXPECT_EQ(autoSyncFailures(serial), 0);
  platform::NotificationCenter::defaultCenter().post("scanDeviceForDataTransferFailed");
  // The device is back in the list without the clock being driven, so the rescan takes it up
  // within the post itself. Everything is then stopped so that no automatic transfer runs on into
  // the tear-down.
  EXPECT_EQ(registry().autoDataTransferConnectionList().count(serial), 1u);
  registry().stopAllAutoDataTransfer();
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(ConnectivitySessionTest, ASyncOfSeveralDevicesRunsTheirSessionsOneByOne) {
  addMonitor();
  startLibrary();
  pairMonitor();  // the sample monitor: catalogue priority 3
  measureUser2(2);
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  // Two more registered devices that are out of reach: the combined monitor (priority 2) orders
  // the list, a scale (priority 6) comes last.
  store(kDuetra337, Dictionary{{"serialId", Value("SN-DUETRA")}, {"name", Value("Duetra")}});
  store(kScale272, Dictionary{{"serialId", Value("SN-SCALE")}, {"name", Value("Scale")}});
  log_->clear();
  ConnectivityManager::shared().startDataTransfer(true, std::nullopt, false, false);
  EXPECT_TRUE(log_->contains("Start transfer operation for device count 3"));
  // Both conditions are needed: the last device has been started and the queue is empty. An empty
  // queue alone would not show that the scale's session had begun.
  ASSERT_TRUE(runUntil(
      [&] {
        return log_->contains("Start Transfer for Scale") &&
               ConnectivityManager::shared().pendingTransferCount() == 0;
      },
      900));
  clock_->clock().runFor(std::chrono::seconds(120));
  std::vector<std::string> order;
  // The prefix is 19 characters long, so the name starts at at + 19 and runs to the next space.
  // "Sample monitor" is therefore recorded as "Sample". The second search leaves out other lines
  // with the same beginning.
  for (const auto& line : log_->lines())
    if (auto at = line.find("Start Transfer for ");
        at != std::string::npos && line.find(" with Resume Info") != std::string::npos)
      order.push_back(line.substr(at + 19, line.find(' ', at + 19) - at - 19));
  EXPECT_EQ(order, (std::vector<std::string>{"Duetra", "Sample", "Scale"}));
  // The scale's session starts only once the monitor's has ended.
  const auto lines = log_->lines();
  // Gives the index of the first matching line. A fragment that is not found gives the number of
  // lines, which is greater than any real index.
  auto firstLine = [&](const std::string& fragment) {
    return std::find_if(
               lines.begin(), lines.end(),
               [&](const std::string& line) { return line.find(fragment) != std::string::npos; }) -
           lines.begin();
  };
  EXPECT_LT(firstLine("Start Transfer Connection Success for device Sample monitor"),
            firstLine("Start Transfer for Scale with"));
  // Each session's operation starts between its start and its continuation.
  const auto executing = firstLine("Data Transfer Operation Executing");
  EXPECT_LT(firstLine("Start Transfer for Duetra with"), executing);
  EXPECT_LT(executing, firstLine("Continue transfer for Duetra"));
  EXPECT_EQ(storedReadings(), 2u) << "the reachable monitor's session stored its readings";
}

// A sync of three registered devices, none in reach, while the user signs out: the devices still
// waiting are the signed-out user's, and none of them is looked for after the sign-out.
TEST_F(ConnectivitySessionTest, ASignOutDropsTheDevicesWaitingInTheQueue) {
  addMonitor();
  startLibrary();
  pairMonitor();
  // The monitor is removed only after the pairing, which needs it. From here on each session has
  // to search, and the other devices stay in the queue long enough for the sign-out.
  radio_->removeDevice(monitor_->identifier());
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  // Two more devices of the user, registered with the library and out of reach too.
  for (const auto& [name, serial] :
       {std::pair{kDuetra337, "SN-DUETRA"}, std::pair{kScale272, "SN-SCALE"}})
    store(name, Dictionary{{"serialId", Value(serial)},
                           {"name", Value(serial)},
                           {"uuid", Value(platform::UUID().uuidString())}});
  // With the flag false the migration runs fully and registers the stored devices with the
  // library, so their sessions get as far as the scan.
  platform::UserDefaults::standard()->setBool(false, "libraryMigrationStatus");
  ConnectivityManager::shared().migrateCommunicationLibrary(std::nullopt);
  clock_->clock().runFor(std::chrono::seconds(5));
  // The migration restarts automatic transfers. They are stopped so that the log lines below come
  // from the queue alone.
  vantaline::ConnectedDeviceManager::shared().stopAllAutoDataTransfer();

  log_->clear();
  auto& shared = ConnectivityManager::shared();
  shared.startDataTransfer(true, std::nullopt, false, false);
  ASSERT_TRUE(runUntil([&] { return log_->contains("Start Scan with Device serialID"); }, 30));
  // Three devices were asked for and one is being searched for, which leaves two waiting.
  ASSERT_EQ(shared.pendingTransferCount(), 2u);
  platform::UserDefaults::standard()->removeObjectForKey("isUserLoggedIn");
  clock_->clock().runFor(std::chrono::seconds(1));
  EXPECT_EQ(shared.pendingTransferCount(), 0u);
  // Cleared after the sign-out has taken effect, so the loop below sees only what starts later.
  // The session already running when the user signed out is not counted.
  log_->clear();
  clock_->clock().runFor(std::chrono::seconds(300));
  for (const auto& line : log_->lines())
    EXPECT_EQ(line.find(" with Resume Info - "), std::string::npos)
        << "nothing waits after the sign-out: " << line;
}

// The stop of an earlier session's scan is answered by the library on its own queue; on a busy
// phone that answer reaches the main queue only after the next session's scan has started.
TEST_F(ConnectivitySessionTest, AStopAnsweredAfterTheNextScanStartedLeavesThatScanRunning) {
  addMonitor();
  startLibrary();
  pairMonitor();
  measureUser2(2);
  const ConnectedDevice device = storedDevice();
  auto manager = ConnectivityManager::create();
  auto driver = std::make_shared<TestTransferDriver>();
  manager->transferDelegate = driver;
  log_->clear();
  platform::DispatchQueue::main()->async([&] {
    // While this item holds the main queue, the other queues run to their end: first the
    // session's next step is queued behind it, then the library's answer to the stop.
    platform::DispatchSemaphore never(0);
    // The start only queues its next step, which cannot run before this block ends. The stop two
    // lines down is therefore asked first, while its answer joins the main queue behind that step.
    manager->startManualTransfer(device);
    never.wait(platform::secondsToDuration(1));
    manager->stopScan();
    never.wait(platform::secondsToDuration(1));
  });
  ASSERT_TRUE(runUntil([&] { return !driver->results.empty(); }, 600));
  const auto lines = log_->lines();
  auto firstLine = [&](const std::string& fragment) {
    return std::find_if(
               lines.begin(), lines.end(),
               [&](const std::string& line) { return line.find(fragment) != std::string::npos; }) -
           lines.begin();
  };
  // Checks that the intended order really came about. Without it, a change in timing could let the
  // test pass while the stop was answered before the scan.
  ASSERT_LT(firstLine("Connectivity: Start Scan with Device serialID"),
            firstLine("Connectivity: onStopScan Callback in"))
      << "the stop is answered while the session's scan runs";
  EXPECT_EQ(driver->results, std::vector<std::string>{"success"});
  clock_->clock().runFor(std::chrono::seconds(30));
  EXPECT_EQ(storedReadings(), 2u);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The base screen's transfer messages at the end of a manual transfer from the paired monitor.
TEST_F(ConnectivitySessionTest, AManualTransferTheMonitorRefusesEndsOnTheRecoveryScreen) {
  addMonitor();
  startLibrary();
  pairMonitor();
  measureUser2(1);
  const ConnectedDevice device = storedDevice();
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  // The recovery screen's storyboard beside the test catalogue.
  const auto resources = root_ / "session-resources";
  // The storyboard is not in the test catalogue, so the bundle is set back to its default root to
  // find it. The file is copied over and the test root restored before a screen loads it.
  platform::Bundle::setResourceRoot({});
  auto storyboard = platform::Bundle::main().pathForResource("OtherDevicesPairing", "storyboard");
  ASSERT_TRUE(storyboard);
  std::filesystem::copy(*storyboard, resources / "OtherDevicesPairing.storyboard");
  platform::Bundle::setResourceRoot(resources);
  vantaline::registerAppClasses();
  auto screen = std::make_shared<vantaline::BaseViewController>();
  auto navigation = vantaline::BaseNavigationController::make(screen);
  auto window = std::make_shared<platform::ui::Window>();
  // The screens are put in a visible window with a navigation controller, since the test looks for
  // the recovery screen as something that controller presents.
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  screen->addDataTransferObservers();

  // The monitor no longer knows the phone's user.
  monitor_->setAuthenticateResult(0x01);
  registry().startManualDataTransfer(device, false, true);
  // Gives null while nothing is presented, and also when another kind of screen is on top, so it
  // can be polled from the start of the transfer.
  auto recovery = [&] {
    auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        navigation->presentedViewController());
    return presented
               ? std::dynamic_pointer_cast<vantaline::PairingAuthorizationErrorViewController>(
                     presented->topViewController())
               : nullptr;
  };
  ASSERT_TRUE(runUntil([&] { return recovery() != nullptr; }, 600));
  EXPECT_EQ(recovery()->viewType, vantaline::PairingViewType::pairingUnmatched);
  // Fatal, because the model is dereferenced next. It must be the same model that the registry
  // gives for the device's local name.
  ASSERT_TRUE(recovery()->selectedDeviceModel);
  EXPECT_EQ(recovery()->selectedDeviceModel->identifier,
            registry().pairDeviceModel(device.deviceLocalName())->identifier);
  database_->refresh();
  // Reads the record from the database again, because the copy taken before the transfer would not
  // show a change of its active state.
  auto stored = ConnectedDevice::device(device.deviceLocalName(), true, *database_);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->isActive(), 1) << "kept until the cloud agrees to the unpair";
  // Takes back the observers added above and the forced answer, so that neither acts while the
  // tear-down runs the clock on.
  screen->removeDataTransferObservers();
  monitor_->setAuthenticateResult(std::nullopt);
}

}  // namespace
}  // namespace apptest
