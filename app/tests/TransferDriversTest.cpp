// The transfer queue of ConnectivityManager, the manual and automatic transfer drivers and the
// automatic-transfer registry, against the real library (not started: every reconnect scan of a
// session fails at once) on the signed-in user's database, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "base/Authentication.h"
#include "data/TransferWriter.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/ManualDataTransfer.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/DebugMockTransferData.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "medication/MedicationReading.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Switch.h"
#include "shell/AppConnectivityServices.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/settings/AutoSleepViewController.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::AutomationDataTransfer;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::ManualDataTransfer;

// The digits in these names are hexadecimal: 150 is 336 and 200 is 512.
const std::string kWatch336 = "Nodarvix_00000150W2";  // group 0, included 336
const std::string kMonitorB = "Nodarvix_00000200B2";  // group 0, included 512

// Lets a test choose the location permission the app sees. The value is read at the time of the
// call, so a test can change it while a timer is running.
class LocationServices : public vantaline::AppConnectivityServices {
 public:
  int64_t locationAuthorizationStatus() override { return authorisation; }
  int64_t authorisation = 0;
};

// A copy of what was posted, kept so that a test can inspect it after delivery.
struct PostedNotification {
  std::string name;
  Value object;
  Value userInfo;
};

// Tests judge the drivers by two records, the log lines in log_ and the notifications in posted_.
// Both keep growing through a test, so one with several phases clears them in between or counts
// over the whole run.
class TransferDriversTest : public RegistryTest {
 protected:
  // The base fixture goes first because the steps after it use what it provides, such as
  // overrides_. The location service has to be in overrides_ before installServices() is called.
  void SetUp() override {
    RegistryTest::SetUp();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
    vantaline::Authentication::setUserLoggedIn();
    services_ = std::make_shared<LocationServices>();
    overrides_.connectivity = services_;
    installServices();
    // Only these five names are recorded. Exact comparisons with postedNames() therefore say
    // nothing about other notifications.
    for (const char* name :
         {"startTransferAnimation", "stopTransferAnimation", "dataTransferStopAction",
          "dataTransferNotifyUserAction", "dataTransferSyncStatusNotifyAction"})
      platform::NotificationCenter::defaultCenter().addObserver(
          name, [this](const platform::Notification& n) {
            posted_.push_back({n.name, n.object, n.userInfo});
          });
  }
  void TearDown() override {
    // Delayed work due within the next 200 virtual seconds runs here, while the log sink and the
    // base fixture still exist.
    runFor(200);
    platform::Log::removeSink(log_);
    RegistryTest::TearDown();
  }

  // Moves the virtual clock, so timers and delays fall due without real waiting.
  void runFor(int seconds) { clock_->clock().runFor(std::chrono::seconds(seconds)); }

  // A registered device of this app with automatic transfer on.
  ConnectedDevice device(const std::string& localName,
                         const std::string& name,
                         const Dictionary& more = {}) {
    // The serial number is built from the name, so "Monitor" gets "SN-Monitor", which the failure
    // counter test expects in the log. Fields in `more` are set last and so take precedence over
    // these defaults.
    Dictionary fields{{"serialId", Value("SN-" + name)},
                      {"name", Value(name)},
                      {"displayName", Value(name + " display")},
                      {"autoSync", Value(int64_t{1})},
                      {"isActive", Value(int64_t{1})}};
    for (const auto& [key, value] : more)
      fields.set(key, value);
    return store(localName, fields);
  }

  // The device names of the log lines that begin with `prefix`, in order.
  std::vector<std::string> linesAfter(const std::string& prefix) {
    // The text may stand anywhere in a line, and all that follows its first occurrence is
    // returned. Callers therefore compare only the leading characters with a device name.
    std::vector<std::string> out;
    for (const auto& line : log_->lines())
      if (auto at = line.find(prefix); at != std::string::npos)
        out.push_back(line.substr(at + prefix.size()));
    return out;
  }
  // Gives the first matching line, or the number of lines if there is none. In an EXPECT_LT a
  // missing left-hand line therefore fails the test, but a missing right-hand line does not, so
  // its presence has to be checked separately.
  size_t lineIndex(const std::string& fragment) {
    const auto lines = log_->lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(fragment) != std::string::npos)
        return i;
    return lines.size();
  }
  std::vector<std::string> postedNames() {
    std::vector<std::string> out;
    for (const auto& p : posted_)
      out.push_back(p.name);
    return out;
  }
  // The pointer leads into posted_ and is valid only until the next notification is recorded or
  // the list is cleared. It is null if the name was not posted.
  const PostedNotification* lastPosted(const std::string& name) {
    for (auto it = posted_.rbegin(); it != posted_.rend(); ++it)
      if (it->name == name)
        return &*it;
    return nullptr;
  }

  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<LocationServices> services_;
  std::vector<PostedNotification> posted_;
};

