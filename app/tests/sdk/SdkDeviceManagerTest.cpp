// The device SDK's manager on the simulated radio, in virtual time, with the test driving the main
// run loop: start-up and Bluetooth state, scans by category, background pauses, refused calls,
// and sessions from connection to their single completion (time-outs, cancellations, aborts, the
// device ending the link, Bluetooth going off).
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDeviceManager.h"
#include "devices/sdk/ZKMLogStore.h"
#include "devices/sdk/ZKMSessionInfo.h"
#include "platform/app/ApplicationState.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Error.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/PulseOximeter.h"
#include "sim/radio/SimulatedRadio.h"
#include "sim/radio/WeightScale.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vantaline::sdk {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::bluetooth::ManagerAuthorization;
using platform::bluetooth::ManagerState;
namespace Opt = ZKMSessionOptionKey;

// Drives the shared device manager against a simulated radio with three devices, stepping the main
// run loop through virtual time so that time-outs can be checked to the millisecond. Callbacks
// write short strings such as "state 2" or "done 13" into a recorder, the number being the enum's
// raw value, and comparing the whole list checks order and single completion together. A session
// needs a device that a scan has reported or that the central already knows; otherwise it ends
// with "done 5". The manager and the log store are shared by the process, so each test begins and
// ends with a reset.
int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
      .count();
}

// What the application's closures heard, when, and whether off the main thread.
class Heard {
 public:
  // The event and its time are appended under one lock, so equal indexes in the two vectors belong
  // together even when callbacks arrive on different threads.
  void add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    times_.push_back(nowMs());
    if (!platform::RunLoop::isMainThread())
      ++offMain_;
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Gives the time of the first matching event, or -1 if it was never heard; tests use the -1 to
  // show that something has not happened yet.
  int64_t timeOf(const std::string& event) const {
    std::lock_guard lock(mutex_);
    auto it = std::find(events_.begin(), events_.end(), event);
    return it == events_.end() ? -1 : times_[static_cast<size_t>(it - events_.begin())];
  }
  int offMain() const {
    std::lock_guard lock(mutex_);
    return offMain_;
  }

 private:
  // Mutable so that the const readers can lock it; they return copies, which the test can walk
  // through while callbacks go on adding.
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<int64_t> times_;
  int offMain_ = 0;
};

// Adds the reported dictionaries to the plain event list, so one recorder can serve as both
// observer and completion of a scan and show how the two are ordered.
struct ScanHeard : Heard {
  std::vector<Dictionary> reports() const {
    std::lock_guard lock(reportsMutex);
    return found;
  }
  // The block holds the shared pointer rather than this, so the recorder lives as long as the
  // manager keeps the block, even after the test has let go of it.
  ZKMDeviceManager::ScanObserverBlock observer(const std::shared_ptr<ScanHeard>& self) {
    return [self](const Dictionary& info) {
      {
        // Released before add() takes the base class's mutex, so the two locks are never held
        // together and cannot deadlock.
        std::lock_guard lock(self->reportsMutex);
        self->found.push_back(info);
      }
      self->add("report");
    };
  }
  mutable std::mutex reportsMutex;
  std::vector<Dictionary> found;
};

// The numbers the tests rely on are 1 disconnected, 2 canceled, 3 powered off, 4 busy, 5 invalid
// device identifier, 7 failed to transfer and 13 connection timed out.
ZKMDeviceManager::CompletionBlock completionInto(const std::shared_ptr<Heard>& heard) {
  return [heard](ZKMCompletionReason reason) {
    heard->add("done " + std::to_string(static_cast<uint64_t>(reason)));
  };
}

// A data source that names devices the scan has not seen.
class Names : public ZKMDeviceManagerDataSource {
 public:
  std::optional<std::string> deviceManagerLocalNameForDevice(
      const std::shared_ptr<ZKMDeviceManager>&,
      const platform::UUID&) override {
    return "Named By Source";
  }
};

class DeviceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the radio is installed, since a reset also clears what was installed; the
    // status-log test installs the radio again after its own resets for the same reason.
    platform::testing::resetAll();
    radio = sim::SimulatedRadio::create();
    radio->install();
    monitor = sim::BloodPressureMonitor::create();
    oximeter = sim::PulseOximeter::create("Pulse Oximeter", {}, sim::PulseOximeter::Variant::Maker);
    scale = sim::WeightScale::create(ZKMMakerCompanyIdentifier);
    scale->advertiser().setLatestSequenceNumber(1, 12);
    scale->advertiser().setNumberOfRecords(1, 3);
    scale->advertiser().setFlags({.pairing = true});
    // Called after the settings above so that scans hear them; the scan for any category reads the
    // pairing flag and the record count of 3 back from the maker data.
    scale->updateAdvertising();
    for (auto device : std::vector<std::shared_ptr<sim::SimulatedDevice>>{monitor, oximeter, scale})
      radio->addDevice(device);
  }
  void TearDown() override {
    // Lets queued callbacks and links that are closing finish while the radio and the manager
    // still exist, before the reset takes them away.
    run(0.5);
    platform::testing::resetAll();
  }

  // The test itself is the main thread, so callbacks on the main queue arrive during this call; an
  // expectation placed before it sees none of the newer events.
  void run(double seconds) { platform::RunLoop::main().runFor(seconds); }
  // The manager once its start-up poll has seen the central powered on.
  std::shared_ptr<ZKMDeviceManager> poweredManager() {
    auto m = ZKMDeviceManager::sharedManager();
    run(0.2);
    EXPECT_EQ(m->state(), ZKMDeviceManagerState::PoweredOn);
    return m;
  }
  // Starts a session whose three callbacks write into one recorder. State 1 comes as connecting
  // begins, 2 once connected, 3 when the manager itself ends the link and 0 when the link is down;
  // "data 3" is the category, reported on connection.
  std::shared_ptr<Heard> startSession(const platform::UUID& identifier,
                                      std::optional<Dictionary> options = {}) {
    auto heard = std::make_shared<Heard>();
    manager->startSessionWithDevice(
        identifier,
        [heard](ZKMDataType type, const Value&) {
          heard->add("data " + std::to_string(static_cast<uint64_t>(type)));
        },
        [heard](ZKMConnectionState state) {
          heard->add("state " + std::to_string(static_cast<uint64_t>(state)));
        },
        completionInto(heard), options);
    return heard;
  }
  // Scans for blood-pressure monitors long enough to hear the monitor, then stops.
  void scanForTheMonitor() {
    auto heard = std::make_shared<ScanHeard>();
    manager->scanForDevicesWithCategory(ZKMDeviceCategory::BloodPressureMonitor,
                                        heard->observer(heard), completionInto(heard));
    run(0.5);
    manager->stopScan();
    // Lets the scan finish before the caller starts a session, so nothing of it is still pending.
    run(0.1);
    ASSERT_FALSE(heard->reports().empty());
  }
  // How many stored log lines end with the text.
  static size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& line : ZKMLogStore::sharedStore().logRecordsWithLevel(ZKMLogLevel::Verbose))
      if (line.size() >= text.size() + 1 &&
          line.compare(line.size() - text.size() - 1, std::string::npos, " " + text) == 0)
        ++n;
    return n;
  }

  // Declared first, so it is destroyed last: the radio, the devices and the manager are released
  // while virtual time is still in force.
  platform::testing::VirtualClockScope clock;
  std::shared_ptr<sim::SimulatedRadio> radio;
  std::shared_ptr<sim::BloodPressureMonitor> monitor;
  std::shared_ptr<sim::PulseOximeter> oximeter;
  std::shared_ptr<sim::WeightScale> scale;
  std::shared_ptr<ZKMDeviceManager> manager;
};

