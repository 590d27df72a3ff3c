// One reading's road through the library's public header alone, for a monitor of the maker's link
// family: the simulated link device advertises as the sample monitor, a registration scan finds it,
// the user pairs (registration mode) and then transfers (authentication mode) on the session the
// scan gave, the readings arrive with their resume information, and the settings are written
// back. Everything runs on the simulated radio in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkIdentifiers.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"

namespace velmo::testing {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;

// The sample monitor as it names itself on the air: category and model digits.
constexpr uint16_t kMonitorModel = 0x0200;
// These fourteen bytes go to makeProductIndex, which builds the full index the simulated commands
// answer with. The serial id the session later reports is only compared with itself and never with
// these bytes.
const Data kSerialPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                         0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
// The 40 hex digits make 20 bytes. Both connections must present this same hash: pairing leaves it
// in one of the monitor's user slots, and the transfer authenticates with it.
const Data kUserHash = *Data::fromHex("0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3C");

// The path comes back without a trailing slash; the test appends one when it hands the folder to
// the session.
std::filesystem::path monitorDefinitionFolder() {
  return platform::testing::fixturesFolder() / "memorymap" / "DeviceDefinitionFile" / "0x0000" /
         "VBP-200";
}

// Only the start report matters to this test. The flag is atomic because the test polls it while
// the library may set it from another thread.
class Application : public MBRTManagerCallback {
 public:
  void onStart(const Dictionary&) override { started = true; }
  void onBluetoothStateChange(int64_t) override {}
  void onMonitoringDeviceStatusChange(const std::string&, const Dictionary&) override {}
  std::atomic<bool> started{false};
};

// What the session tells the application, in order.
class SessionLog : public MBRTOnConnectStateChangeCallback,
                   public MBRTOnGetProductIndexCallback,
                   public MBRTOnGetVitalDataResumeCallback,
                   public MBRTOnSetDeviceSettingCallback {
 public:
  // Each entry joins the transition and its error, so one text match checks both. Going from 2 to
  // 3 without an error gives "2->3 0x0000000000000000"; the same step with another error gives
  // another text, and a wait for the first one times out.
  void onConnectStateChange(int64_t oldState, int64_t newState, int64_t, ErrorInfoPtr e) override {
    std::lock_guard lock(mutex);
    states.push_back(std::to_string(oldState) + "->" + std::to_string(newState) + " " +
                     (e ? e->toString() : "none"));
  }
  // The id and the code are stored under one lock, so a test that has seen the code through has()
  // can rely on serialId being set. A null error is kept as -1, which no check for 0 accepts.
  void onGetProductIndex(const std::string& id, ErrorInfoPtr e) override {
    std::lock_guard lock(mutex);
    serialId = id;
    productIndexCode = e ? e->errorCode() : -1;
  }
  // The resume given with each reading is dropped here; the test uses the ones that come with the
  // completion.
  void onGetVitalData(const Dictionary& vitalData,
                      std::shared_ptr<MBRTResume>,
                      int64_t totalDataNum,
                      int64_t readDataNum,
                      ErrorInfoPtr e) override {
    std::lock_guard lock(mutex);
    readings.push_back({vitalData, totalDataNum, readDataNum, e ? e->errorCode() : -1});
  }
  void onGetVitalDataCompleted(const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                               const Dictionary& deviceSetting,
                               bool isKeptConnected,
                               ErrorInfoPtr e) override {
    std::lock_guard lock(mutex);
    resumes = resumeInfos;
    setting = deviceSetting;
    keptConnected = isKeptConnected;
    completionCode = e ? e->errorCode() : -1;
    // Taken at the moment of completion, this count shows whether each reading came before it. A
    // reading delivered late would raise readings.size() but not this number.
    readingsAtCompletion = readings.size();
  }
  void onSetDeviceSetting(const Dictionary&, bool isTimeSetting, ErrorInfoPtr e) override {
    std::lock_guard lock(mutex);
    timeSetting = isTimeSetting;
    settingWriteCode = e ? e->errorCode() : -1;
  }

  // Searches the whole history, so a state that was passed through between two polls still counts.
  // It takes the mutex itself, which is not recursive, so it must not be called with the lock
  // held.
  bool sawState(const std::string& state) {
    std::lock_guard lock(mutex);
    return std::find(states.begin(), states.end(), state) != states.end();
  }
  // The field must belong to this same log, because it is this log's mutex that guards the read.
  bool has(const std::optional<int64_t>& field) {
    std::lock_guard lock(mutex);
    return field.has_value();
  }

  struct Reading {
    Dictionary vitalData;
    int64_t total = 0;
    int64_t read = 0;
    int64_t code = 0;
  };
  std::mutex mutex;
  std::vector<std::string> states;
  std::string serialId;
  // Empty until the callback has come, which is what the waits look for. After that it holds the
  // error code, or -1 when the callback brought no error object. The other optional codes work the
  // same way.
  std::optional<int64_t> productIndexCode;
  std::vector<Reading> readings;
  std::vector<std::shared_ptr<MBRTResume>> resumes;
  Dictionary setting;
  bool keptConnected = false;
  std::optional<int64_t> completionCode;
  size_t readingsAtCompletion = 0;
  std::optional<int64_t> settingWriteCode;
  bool timeSetting = false;
};

class ManagerJlpRoadTest : public ::testing::Test {
 protected:
  // The reset comes first, so the sandbox root and the radio set after it stay in force. Both are
  // in place before a test body calls initialize.
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("jlproad"));
    radio = sim::SimulatedRadio::create();
    radio->install();
  }
  void TearDown() override {
    // Gives timers and queued work sixty virtual seconds to finish before the shared state beneath
    // them is reset.
    clock->runFor(std::chrono::seconds(60));
    platform::testing::resetAll();
  }

  // The link device with the sample monitor's memory: user 1 holds `count` unsent readings.
  void addMonitor(int count) {
    monitor = sim::JorvelLinkDevice::create();
    commands = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    // The commands answer with the full product index, while the memory image below takes only its
    // first 11 bytes. Both come from one value, so they agree.
    const Data productIndex = sim::ProprietaryCommands::makeProductIndex(
        kSerialPrefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands->setProductIndex(productIndex);
    sim::BloodPressureMonitorImage image;
    image.productIndex = Data(productIndex.bytes(), 11);
    // Numbering from 1 makes each value tell which reading it is: k = 1 gives 11 December 2026 at
    // 07:30 with 121, 81 and 61, and k = 3 gives 13 December with 123, 83 and 63. The day is 10 +
    // k, so a count above 21 would leave the month.
    for (int k = 1; k <= count; ++k) {
      sim::BloodPressureImageReading r;
      r.time = sim::Clock{2026, 12, 10 + k, 7, 30, 0};
      r.systolic = 120 + k;
      r.diastolic = 80 + k;
      r.pulse = 60 + k;
      r.sequence = k;
      image.users[0].readings.push_back(r);
    }
    // Last sequence number and unsent count are equal because numbering starts at 1 and nothing
    // has been transferred yet.
    image.users[0].lastSequence = count;
    image.users[0].unsent = count;
    auto built = sim::buildBloodPressureMonitor(image);
    // The command layout decides where the built settings and records lie in the device's memory,
    // so the same commands object must place them here and answer for the device below.
    for (const auto& [offset, bytes] : commands->placements(built.settingIndex, built.records))
      monitor->writeMemory(offset, bytes);
    monitor->setProprietaryCommands(commands);

    advertiser.setServiceUUIDs({sim::link::kService});
    // A registration scan reports a monitor in pairing mode, so the flag has to be set for the
    // first half of the test; it is cleared again before the transfer.
    advertiser.setFlags({.pairing = true});
    advertiser.setLatestSequenceNumber(1, static_cast<uint16_t>(count));
    // The advertiser's settings reach the device through apply, so each later change of flags or
    // sequence number is followed by another call.
    advertiser.apply(*monitor);
    radio->addDevice(monitor);
  }

  // Returns false when the condition has not come true within the limit. The seconds are virtual,
  // and the condition has to take the locks it needs itself.
  bool waitFor(const std::function<bool()>& done, int seconds) {
    return clock->runUntil(done, std::chrono::seconds(seconds));
  }

  // Declared first, so it is built before the radio and the device and destroyed after them.
  platform::testing::VirtualClockScope clock;
  std::shared_ptr<sim::SimulatedRadio> radio;
  std::shared_ptr<sim::JorvelLinkDevice> monitor;
  std::shared_ptr<sim::ProprietaryCommands> commands;
  sim::MakerAdvertiser advertiser{static_cast<uint16_t>(MBRTDeviceCategory::BLOOD_PRESSURE_MONITOR),
                                  kMonitorModel, sim::link::kCompanyIdentifier};
};