// --- Queue ---

TEST_F(TransferDriversTest, ASyncRunsTheDevicesOneAfterAnotherInPriorityOrder) {
  // Stored in the reverse of the expected order, so that a queue which merely kept the storing
  // order would fail.
  device(kScale272, "Scale");         // catalogue priority 6
  device(kSampleMonitor, "Monitor");  // 3
  device(kDuetra337, "Duetra");       // 2, the combined monitor: the list is ordered
  auto& shared = ConnectivityManager::shared();
  shared.startDataTransfer(true, std::nullopt, false, false);
  runFor(30);

  EXPECT_TRUE(log_->contains("Get Devices"));
  EXPECT_TRUE(log_->contains("Start transfer operation for device count 3"));
  const auto starts = linesAfter("Start Transfer for ");
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].substr(0, 6), "Duetra");
  EXPECT_EQ(starts[1].substr(0, 7), "Monitor");
  EXPECT_EQ(starts[2].substr(0, 5), "Scale");
  // Each session starts only when the one before has ended.
  EXPECT_LT(lineIndex("startScanReconnectZKM error for device Duetra"),
            lineIndex("Start Transfer for Monitor"));
  EXPECT_LT(lineIndex("startScanReconnectZKM error for device Monitor"),
            lineIndex("Start Transfer for Scale"));
  // Every session here ended in an error, so this also shows that a failed device leaves the queue
  // and does not block those behind it.
  EXPECT_EQ(shared.pendingTransferCount(), 0u);

  // Without clearing, the "Regular transfer" lines of the first run would still be found below.
  log_->clear();
  shared.connectivityMode = vantaline::ConnectionMode::pair;
  shared.startDataTransfer(true, std::nullopt, false, false);
  runFor(30);
  EXPECT_TRUE(log_->contains("Start transfer operation for device count 3"));
  EXPECT_FALSE(log_->contains("Regular transfer")) << "nothing is queued while pairing";
}

TEST_F(TransferDriversTest, TheTelehealthTimerSkipsWhileSyncingAndStopsForLocation) {
  auto tele = device(kTeleBP, "Tele", {{"isTeleHealth", Value(true)}});
  auto& shared = ConnectivityManager::shared();
  // With the flag set, ticks are skipped but still logged. The number in the skip line follows the
  // telehealth device: 60 without sequence numbers, 15 once it has some, and 180 in the background
  // when it is no longer active.
  shared.setIsSyncingStatus(true);
  shared.scheduleAutomaticTransfer(true);
  runFor(1);
  EXPECT_TRUE(log_->contains("Auto transfer triggered with timer - 60.0, application state - "));
  ASSERT_TRUE(shared.syncTimer && shared.syncTimer->isValid());

  runFor(60);  // a device without sequence numbers
  EXPECT_TRUE(log_->contains("Auto transfer skipped with timer - 60, application state - "));
  // The record is changed inside a database write, and the next tick must pick up the change
  // without the timer being scheduled again.
  ASSERT_TRUE(database_->write([&] {
    tele.setSequenceNumbers({vantaline::SequenceNumber{1, 4}});
  }));
  runFor(60);
  EXPECT_TRUE(log_->contains("Auto transfer skipped with timer - 15, application state - "));
  // In the background with no telehealth device and no watch left.
  ASSERT_TRUE(database_->write([&] { tele.setIsActive(0); }));
  platform::ApplicationState::shared().enterBackground();
  runFor(60);
  EXPECT_TRUE(log_->contains("Auto transfer skipped with timer - 180, application state - 2"));

  // Not syncing, location allowed, every automatic device with a valid beacon: the timer stops.
  shared.setIsSyncingStatus(false);
  services_->authorisation = 4;
  // The telehealth device was made inactive above, so this monitor is the only active automatic
  // device, and its beacon UUID meets the condition.
  device(kSampleMonitor, "Monitor",
         {{"proximityUUID", Value("2F234454-CF6D-4A0F-ADF2-F4911BA9FFA6")}});
  log_->clear();
  runFor(60);
  EXPECT_TRUE(log_->contains("Stop auto transfer "));
  EXPECT_FALSE(log_->contains("Start Auto transfer"));
  // The timer object itself is gone, not merely invalid.
  EXPECT_FALSE(shared.syncTimer);
}