TEST_F(DeviceManagerTest, SharedManagerLogsItsBuildOptionsAndLearnsTheStateByPolling) {
  // Set before the manager exists, so the restriction is what its first look at the central finds.
  radio->setAuthorization(ManagerAuthorization::Restricted);
  auto m = ZKMDeviceManager::sharedManager();
  EXPECT_EQ(m, ZKMDeviceManager::sharedManager());
  // Each line is expected once although the shared manager has been asked for twice, so the
  // options are logged when it is created and not on every access.
  for (const char* line : {"defined ZKM_OPTION_CALLBACK_USING_MAIN_QUEUE",
                           "defined ZKM_OPTION_ENABLE_RETRY_FOR_NOTIFICATION_ACTIVATION",
                           "defined ZKM_OPTION_RETRY_INTERVAL_FOR_NOTIFICATION_ACTIVATION 1.000000",
                           "defined ZKM_OPTION_RETRY_COUNT_FOR_NOTIFICATION_ACTIVATION 30"})
    EXPECT_EQ(logged(line), 1u) << line;
  EXPECT_EQ(logged("-[CBCentralManager initWithDelegate:queue:options:] options:{\""
                   "kCBInitOptionShowPowerAlert\": false}"),
            1u);
  run(0.1);
  EXPECT_EQ(m->state(), ZKMDeviceManagerState::PoweredOn);
  EXPECT_EQ(m->authorization(), ZKMDeviceManagerAuthorization::Restricted);
  // Follows from the option logged above: with the power alert set to false, the radio has no
  // alert to record.
  EXPECT_TRUE(radio->log("powerAlert").empty());
}

TEST_F(DeviceManagerTest, StateMappingsRefuseValuesOutsideThePlatformsRange) {
  // Starts at a value that none of the conversions below gives, so a result that was never written
  // would be noticed.
  ZKMDeviceManagerState state = ZKMDeviceManagerState::PoweredOff;
  EXPECT_TRUE(ZKMDeviceManager::zkm_convertManagerState(ManagerState::Resetting, &state));
  EXPECT_EQ(state, ZKMDeviceManagerState::Unknown);
  EXPECT_TRUE(ZKMDeviceManager::zkm_convertManagerState(ManagerState::Unauthorized, &state));
  EXPECT_EQ(state, ZKMDeviceManagerState::Unauthorized);
  // A value outside the range returns false and leaves the output alone: it still holds
  // Unauthorized from the call before.
  EXPECT_FALSE(ZKMDeviceManager::zkm_convertManagerState(static_cast<ManagerState>(9), &state));
  EXPECT_EQ(state, ZKMDeviceManagerState::Unauthorized);
  ZKMDeviceManagerAuthorization auth = ZKMDeviceManagerAuthorization::Restricted;
  EXPECT_TRUE(
      ZKMDeviceManager::zkm_convertManagerAuthorization(ManagerAuthorization::Denied, &auth));
  EXPECT_EQ(auth, ZKMDeviceManagerAuthorization::Denied);
  EXPECT_TRUE(ZKMDeviceManager::zkm_convertManagerAuthorization(ManagerAuthorization::NotDetermined,
                                                                &auth));
  EXPECT_EQ(auth, ZKMDeviceManagerAuthorization::NotDetermined);
  // The lower end behaves the same way: -1 is refused and NotDetermined stays in place.
  EXPECT_FALSE(ZKMDeviceManager::zkm_convertManagerAuthorization(
      static_cast<ManagerAuthorization>(-1), &auth));
  EXPECT_EQ(auth, ZKMDeviceManagerAuthorization::NotDetermined);
}

TEST_F(DeviceManagerTest, CategoryScanReportsEachAdvertisementOfItsDevicesOnTheMainThread) {
  manager = poweredManager();
  auto heard = std::make_shared<ScanHeard>();
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::BloodPressureMonitor,
                                      heard->observer(heard), completionInto(heard));
  run(1.0);
  auto reports = heard->reports();
  // One second holds about ten advertisements; asking for nine leaves room for where the first one
  // falls after the scan begins.
  EXPECT_GE(reports.size(), 9u);  // duplicates allowed: one per advertisement, every 100 ms
  for (const auto& info : reports) {
    EXPECT_EQ(info[ZKMDeviceInfoKey::Identifier].stringValue(), monitor->identifier().uuidString());
    EXPECT_EQ(info[ZKMDeviceInfoKey::Category].unsignedIntValue(), 1u);
    EXPECT_EQ(info[ZKMDeviceInfoKey::ModelName].stringValue(), "BP Monitor");
    EXPECT_EQ(
        info[ZKMDeviceInfoKey::AdvertisementData][ZKMAdvertisementDataKey::LocalName].stringValue(),
        "BP Monitor");
  }
  EXPECT_EQ(heard->offMain(), 0);
  EXPECT_EQ(logged("[SCAN] completion(Canceled)"), 0u);
  manager->stopScan();
  run(0.5);
  EXPECT_EQ(heard->events().back(), "done 2");
  EXPECT_EQ(logged("[SCAN] completion(Canceled)"), 1u);
  // Counted after the completion has been heard; a further second must add nothing, so no report
  // follows the end of a scan.
  const size_t after = heard->reports().size();
  run(1.0);
  EXPECT_EQ(heard->reports().size(), after);
  manager->stopScan();  // nothing runs
  run(0.1);
  const auto events = heard->events();
  // The second stopScan found no scan to end, so the completion was not called again.
  EXPECT_EQ(std::count(events.begin(), events.end(), "done 2"), 1);
}

