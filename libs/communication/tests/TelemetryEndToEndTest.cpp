// Telemetry end to end: a standard-mode session over the real access object and BLE session
// against a simulated pulse oximeter, on virtual time; at the session's end each layer adds its
// part of the tracking record and the record is posted to a loopback server with the telemetry
// credentials read from the sandbox's settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "access/ZKMBleDevice.h"
#include "ble/BLECentral.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "manager/MBRTDeviceCreator.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "sim/http/LoopbackHttpServer.h"
#include "sim/radio/PulseOximeter.h"
#include "stpsession/MBRTPlxpDevice.h"
#include "tests/BleTestSupport.h"
#include "tests/StpSessionTestSupport.h"
#include "tracking/BQTankingManager.h"
#include "tracking/BigQueryREST.h"
#include "tracking/TelemetrySettings.h"

namespace velmo::testing::stp {
namespace {

// The expected request path and the buffer name are both built from these two, so they must match
// the names the session posts under.
const std::string kDataSet = "ds_TANDRY_BLE";
const std::string kTable = "tbl_TANDRY_BLE";

// A value that is no dictionary becomes an empty one, so a missing layer shows up as a failed
// expectation on its fields and not as a null pointer.
Dictionary dict(const Value& value) {
  const Dictionary* d = value.asDictionary();
  return d ? *d : Dictionary();
}

// Credentials made for this run only, so none can be mistaken for a real one.
std::string freshSecret(const char* prefix) {
  // A UUID has 32 hex digits once its hyphens are removed; the first 16 are enough to be unique
  // and contain no character that would upset the settings file or the URL.
  std::string text = platform::UUID().uuidString();
  text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  return prefix + text.substr(0, 16);
}

// Holds the chain under test, in which session is built on zkm and zkm on bleSession, together
// with the server and log sink where its effects are observed.
class TelemetryEndToEndTest : public BleFixture {
 protected:
  // The settings file and the tracking URL have to be in place before a test creates a session.
  // The library folder is created first because the file is written into it, and the log sink is
  // added early so that setup output is searched for credentials too.
  void SetUp() override {
    BleFixture::SetUp();
    MBRTDeviceCreator::registerDeviceDrivers();
    sink = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(sink);
    DebugLog::setLogLevel(0);
    project = freshSecret("proj-");
    user = freshSecret("u");
    pass = freshSecret("p");
    ASSERT_TRUE(platform::files::createDirectories(platform::Sandbox::library()));
    auto written = platform::files::writeTextAtomically(
        platform::Sandbox::library() / "velmo_telemetry.settings",
        "# telemetry of this test run\nproject=" + project + "\nuserId=" + user +
            "\npassword=" + pass + "\n");
    ASSERT_TRUE(written);
    // The three placeholders take project, data set and table in that order, as the path check in
    // the first test shows.
    BigQueryREST::setTrackingURL(server.baseURL() + "/%@/bqInsert/%@/%@");
  }
  // Objects are released from the top of the chain down. The clock then runs what they still had
  // queued, and the workers finish before the base fixture takes its environment apart.
  void TearDown() override {
    session.reset();
    zkm.reset();
    bleSession.reset();
    clock->runUntilIdle();
    BigQueryREST::waitForWorkers();
    BleFixture::TearDown();
  }

  // Brings a simulated device to the point where a session can be created on it. Marking it as
  // known lets the central retrieve it by identifier, with no scan.
  void attach(const std::shared_ptr<sim::SimulatedDevice>& device) {
    radio->addDevice(device);
    radio->markKnown(device->identifier());
    // Asking for the manager before running the clock gives work queued by its creation time to
    // finish before the retrieve.
    BLEManager::getInstance();
    clock->runUntilIdle();
    auto found = BLEManager::getInstance()->getBleCentral()->getRetrieve({device->identifier()});
    ASSERT_EQ(found.size(), 1u);
    bleSession = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    // The flag and the result are shared with the closure by value, so they stay alive even if the
    // wait below times out and this method returns first.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto made = std::make_shared<std::shared_ptr<ZKMDevice>>();
    auto ble = bleSession;
    // The factory runs on its own queue so that this thread stays free to advance virtual time; a
    // factory waiting for the radio would otherwise wait on a clock nobody moves.
    platform::DispatchQueue::create("factory caller")->async([ble, done, made] {
      *made = ZKMBleDevice::createZKMBleDevice(ble);
      // Stored after the result: whoever sees true in the atomic flag also sees the finished
      // pointer.
      done->store(true);
    });
    ASSERT_TRUE(clock->runUntil([&] { return done->load(); }, std::chrono::seconds(10)));
    zkm = *made;
    ASSERT_NE(zkm, nullptr);
  }

  // The count is the total since the test began, not since the last call: 2 after connecting, then
  // 4 after the measurement. It gives up with false after 120 seconds of virtual time.
  bool runUntilStates(size_t count) {
    return clock->runUntil(
        [&] {
          // States may arrive on another thread, so the list is read under the lock of its owner.
          std::lock_guard lock(app->mutex);
          return app->states.size() >= count;
        },
        std::chrono::seconds(120));
  }