TEST_F(TransferDriversTest, ATelehealthTransferWithNothingToReadEndsAndClearsTheSyncingFlag) {
  device(kTeleBP, "Tele", {{"isTeleHealth", Value(true)}});
  auto& shared = ConnectivityManager::shared();
  shared.startDataTransfer(true, std::nullopt, false, false);
  runFor(5);
  EXPECT_TRUE(log_->contains("Telehealth transfer"));
  EXPECT_FALSE(log_->contains("Regular transfer"));
  EXPECT_FALSE(shared.isSyncingStatus()) << "the spinner stops";
  const auto names = postedNames();
  // Searching for the stop from the position of the start proves the order as well as the presence
  // of both.
  const auto start = std::find(names.begin(), names.end(), "startTransferAnimation");
  ASSERT_NE(start, names.end());
  EXPECT_NE(std::find(start, names.end(), "stopTransferAnimation"), names.end());

  // The telehealth timer's next tick starts a transfer instead of being skipped.
  log_->clear();
  // If the flag had stayed set, the tick after 60 seconds would log a skip, as in the test above.
  // The run lasts 61 seconds so that this tick is included.
  shared.scheduleAutomaticTransfer(true);
  runFor(61);
  EXPECT_FALSE(log_->contains("Auto transfer skipped"));
  EXPECT_TRUE(log_->contains("Start Auto transfer in application state - "));
  EXPECT_FALSE(shared.isSyncingStatus());
}

TEST_F(TransferDriversTest, TheForegroundTransfersFromAWatchAtOnce) {
  auto& shared = ConnectivityManager::shared();
  // The connected device decides here: the same foreground event does nothing for a monitor and
  // starts a transfer for a watch.
  shared.currentConnectedDevice = device(kSampleMonitor, "Monitor");
  platform::ApplicationState::shared().enterForeground();
  runFor(1);
  EXPECT_FALSE(log_->contains("Start Transfer for ")) << "only a watch transfers";

  shared.currentConnectedDevice = device(kWatch80, "Watch");
  platform::ApplicationState::shared().enterForeground();
  runFor(1);
  // The log was not cleared, so the count of one covers both foreground events.
  EXPECT_EQ(linesAfter("Start Transfer for ").size(), 1u);
  EXPECT_TRUE(log_->contains("Start Transfer for Watch"));
}

TEST_F(TransferDriversTest, PairedWatchesTransferThroughTheirAutomaticTransfers) {
  const auto watch336 = device(kWatch336, "Watch336");
  const auto watch80 = device(kWatch80, "Watch80");
  // The registry finds a watch's automatic transfer by serial number, so both are registered under
  // it before the start.
  auto first = AutomationDataTransfer::create(watch336);
  auto second = AutomationDataTransfer::create(watch80);
  registry().setAutoDataTransferConnection(watch336.serialId(), first);
  registry().setAutoDataTransferConnection(watch80.serialId(), second);
  registry().startWatchTransferIfPaired();
  runFor(1);
  const auto regular = linesAfter("Regular transfer with type = -1  Local Name - ");
  ASSERT_EQ(regular.size(), 2u);
  // The log carries the local name in lower case, hence the conversion before comparing. Cutting
  // by the length of the original name works because lowering the case does not change the length.
  EXPECT_EQ(regular[0].substr(0, kWatch336.size()),
            ConnectedDevice::lowercasedLocalName(kWatch336));
  EXPECT_EQ(regular[1].substr(0, kWatch80.size()), ConnectedDevice::lowercasedLocalName(kWatch80));
  // A transfer started this way counts as manual for its manager, although it belongs to an
  // automatic transfer.
  EXPECT_TRUE(first->velmoComLibManager()->isManualSync);
}