TEST_F(DeviceManagerTest, ScanForAnyCategoryReportsEveryDeviceWithItsCategory) {
  manager = poweredManager();
  auto heard = std::make_shared<ScanHeard>();
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::Any, heard->observer(heard),
                                      completionInto(heard));
  run(0.5);
  manager->stopScan();
  run(0.1);
  // Reports repeat for each device, and a later one replaces an earlier one under the same
  // identifier, so three entries mean three different devices.
  std::map<std::string, Dictionary> last;
  for (const auto& info : heard->reports())
    last[info[ZKMDeviceInfoKey::Identifier].stringValue()] = info;
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[monitor->identifier().uuidString()][ZKMDeviceInfoKey::Category].intValue(), 1);
  const Dictionary& ox = last[oximeter->identifier().uuidString()];
  EXPECT_EQ(ox[ZKMDeviceInfoKey::Category].intValue(), 4);
  EXPECT_EQ(ox[ZKMDeviceInfoKey::ModelName].stringValue(), "Pulse Oximeter");
  const Dictionary& sc = last[scale->identifier().uuidString()];
  EXPECT_EQ(sc[ZKMDeviceInfoKey::Category].intValue(), 2);
  EXPECT_FALSE(sc.contains(ZKMDeviceInfoKey::ModelName));  // "Nodarvix_..." names no model
  const Value maker =
      sc[ZKMDeviceInfoKey::AdvertisementData][ZKMAdvertisementDataKey::ManufacturerData];
  EXPECT_EQ(maker[ZKMAdvertisementDataKey::CompanyIdentifier].unsignedIntValue(), 0xFFFFu);
  EXPECT_TRUE(maker[ZKMAdvertisementDataKey::IsPairingMode].boolValue());
  EXPECT_EQ(
      maker[ZKMAdvertisementDataKey::RecordInfoArray][0][ZKMAdvertisementDataKey::NumberOfRecords]
          .intValue(),
      3);
}

// The radio hears only what the scan's services select, so the scale reaches a category filter
// of another category through a body-composition scan (181D, 181B): it is classed 2, never 3.
TEST_F(DeviceManagerTest, CategoryMismatchIsLoggedAndIgnored) {
  manager = poweredManager();
  auto heard = std::make_shared<ScanHeard>();
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::BodyCompositionMonitor,
                                      heard->observer(heard), completionInto(heard));
  run(0.5);
  EXPECT_TRUE(heard->reports().empty());
  // The mismatch is logged for each advertisement and not once per device, hence several lines
  // within half a second while the observer hears nothing.
  EXPECT_GE(logged("[SCAN] category(Weight Scale) mismatch -> ignore"), 4u);
  manager->stopScan();
  run(0.1);
}