  // The first run lets queued work reach the upload workers, the wait covers those workers, and
  // the second run delivers what they queued in turn. Leaving out a step could let a test look
  // before the request is made.
  void settle() {
    clock->runUntilIdle();
    BigQueryREST::waitForWorkers();
    clock->runUntilIdle();
  }

  std::string buffer() const {
    return BQTankingManager::tankingFileNameWithProject(project, kDataSet, kTable);
  }

  std::shared_ptr<platform::RecordingLogSink> sink;
  sim::LoopbackHttpServer server;
  std::string project, user, pass;
  // One object receives the callbacks of both connect and getVitalData, which is why its state
  // count keeps growing through a test.
  std::shared_ptr<App> app = std::make_shared<App>();
  std::shared_ptr<BLEDeviceSession> bleSession;
  std::shared_ptr<ZKMDevice> zkm;
  std::shared_ptr<MBRTStpDevice> session;
};

TEST_F(TelemetryEndToEndTest, SessionEndPostsOneRecordOfEveryLayerWithBasicAuthorization) {
  // Confirms that the file written in SetUp is the source of the credentials, so a later mismatch
  // cannot come from the settings.
  ASSERT_EQ(TelemetrySettings::userId(), user);
  auto oximeter = sim::PulseOximeter::create();
  oximeter->setStoredReadings({sim::SpotCheckReading{}});
  oximeter->setLiveReadings({sim::SpotCheckReading{}});
  attach(oximeter);
  session = MBRTPlxpDevice::create(zkm);
  // Creating the session sets the buffer's limits: 20 kept, 30 in flight.
  EXPECT_EQ(BQTankingManager::tankingMaxSizeWithFileName(buffer()), 20);
  EXPECT_EQ(BQTankingManager::tankingMaxSizeWithFileName(BQTankingManager::cacheName(buffer())),
            30);

  // Code 0 says only that the request was accepted; the outcome follows through app, hence the
  // wait for states after each call.
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  settle();
  {
    std::lock_guard lock(app->mutex);
    EXPECT_EQ(app->stateCodes.back(), 0);
  }

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/" + project + "/bqInsert/" + kDataSet + "/" + kTable);
  // Basic authorization is the Base64 form of user, colon and password.
  EXPECT_EQ(r.header("Authorization"), "Basic " + platform::Base64::encode(user + ":" + pass));
  auto body = platform::Json::parse(r.body);
  ASSERT_TRUE(body);
  const Dictionary top = dict(*body);
  for (const char* key : {"ble", "zkm", "mbrt", "iOS", "app", "user", "device"})
    EXPECT_TRUE(top.contains(key)) << key << " in " << r.body;

  // Each layer's part is in the record format: codes as text, the peripheral hash, the
  // parameters and the monitor.
  const Dictionary ble = dict(top.get("ble"));
  EXPECT_EQ(dict(ble.get("result")).get("status").stringValue(), "success");
  // rfind with start position 0 can match only at the very beginning, so this tests for the prefix
  // "0x".
  EXPECT_EQ(dict(ble.get("peripheral")).get("hash").stringValue().rfind("0x", 0), 0u);
  const Dictionary mbrt = dict(top.get("mbrt"));
  EXPECT_EQ(mbrt.get("errorCode").stringValue(), "0x0000000000000000");
  EXPECT_TRUE(mbrt.contains("param"));
  EXPECT_TRUE(mbrt.contains("monitor"));
  EXPECT_TRUE(dict(top.get("zkm")).contains("version"));
  // A delivered record must leave nothing behind in the main store.
  EXPECT_EQ(BigQueryREST::tankingNum(project, kDataSet, kTable), 0);

  // Lines still pending in the logger would be missed by the search below, and without the count
  // check an empty log would pass it.
  DebugLog::flush();
  ASSERT_GT(sink->count(), 0u);
  // The Base64 pair is searched for as well, since it reveals the credentials as surely as the
  // plain text does.
  for (const auto& line : sink->lines())
    for (const std::string& secret : {user, pass, platform::Base64::encode(user + ":" + pass)})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Goes through the same session as the test above, with a settings file that names only the
// project. The file is replaced before the session exists, and the measurement itself must still
// succeed.
TEST_F(TelemetryEndToEndTest, WithoutCredentialsNothingIsPosted) {
  ASSERT_TRUE(platform::files::writeTextAtomically(
      platform::Sandbox::library() / "velmo_telemetry.settings", "project=" + project + "\n"));
  auto oximeter = sim::PulseOximeter::create();
  oximeter->setStoredReadings({sim::SpotCheckReading{}});
  oximeter->setLiveReadings({sim::SpotCheckReading{}});
  attach(oximeter);
  session = MBRTPlxpDevice::create(zkm);
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(2));
  ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
  ASSERT_TRUE(runUntilStates(4));
  settle();
  EXPECT_EQ(server.requestCount(), 0u);
  // The record is not kept for later either, so credentials that appear afterwards would not
  // release old records from the main store.
  EXPECT_EQ(BigQueryREST::tankingNum(project, kDataSet, kTable), 0);
}

}  // namespace
}  // namespace velmo::testing::stp