// Leaving the automatic sleep settings after a change hands the new setting to the newest active
// watch of each model: two KV-592 and one KV-80 give two transfers.
TEST_F(TransferDriversTest, AnAutomaticSleepChangeTransfersOncePerWatchModel) {
  // Hexadecimal 250 is 592, so both names belong to one model. Their timestamps end in 100 and
  // 900, and only the watch with 900 may transfer; the KV-80, ending in 500, has no rival.
  const std::string older592 = "Nodarvix_00000250W1", newer592 = "Nodarvix_00000250W2";
  for (const auto& [name, updated] :
       {std::pair{older592, int64_t{1700000000100}}, std::pair{newer592, int64_t{1700000000900}},
        std::pair{kWatch80, int64_t{1700000000500}}}) {
    const auto watch = device(name, name, {{"updatedTimestamp", Value(updated)}});
    registry().setAutoDataTransferConnection(watch.serialId(),
                                             AutomationDataTransfer::create(watch));
  }
  auto screen = std::make_shared<vantaline::AutoSleepViewController>();
  // Asking for the view first makes sure it is loaded before the appearance calls.
  screen->view();
  screen->viewWillAppear(false);
  screen->viewWillDisappear(false);
  runFor(1);
  const std::string prefix = "Regular transfer with type = -1  Local Name - ";
  EXPECT_TRUE(linesAfter(prefix).empty()) << "no change, no transfer";

  screen->viewWillAppear(false);
  ASSERT_TRUE(screen->autoSleepSwitch);
  // The switch is set in code, so the test sends the valueChanged action itself, as a tap would.
  screen->autoSleepSwitch->setOn(!screen->autoSleepSwitch->isOn());
  screen->autoSleepSwitch->sendActions(platform::ui::ControlEvent::valueChanged);
  screen->viewWillDisappear(false);
  runFor(1);
  // The first visit logged no transfer, so these two lines come from the second one and the log
  // needs no clearing.
  const auto regular = linesAfter(prefix);
  ASSERT_EQ(regular.size(), 2u);
  EXPECT_EQ(regular[0].substr(0, newer592.size()), ConnectedDevice::lowercasedLocalName(newer592));
  EXPECT_EQ(regular[1].substr(0, kWatch80.size()), ConnectedDevice::lowercasedLocalName(kWatch80));
}

// --- Registry ---

TEST_F(TransferDriversTest, TransferOrderAndOneObservationOfTheRescan) {
  device(kScale272, "Scale");                          // 6
  device(kMonitorB, "Other");                          // 3
  const auto given = device(kSampleMonitor, "Given");  // 3
  std::vector<std::string> order;
  // Given and Other share priority 3. The device passed in comes first among equals although it
  // was stored last, and Scale with 6 follows.
  for (const auto& each : registry().transferOrder(given))
    order.push_back(each.name());
  EXPECT_EQ(order, (std::vector<std::string>{"Given", "Other", "Scale"}));

  // Called twice on purpose: a second observer of the failure notification would log the rescan
  // twice for one post.
  registry().startAutoDataTransfer();
  registry().startAutoDataTransfer();
  log_->clear();
  platform::NotificationCenter::defaultCenter().post("scanDeviceForDataTransferFailed");
  EXPECT_EQ(linesAfter("Scan devices to add auto data transfer").size(), 1u);
  EXPECT_TRUE(registry().autoDataTransferConnectionList().empty()) << "Bluetooth is not on";
}

// --- Manual transfer ---

TEST_F(TransferDriversTest, AManualTransferReportsItsSessionAndEnds) {
  const auto monitor = device(kSampleMonitor, "Monitor");
  registry().startManualDataTransfer(monitor, false, true);
  ASSERT_TRUE(registry().manualDataTransferConnection);
  // Posted before the clock has moved, so the animation starts with the call itself and not with
  // the delayed session.
  EXPECT_EQ(postedNames(), std::vector<std::string>{"startTransferAnimation"});
  runFor(5);
  EXPECT_TRUE(
      log_->contains("ManualDataTransfer: Transfer executing from delay iteration for "
                     "device Monitor"));
  // The registry lets go of the transfer when the session ends, even though it ended in failure.
  EXPECT_FALSE(registry().manualDataTransferConnection);
  const auto* notified = lastPosted("dataTransferNotifyUserAction");
  ASSERT_TRUE(notified);
  EXPECT_EQ(notified->object, Value(true));
  // Errors are filed under the lower-case local name, so a lookup with the name as stored would
  // miss.
  const Value errors = notified->userInfo["error"];
  EXPECT_TRUE(errors[ConnectedDevice::lowercasedLocalName(kSampleMonitor)].isObject());
  EXPECT_EQ(notified->userInfo["autoSync"], Value(false));
  EXPECT_EQ(posted_.back().name, "stopTransferAnimation");
}