TEST_F(DeviceManagerTest, RefusedScansRaiseBeforeAnythingIsQueued) {
  manager = poweredManager();
  const std::string op = "-[ZKMDeviceManager scanForDevicesWithCategory:usingObserver:completion:]";
  // Categories 0 and 6 lie on either side of the accepted range. The last case also has category 0
  // but lacks a completion, and it raises the completion's reason, so the completion is checked
  // first.
  struct Case {
    int64_t category;
    bool withCompletion;
    std::string reason;
  } cases[] = {{0, true, "category cannot be none"},
               {6, true, "category cannot be none"},
               {0, false, "completion cannot be nil"}};
  auto heard = std::make_shared<ScanHeard>();
  for (const auto& c : cases) {
    try {
      manager->scanForDevicesWithCategory(static_cast<ZKMDeviceCategory>(c.category),
                                          heard->observer(heard),
                                          c.withCompletion ? completionInto(heard) : nullptr);
      // Reached only when the call did not raise.
      ADD_FAILURE() << c.reason;
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
      EXPECT_EQ(e.reason(), op + ": " + c.reason);
    }
  }
  // Gives anything wrongly queued a chance to run, so that the empty event list and the empty
  // radio log mean something.
  run(0.2);
  EXPECT_TRUE(heard->events().empty());
  EXPECT_TRUE(radio->log("scan").empty());
  EXPECT_EQ(logged("category cannot be none"), 2u);
  EXPECT_EQ(logged("completion cannot be nil"), 1u);
}

TEST_F(DeviceManagerTest, ScanEndsBusyWhileAnotherRunsAndPoweredOffWhenBluetoothIsOff) {
  radio->setState(ManagerState::PoweredOff);
  manager = ZKMDeviceManager::sharedManager();
  run(0.2);
  EXPECT_EQ(manager->state(), ZKMDeviceManagerState::PoweredOff);
  auto early = std::make_shared<ScanHeard>();
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::Any, early->observer(early),
                                      completionInto(early));
  run(0.2);
  // The completion is the only event: with Bluetooth off the scan ends straight away with its
  // reason and is not kept until power returns.
  EXPECT_EQ(early->events(), std::vector<std::string>{"done 3"});

  radio->setState(ManagerState::PoweredOn);
  run(0.2);
  EXPECT_EQ(manager->state(), ZKMDeviceManagerState::PoweredOn);
  auto first = std::make_shared<ScanHeard>();
  auto second = std::make_shared<ScanHeard>();
  // Both scans are requested before the loop runs. The first takes the place and goes on
  // reporting, while the second ends with 4 and never reports.
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::Any, first->observer(first),
                                      completionInto(first));
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::Any, second->observer(second),
                                      completionInto(second));
  run(0.5);
  EXPECT_EQ(second->events(), std::vector<std::string>{"done 4"});
  EXPECT_FALSE(first->reports().empty());
  radio->setState(ManagerState::PoweredOff);
  run(0.2);
  EXPECT_EQ(manager->state(), ZKMDeviceManagerState::PoweredOff);
  EXPECT_EQ(first->events().back(), "done 3");
  // One line for the scan refused at the start and one for the scan cut short by the power going
  // off.
  EXPECT_EQ(logged("[SCAN] completion(Powered Off)"), 2u);
}

TEST_F(DeviceManagerTest, BackgroundPausesTheScanAndForegroundResumesIt) {
  manager = poweredManager();
  auto& app = platform::ApplicationState::shared();
  app.becomeActive();
  auto heard = std::make_shared<ScanHeard>();
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::BloodPressureMonitor,
                                      heard->observer(heard), completionInto(heard));
  run(0.5);
  app.resignActive();
  app.enterBackground();
  // A short run lets the pause take effect before the reports are counted; counting at once could
  // miss one still on its way.
  run(0.05);
  const size_t paused = heard->reports().size();
  run(1.0);
  EXPECT_EQ(heard->reports().size(), paused);
  // The radio has been told to stop, yet the application has heard no completion: to the
  // application the scan is still running.
  EXPECT_EQ(radio->log("stopScan").size(), 1u);
  EXPECT_EQ(heard->timeOf("done 2"), -1);

  app.enterForeground();
  app.becomeActive();
  run(0.5);
  EXPECT_GT(heard->reports().size(), paused);
  auto scans = radio->log("scan");
  // The application asked for one scan and the radio saw two starts, the original and the resumed
  // one, so the manager keeps the request and repeats it.
  ASSERT_EQ(scans.size(), 2u);
  manager->stopScan();
  run(0.1);
  EXPECT_EQ(heard->events().back(), "done 2");
}