// The steps feed each other and cannot be reordered: pairing gives the serial id that the readings
// and the last scans are checked against, and the transfer gives the settings to write back and
// the resumes for those scans.
TEST_F(ManagerJlpRoadTest, ProprietaryMonitorPairsThenTransfersItsReadingsAndTakesItsSettings) {
  addMonitor(3);
  auto application = std::make_shared<Application>();
  MBRTManager::initialize(application);
  // The start report arrives some time after initialize returns, and a scan asked for before it
  // would be refused.
  ASSERT_TRUE(waitFor([&] { return application->started.load(); }, 5));

  // Pairing scan by category and model: the monitor is found as a proprietary session.
  struct Found {
    std::mutex mutex;
    std::shared_ptr<MBRTDevice> session;
    int64_t category = 0;
    int64_t model = 0;
    std::string localName;
  };
  // Shared with the callback by value, so a report arriving after the test has stopped looking
  // still has somewhere to write.
  auto found = std::make_shared<Found>();
  auto scan = std::make_shared<MBRTScanCallbackWrapper>(
      [found](std::shared_ptr<MBRTDevice> d, int64_t c, int64_t m, const Dictionary& option) {
        std::lock_guard lock(found->mutex);
        // A scan reports a device at each advertisement it hears; the first report is kept and the
        // rest are ignored.
        if (found->session)
          return;
        found->session = std::move(d);
        found->category = c;
        found->model = m;
        found->localName = option.get("localName").stringOr("");
      },
      [](std::shared_ptr<ErrorInfo>) {});
  ASSERT_TRUE(MBRTManager::startScanWithCategoryID(
                  MBRTDeviceCategory::BLOOD_PRESSURE_MONITOR, kMonitorModel,
                  MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION, 10, scan)
                  ->isSuccess());
  ASSERT_TRUE(waitFor(
      [&] {
        std::lock_guard lock(found->mutex);
        return found->session != nullptr;
      },
      10));
  MBRTManager::stopScan(scan);
  std::shared_ptr<MBRTDevice> session;
  {
    std::lock_guard lock(found->mutex);
    session = found->session;
    EXPECT_EQ(found->category, MBRTDeviceCategory::BLOOD_PRESSURE_MONITOR);
    EXPECT_EQ(found->model, kMonitorModel);
    // The digits are category and model in hexadecimal, four each: category 0 and model 0x0200
    // give 00000200.
    EXPECT_EQ(found->localName, "Nodarvix_00000200");
  }
  Dictionary parameters;
  parameters.set(MBRTSettingKeys::MBRT_EQUIPMENT_NAME, Value("VBP-200"));
  parameters.set(MBRTSettingKeys::MBRT_JLP_DEFINITION_FOLDER_PATH,
                 Value(monitorDefinitionFolder().string() + "/"));
  // The session forgets its parameters when a connection ends: they are given before each one.
  ASSERT_EQ(session->setDeviceParameter(parameters)->errorCode(), 0);

  // Pairing: the monitor keeps the user's hash and tells its serial id.
  auto log = std::make_shared<SessionLog>();
  // A zero code here says only that the request was accepted. Whether the connection succeeded is
  // told by the state change waited for next.
  ASSERT_EQ(session->connect(MBRTConnectionMode::REGISTRATION, kUserHash, 30, log)->errorCode(), 0);
  ASSERT_TRUE(waitFor([&] { return log->sawState("2->3 0x0000000000000000"); }, 120));
  ASSERT_EQ(session->getProductIndex(log)->errorCode(), 0);
  ASSERT_TRUE(waitFor([&] { return log->has(log->productIndexCode); }, 60));
  EXPECT_EQ(*log->productIndexCode, 0);
  const std::string serialId = log->serialId;
  EXPECT_FALSE(serialId.empty());
  // The wait for the disconnect matters: the parameters are forgotten when a connection ends, so
  // giving them for the transfer any earlier could lose them.
  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(
      waitFor([&] { return session->getDeviceState() == MBRTConnectionState::DISCONNECT; }, 60));
  bool paired = false;
  for (const auto& slot : monitor->userSlots())
    paired = paired || (slot && *slot == kUserHash);
  EXPECT_TRUE(paired);

  // Transfer: the paired user authenticates and reads every reading from a fresh resume.
  advertiser.setFlags({});
  advertiser.apply(*monitor);
  // A new log is needed because sawState searches the whole history: the "2->3" left from pairing
  // would satisfy the next wait at once.
  auto transfer = std::make_shared<SessionLog>();
  ASSERT_EQ(session->setDeviceParameter(parameters)->errorCode(), 0);
  ASSERT_EQ(
      session->connect(MBRTConnectionMode::AUTHENTICATION, kUserHash, 30, transfer)->errorCode(),
      0);
  ASSERT_TRUE(waitFor([&] { return transfer->sawState("2->3 0x0000000000000000"); }, 120));
  // User 1 is the entry users[0] of the memory image. No next sequence number is set, so the
  // transfer begins at the oldest reading.
  auto resume = *MBRTResume::initWithUserId(1);
  ASSERT_EQ(session->getVitalData(MBRT_VITALDATA_ORDER_FROM_OLD, resume, transfer)->errorCode(), 0);
  ASSERT_TRUE(waitFor([&] { return transfer->has(transfer->completionCode); }, 300));
  {
    std::lock_guard lock(transfer->mutex);
    EXPECT_EQ(*transfer->completionCode, 0);
    ASSERT_EQ(transfer->readings.size(), 3u);
    EXPECT_EQ(transfer->readingsAtCompletion, 3u);
    for (size_t k = 0; k < transfer->readings.size(); ++k) {
      const auto& r = transfer->readings[k];
      SCOPED_TRACE(k);
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.total, 3);
      EXPECT_EQ(r.read, static_cast<int64_t>(k + 1));
      EXPECT_EQ(r.vitalData.get("serialId").stringOr(""), serialId);
      const Value user = r.vitalData.get("1");
      // Readings count from 1 while k counts from 0. For the first one n is 1, which gives the
      // start date 20261211073000 and the measurements 121, 81 and 61 written by addMonitor.
      const int64_t n = static_cast<int64_t>(k + 1);
      EXPECT_EQ(user["sequenceNo"].longLongValue(), n);
      // What was measured: the monitor's readings, oldest first.
      EXPECT_EQ(user["startDate"].stringOr(""), "202612" + std::to_string(10 + n) + "073000");
      EXPECT_EQ(user["0001"]["measurement"].longLongValue(), 120 + n);
      EXPECT_EQ(user["0002"]["measurement"].longLongValue(), 80 + n);
      EXPECT_EQ(user["0003"]["measurement"].longLongValue(), 60 + n);
    }
    ASSERT_EQ(transfer->resumes.size(), 1u);
    EXPECT_EQ(transfer->resumes[0]->getUserId(), 1);
    // The next transfer starts after the last reading read.
    EXPECT_EQ(transfer->resumes[0]->getResumeInfo(1, kNextSequenceNo).longLongValue(), 4);
    // The link is still open after the transfer, which is why the setting write below needs no
    // second connect.
    EXPECT_TRUE(transfer->keptConnected);
  }

  // The settings the monitor reported are written back, with the clock; the access then ends
  // and the link with it.
  Dictionary setting;
  {
    // The settings are copied out so that the lock is free during setDeviceSetting, whose callback
    // on this log takes the same mutex.
    std::lock_guard lock(transfer->mutex);
    setting = transfer->setting;
  }
  ASSERT_EQ(session->setDeviceSetting(platform::Array{Value(1)}, setting, transfer)->errorCode(),
            0);
  ASSERT_TRUE(waitFor([&] { return transfer->has(transfer->settingWriteCode); }, 120));
  ASSERT_TRUE(waitFor([&] { return transfer->sawState("4->1 0x0000000000000000"); }, 60));
  {
    std::lock_guard lock(transfer->mutex);
    EXPECT_EQ(*transfer->settingWriteCode, 0);
    EXPECT_TRUE(transfer->timeSetting);
  }
  EXPECT_GE(commands->accessEnds(), 1);
  EXPECT_FALSE(commands->lastAccessEndWasError());

  // The connection ended normally, so the monitor is registered under its serial id: a transfer
  // scan by that id reports it only once it holds a reading past the resume.
  std::vector<std::shared_ptr<MBRTResume>> resumes;
  {
    std::lock_guard lock(transfer->mutex);
    resumes = transfer->resumes;
  }
  // Counts the reports of one five-second transfer scan. Running the clock for six seconds lets
  // the scan reach its own end before the count is read, so the two calls do not overlap.
  auto transferScan = [&] {
    auto seen = std::make_shared<std::atomic<int>>(0);
    auto callback = std::make_shared<MBRTScanCallbackWrapper>(
        [seen](std::shared_ptr<MBRTDevice>, int64_t, int64_t, const Dictionary&) { ++*seen; },
        [](std::shared_ptr<ErrorInfo>) {});
    EXPECT_TRUE(MBRTManager::startScanWithDeviceUID(
                    serialId, resumes, MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5, callback)
                    ->isSuccess());
    clock->runFor(std::chrono::seconds(6));
    return seen->load();
  };
  // The monitor still advertises sequence number 3 and the resume asks for 4 onwards, so there is
  // nothing to fetch. Raising the advertised number to 4 makes the same scan report it.
  EXPECT_EQ(transferScan(), 0);
  advertiser.setLatestSequenceNumber(1, 4);
  advertiser.apply(*monitor);
  EXPECT_GT(transferScan(), 0);
}

}  // namespace
}  // namespace velmo::testing