TEST_F(TransferDriversTest, EachNewManualTransferStartsTheAnimationWithItsOwnManager) {
  const auto monitor = device(kSampleMonitor, "Monitor");
  auto first = ManualDataTransfer::create(monitor, true, false);
  auto second = ManualDataTransfer::create(monitor, false, true);
  EXPECT_EQ(postedNames(),
            (std::vector<std::string>{"startTransferAnimation", "startTransferAnimation"}))
      << "a transfer created while another runs announces itself again";
  // Both transfers have managers of their own, yet the syncing flag is set on the shared one,
  // where the automatic timer looks for it.
  EXPECT_TRUE(ConnectivityManager::shared().isSyncingStatus());
  EXPECT_NE(first->velmoComLibManager(), second->velmoComLibManager());
  EXPECT_NE(first->velmoComLibManager().get(), &ConnectivityManager::shared());
  // The second argument of create becomes readAllData on the transfer's manager.
  EXPECT_TRUE(first->velmoComLibManager()->readAllData);
  EXPECT_FALSE(second->velmoComLibManager()->readAllData);
  // The manager refers to its transfer weakly, so someone else has to own the transfer while it
  // runs; here that is `second`. The cast gives the address of the delegate part, which is what
  // the manager stores.
  EXPECT_EQ(second->velmoComLibManager()->transferDelegate.lock().get(),
            static_cast<vantaline::ConnectivityManagerTransferDelegate*>(second.get()));
}

TEST_F(TransferDriversTest, ASuccessfulManualTransferPostsTheResultAndReleasesIt) {
  const auto monitor = device(kSampleMonitor, "Monitor");
  auto transfer = ManualDataTransfer::create(monitor, false, true);
  // Set by hand because this test calls create directly instead of going through the registry. The
  // local pointer keeps the transfer alive while the registry releases it.
  registry().manualDataTransferConnection = transfer;
  // Marks data as received from this device. The same entry comes back below in the status
  // notification, under "data".
  transfer->velmoComLibManager()->dataInOperations[monitor.deviceLocalName()] = true;
  transfer->onTransferSuccess();
  EXPECT_FALSE(registry().manualDataTransferConnection);
  transfer.reset();
  // Checked after the last reference is gone, so a notification posted on destruction would be
  // counted too.
  EXPECT_EQ(postedNames(), (std::vector<std::string>{
                               "startTransferAnimation", "dataTransferSyncStatusNotifyAction",
                               "dataTransferNotifyUserAction", "stopTransferAnimation"}));
  EXPECT_EQ(posted_[2].object, Value(true));
  EXPECT_EQ(posted_[1].object["data"][monitor.deviceLocalName()], Value(true));
}