TEST_F(DeviceManagerTest, RefusedSessionStartsRaiseTheirReason) {
  manager = poweredManager();
  const std::string op =
      "-[ZKMDeviceManager startSessionWithDevice:usingDataObserver:connectionObserver:"
      "completion:options:]";
  const auto id = monitor->identifier();
  // The first case lacks both identifier and completion and raises the identifier's reason, so
  // that check comes first. A wait time of 0.5 is refused, as are DeleteUserData and an empty
  // UserData when no user index comes with them.
  struct Case {
    std::optional<platform::UUID> identifier;
    bool withCompletion;
    std::optional<Dictionary> options;
    std::string reason;
  } cases[] = {
      {std::nullopt, false, {}, "identifier cannot be nil"},
      {id, false, {}, "completion cannot be nil"},
      {id, true, Dictionary{{Opt::ConnectionWaitTime, Value(0.5)}}, "specified options is invalid"},
      {id, true, Dictionary{{Opt::DeleteUserData, Value(true)}}, "specified options is invalid"},
      {id, true, Dictionary{{Opt::UserData, Value(Dictionary())}}, "specified options is invalid"},
  };
  auto heard = std::make_shared<Heard>();
  for (const auto& c : cases) {
    try {
      manager->startSessionWithDevice(c.identifier, nullptr, nullptr,
                                      c.withCompletion ? completionInto(heard) : nullptr,
                                      c.options);
      ADD_FAILURE() << c.reason;
    } catch (const platform::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
      EXPECT_EQ(e.reason(), op + ": " + c.reason);
    }
  }
  // The accepted counterpart: a wait time of 1.0 is enough, and DeleteUserData and UserData pass
  // together with a UserIndex.
  EXPECT_TRUE(ZKMDeviceManager::zkm_validateSessionOptions(
      Dictionary{{Opt::ConnectionWaitTime, Value(1.0)},
                 {Opt::DeleteUserData, Value(true)},
                 {Opt::UserIndex, Value(1)},
                 {Opt::UserData, Value(Dictionary{{"gender", Value("male")}})}}));
  // Having no options at all is valid, which is what lets startSession leave them out.
  EXPECT_TRUE(ZKMDeviceManager::zkm_validateSessionOptions(std::nullopt));
  run(0.2);
  EXPECT_TRUE(heard->events().empty());
  // One line for each of the three cases with refused options; the two accepted validations added
  // none.
  EXPECT_EQ(logged("specified options is invalid"), 3u);
}

TEST_F(DeviceManagerTest, SessionsForUnknownOrBusyDevicesEndAtOnce) {
  manager = poweredManager();
  // A fresh identifier that no scan has reported, so there is nothing to connect to and no state
  // is announced before the completion.
  auto unknown = startSession(platform::UUID());
  run(0.2);
  EXPECT_EQ(unknown->events(), std::vector<std::string>{"done 5"});
  EXPECT_EQ(logged("[SESSION] completion(Invalid Device Identifier)"), 1u);

  scanForTheMonitor();
  // Both calls are made before the loop runs. A device takes one session at a time: the second
  // ends with 4 and the first connects undisturbed.
  auto first = startSession(monitor->identifier());
  auto second = startSession(monitor->identifier());
  run(0.5);
  EXPECT_EQ(second->events(), std::vector<std::string>{"done 4"});
  // Connected, the session reports the device's category (data 3).
  EXPECT_EQ(first->events(), (std::vector<std::string>{"state 1", "state 2", "data 3"}));
  EXPECT_EQ(first->offMain() + second->offMain(), 0);
  EXPECT_EQ(logged("Connected with " + monitor->identifier().uuidString() + " (BP Monitor)"), 1u);

  radio->setState(ManagerState::PoweredOff);
  run(0.2);
  auto off = startSession(monitor->identifier());
  run(0.2);
  // No "state 1" comes first, so the session is turned away before any connection attempt.
  EXPECT_EQ(off->events(), std::vector<std::string>{"done 3"});
}