TEST_F(TransferDriversTest, ALostPairingIsAnnouncedAndPulseWaveReadingsAreMarked) {
  const auto monitor = device(kSampleMonitor, "Monitor", {{"deviceSeries", Value("ppw")}});
  const std::string domain = platform::Bundle::main().bundleIdentifier();
  // Both rounds make the same two failure calls and differ only in the code of the first error.
  // Only 6128 announces the lost pairing, and the announcement carries that first error, not the
  // one from the second call.
  for (int64_t code : {int64_t{6019}, int64_t{6128}}) {
    posted_.clear();
    auto transfer = ManualDataTransfer::create(monitor, false, true);
    registry().manualDataTransferConnection = transfer;
    transfer->velmoComLibManager()->dataInOperations[monitor.deviceLocalName()] = true;
    transfer->onTransferFailureWithError(platform::Error(domain, code));
    transfer->onTransferFailureForZKMWithError(velmo::ErrorInfo::make(0x0000000200000016));
    transfer.reset();
    // Gives notifications that are posted with a delay time to arrive before the lists are read.
    runFor(1);
    const auto* stop = lastPosted("dataTransferStopAction");
    if (code == 6019) {
      EXPECT_FALSE(stop);
      continue;
    }
    ASSERT_TRUE(stop);
    const Dictionary details = *stop->object.asDictionary();
    EXPECT_EQ(details.size(), 4u);
    EXPECT_EQ(details.get("error").objectAs<platform::ErrorObject>()->error().code(), 6128);
    EXPECT_EQ(details.get("isTransferOperation"), Value(true));
    EXPECT_EQ(details.get("deviceName"), Value(monitor.deviceLocalName()));
    EXPECT_EQ(details.get("isAutoSync"), Value(true));
    // New pulse-wave readings: the marker, and the user is not notified here.
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("showPPWAlertForNewReading"));
    // The notification is still posted, but its object is false, where an ordinary monitor with
    // data gets true.
    EXPECT_EQ(lastPosted("dataTransferNotifyUserAction")->object, Value(false));
    EXPECT_EQ(posted_.back().name, "stopTransferAnimation");
  }
}

TEST_F(TransferDriversTest, OnlyTheReportingManualTransferIsReleased) {
  auto monitor = device(kSampleMonitor, "Monitor");
  // An automatic transfer's result leaves the running manual transfer alone.
  auto automatic = AutomationDataTransfer::create(monitor);
  registry().startManualDataTransfer(monitor, false, true);
  auto manual = registry().manualDataTransferConnection;
  // Reports a result straight from the automatic transfer while the registry holds a manual one
  // for the same device. The registry must compare the reporter with what it holds, not just clear
  // the field.
  automatic->notifyTransferResult(nullptr, false);
  EXPECT_EQ(registry().manualDataTransferConnection, manual);
  // Gives up the test's own reference so that it cannot keep the transfer alive after the registry
  // releases it.
  manual.reset();

  // A record deleted before the start: the transfer ends and its animation stops.
  ASSERT_TRUE(database_->write([&] { database_->remove(monitor); }));
  posted_.clear();
  runFor(5);
  EXPECT_FALSE(registry().manualDataTransferConnection);
  EXPECT_EQ(postedNames(), std::vector<std::string>{"stopTransferAnimation"});
  EXPECT_FALSE(log_->contains("ManualDataTransfer: Transfer executing"));
}

// --- Automatic transfer ---

TEST_F(TransferDriversTest, TheFailureCounterAndTheMarker) {
  const auto monitor = device(kSampleMonitor, "Monitor");
  const std::string serial = monitor.serialId();
  // A device without a counter is not stopped, and resetting it logs nothing.
  EXPECT_FALSE(AutomationDataTransfer::needToStopAutoSync(serial, 5));
  EXPECT_FALSE(log_->contains("Need to stop autosync"));
  AutomationDataTransfer::resetFailureCounter(serial);
  EXPECT_FALSE(log_->contains("Reset autosync failure counter"));
  // The question is asked before each update, with 0 to 4 failures counted, and the answer stays
  // no. After the fifth update the count reaches the limit of 5 and the answer turns to yes.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(AutomationDataTransfer::needToStopAutoSync(serial, 5));
    AutomationDataTransfer::updateFailureCounter(serial);
  }
  EXPECT_TRUE(
      log_->contains("Update autosync failure counter as 5 for device serialID SN-Monitor."));
  EXPECT_TRUE(AutomationDataTransfer::needToStopAutoSync(serial, 5));
  AutomationDataTransfer::markAutoSyncFailedPopUp(serial);
  // A serial number that belongs to no device adds no marker. Markers are stored under the local
  // name, so the serial number has to lead to a device first.
  AutomationDataTransfer::markAutoSyncFailedPopUp("SN-unknown");
  auto markers =
      platform::UserDefaults::standard()->dictionaryForKey("showAutoSyncFailedPopUpForDevices");
  ASSERT_TRUE(markers);
  EXPECT_EQ(markers->size(), 1u);
  EXPECT_EQ(markers->get(monitor.deviceLocalName()), Value(true));
  // One successful sync clears the count at once, so it measures failures in a row and not
  // failures in total.
  AutomationDataTransfer::resetFailureCounter(serial);
  EXPECT_TRUE(
      log_->contains("Reset autosync failure counter for device serialID SN-Monitor as "
                     "sync was successful."));
  EXPECT_FALSE(AutomationDataTransfer::needToStopAutoSync(serial, 5));
}