TEST_F(DeviceManagerTest, ConnectionThatDoesNotComeInTimeEndsTimedOut) {
  manager = poweredManager();
  scanForTheMonitor();
  // The manager has already seen the device in the scan and accepts the session, but the connect
  // request now meets no answer and only the timer can end it.
  radio->removeDevice(monitor->identifier());  // gone before the connect
  const int64_t start = nowMs();
  auto heard =
      startSession(monitor->identifier(), Dictionary{{Opt::ConnectionWaitTime, Value(10)}});
  // Stops 0.1 s short of the 10 s limit to show that the session is still waiting then; the next
  // run crosses the limit.
  run(9.9);
  EXPECT_EQ(heard->events(), std::vector<std::string>{"state 1"});
  run(0.5);
  EXPECT_EQ(heard->events(),
            (std::vector<std::string>{"state 1", "state 3", "state 0", "done 13"}));
  // In virtual time the timer fires exactly at the limit, 10,000 ms after the start; the
  // completion may follow up to 100 ms later, once the link is down.
  EXPECT_EQ(heard->timeOf("state 3") - start, 10000);
  EXPECT_LE(heard->timeOf("done 13") - start, 10100);
  EXPECT_EQ(logged("[SESSION] completion(Connection Timed Out)"), 1u);
}

TEST_F(DeviceManagerTest, ConnectionInTimeIsLeftAloneByItsTimer) {
  manager = poweredManager();
  scanForTheMonitor();
  auto heard =
      startSession(monitor->identifier(), Dictionary{{Opt::ConnectionWaitTime, Value(10)}});
  // Runs a second past the 10 s limit, so a timer left armed after connecting would show itself as
  // a cancelled connection.
  run(11.0);
  EXPECT_EQ(heard->events(), (std::vector<std::string>{"state 1", "state 2", "data 3"}));
  EXPECT_TRUE(radio->log("cancelConnection").empty());
}

TEST_F(DeviceManagerTest, CancelEndsTheSessionCanceled) {
  manager = poweredManager();
  scanForTheMonitor();
  auto heard =
      startSession(monitor->identifier(), Dictionary{{Opt::ReadMeasurementRecords, Value(true)}});
  run(0.5);
  manager->cancelSessionWithDevice(monitor->identifier());
  run(0.5);
  // The records collected so far (none) come with the end of the link.
  EXPECT_EQ(heard->events(), (std::vector<std::string>{"state 1", "state 2", "data 3", "state 3",
                                                       "data 10", "state 0", "done 2"}));
  // The session is gone, so this call only logs the invalid identifier; the count of 7 events
  // shows that no second completion was sent.
  manager->cancelSessionWithDevice(monitor->identifier());  // no session any more
  run(0.1);
  EXPECT_EQ(logged("invalid identifier"), 1u);
  EXPECT_EQ(heard->events().size(), 7u);
}

TEST_F(DeviceManagerTest, DeviceEndingTheLinkEndsTheSessionDisconnected) {
  manager = poweredManager();
  scanForTheMonitor();
  auto heard = startSession(monitor->identifier());
  run(0.5);
  // The device ends the link here, so "state 3" is absent below: the session goes from connected
  // directly to "state 0".
  monitor->disconnect();
  run(0.5);
  // No records were asked for, so no measurement records (10) come before the end.
  EXPECT_EQ(heard->events(),
            (std::vector<std::string>{"state 1", "state 2", "data 3", "state 0", "done 1"}));
  EXPECT_EQ(logged("[SESSION] completion(Disconnected)"), 1u);
}

TEST_F(DeviceManagerTest, AbortWhileConnectedEndsWithItsReason) {
  manager = poweredManager();
  scanForTheMonitor();
  auto heard = startSession(monitor->identifier());
  run(0.5);
  // An abort takes the same way out as a cancel, through "state 3" and "state 0", but the
  // completion carries the reason given here, 7, in place of 2.
  ZKMDeviceManagerTesting::abort(*manager, monitor->identifier(),
                                 ZKMCompletionReason::FailedToTransfer);
  run(0.5);
  EXPECT_EQ(heard->events(), (std::vector<std::string>{"state 1", "state 2", "data 3", "state 3",
                                                       "state 0", "done 7"}));
}