TEST_F(TransferDriversTest, EveryThirdTickStartsACycle) {
  device(kWatch80, "Watch");  // ticks count only while a watch is paired
  auto transfer = AutomationDataTransfer::create(device(kSampleMonitor, "Monitor"));
  std::vector<int64_t> counters;
  for (int tick = 0; tick < 3; ++tick) {
    transfer->onPeriodicTick();
    counters.push_back(transfer->periodicCounter);
  }
  // The counter goes to 2, then 3, and the third tick sets it back to 1 and starts the cycle, so
  // one restart is logged for three ticks.
  EXPECT_EQ(counters, (std::vector<int64_t>{2, 3, 1}));
  runFor(1);
  EXPECT_EQ(linesAfter("AutomationDataTransfer: startAutomationDataTransferAgain").size(), 1u);
  // No tick counts while a transfer animation runs.
  ConnectivityManager::shared().setIsSyncingStatus(true);
  transfer->onPeriodicTick();
  EXPECT_EQ(transfer->periodicCounter, 1);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// --- Debug sample data ---

TEST_F(TransferDriversTest, TheDebugSampleStoresOnlyTheMedicationEntries) {
  // Both runs write to the same list, which shows the callbacks come as stop, reload, sync and
  // that the runs do not mix.
  std::vector<std::string> steps;
  for (int run = 0; run < 2; ++run)
    vantaline::DebugMockTransferData::mockTransferData([&] { steps.push_back("stop"); },
                                                       [&] { steps.push_back("reload"); },
                                                       [&] { steps.push_back("sync"); });
  // The empty block waits behind writes already placed on the writer's queue. The clock then runs
  // for two seconds to let the callbacks finish, and refresh() makes the stored readings visible
  // here.
  vantaline::TransferWriter::queue()->sync([] {});
  runFor(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"stop", "reload", "sync", "stop", "reload", "sync"}));
  database_->refresh();
  // Keyed by medicine and first intake time: the second run replaces the first run's two.
  auto readings = database_->objects<vantaline::MedicationReading>().sorted("readingId").toVector();
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[0].readingId(), "456_0");
  EXPECT_EQ(readings[0].medicationId(), "456");
  EXPECT_EQ(readings[1].readingId(), "776_0");
  EXPECT_EQ(database_->objects<vantaline::BloodPressure>().count(), 0u);
  EXPECT_EQ(database_->objects<vantaline::Weight>().count(), 0u);

  using vantaline::TeleHealthPairDeviceModel;
  // The category picks the sample: 0 gives a blood pressure monitor and 1 a scale. Any model
  // outside these, such as category 2, gets an empty dictionary, and so does a null pointer.
  TeleHealthPairDeviceModel monitor(Dictionary{{"category", Value(int64_t{0})}}, "BP");
  TeleHealthPairDeviceModel scale(Dictionary{{"category", Value(int64_t{1})}}, "Scale");
  TeleHealthPairDeviceModel other(Dictionary{{"category", Value(int64_t{2})}}, "Other");
  const auto monitorInfo = vantaline::DebugMockTransferData::mockDeviceInformation(&monitor);
  const auto scaleInfo = vantaline::DebugMockTransferData::mockDeviceInformation(&scale);
  EXPECT_EQ(monitorInfo.size(), 5u);
  EXPECT_EQ(monitorInfo.get("VELMODeviceInformationSerialIdKey").stringOr("").size(), 28u);
  // Both samples share one UUID, so only the local name tells them apart.
  EXPECT_EQ(monitorInfo.get("VELMODeviceInformationUUIDKey"),
            scaleInfo.get("VELMODeviceInformationUUIDKey"));
  EXPECT_NE(monitorInfo.get("VELMODeviceInformationLocalNameKey"),
            scaleInfo.get("VELMODeviceInformationLocalNameKey"));
  EXPECT_TRUE(vantaline::DebugMockTransferData::mockDeviceInformation(&other).empty());
  EXPECT_TRUE(vantaline::DebugMockTransferData::mockDeviceInformation(nullptr).empty());
}

}  // namespace
}  // namespace apptest