TEST_F(DeviceManagerTest, AbortWhileNotConnectedChangesNothing) {
  manager = poweredManager();
  scanForTheMonitor();
  // Keeps the session at "state 1": it was accepted because of the scan, but the connection cannot
  // come about.
  radio->removeDevice(monitor->identifier());
  auto heard = startSession(monitor->identifier());
  run(0.5);
  ZKMDeviceManagerTesting::abort(*manager, monitor->identifier(),
                                 ZKMCompletionReason::FailedToTransfer);
  run(0.5);
  EXPECT_EQ(heard->events(), std::vector<std::string>{"state 1"});
  // A cancel does work while connecting, unlike the abort. It ends with 2 and not 7, so the
  // ignored abort left no reason behind.
  manager->cancelSessionWithDevice(monitor->identifier());
  run(0.5);
  EXPECT_EQ(heard->events(), (std::vector<std::string>{"state 1", "state 3", "state 0", "done 2"}));
}

TEST_F(DeviceManagerTest, PowerOffEndsEverySessionOnce) {
  manager = poweredManager();
  auto heard = std::make_shared<ScanHeard>();
  // Scans for any category because both the monitor and the oximeter must have been seen before
  // their sessions can start.
  manager->scanForDevicesWithCategory(ZKMDeviceCategory::Any, heard->observer(heard),
                                      completionInto(heard));
  run(0.5);
  manager->stopScan();
  run(0.1);
  auto one = startSession(monitor->identifier());
  auto two = startSession(oximeter->identifier());
  run(0.5);
  radio->setState(ManagerState::PoweredOff);
  // Runs for a full second so that a repeated completion would turn up in the exact lists below.
  run(1.0);
  for (const auto& h : {one, two})
    EXPECT_EQ(h->events(),
              (std::vector<std::string>{"state 1", "state 2", "data 3", "state 0", "done 3"}));
  // One line per session, two in all: losing power completes each of them separately and once.
  EXPECT_EQ(logged("[SESSION] completion(Powered Off)"), 2u);
}

TEST_F(DeviceManagerTest, DeviceTheCentralKnowsNeedsNoScanAndTheDataSourceNamesIt) {
  manager = poweredManager();
  auto names = std::make_shared<Names>();
  manager->setDataSource(names);
  // Stands in for the scan: the manager finds the device by asking the central for it, which is
  // the single "retrieve" counted below. As no advertisement has been heard, the name in the log
  // comes from the data source.
  radio->markKnown(monitor->identifier());
  auto heard = startSession(monitor->identifier());
  run(0.5);
  EXPECT_EQ(heard->events(), (std::vector<std::string>{"state 1", "state 2", "data 3"}));
  EXPECT_EQ(logged("Connected with " + monitor->identifier().uuidString() + " (Named By Source)"),
            1u);
  EXPECT_EQ(radio->log("retrieve").size(), 1u);
}

TEST_F(DeviceManagerTest, BluetoothStatusLog) {
  // An unauthorized state gives only the permission line, even with the authorization set to
  // allowed, and powered off gives only the settings line. Powered on with permission gives both,
  // settings first.
  struct Case {
    ManagerState state;
    ManagerAuthorization authorization;
    std::vector<std::string> lines;
  } cases[] = {
      {ManagerState::Unauthorized,
       ManagerAuthorization::AllowedAlways,
       {"BluetoothPermisson：Denied"}},
      {ManagerState::PoweredOn,
       ManagerAuthorization::AllowedAlways,
       {"BluetoothSettings：ON", "BluetoothPermisson：Granted"}},
      {ManagerState::PoweredOff, ManagerAuthorization::Denied, {"BluetoothSettings：OFF"}},
  };
  for (const auto& c : cases) {
    // Each round needs a new manager that starts up in the state under test. The radio object is
    // kept, but it has to be installed again and set before the manager is asked for.
    platform::testing::resetAll();
    radio->install();
    radio->setAuthorization(c.authorization);
    radio->setState(c.state);
    manager = ZKMDeviceManager::sharedManager();
    run(0.2);
    // Drops the lines written at start-up, so what remains comes from the status call alone.
    ZKMLogStore::sharedStore().removeAllLogRecords();
    manager->writeBluetoothStatusToLog();
    // Keeps what follows the last space of each stored line, which drops the prefix. This works
    // because the status messages contain no spaces themselves.
    std::vector<std::string> lines;
    for (const auto& line : ZKMLogStore::sharedStore().logRecordsWithLevel(ZKMLogLevel::Verbose))
      lines.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace vantaline::sdk
