// Settings writes of the proprietary device session end to end: the simulated link device on the
// simulated radio with the sample monitor's memory image, the device access object and its link,
// virtual time. Pairing in registration mode, and the write with the clock after a transfer that
// kept the connection.
#include <gtest/gtest.h>

#include <cmath>

#include "JlpSessionSimSupport.h"
#include "JlpTestSupport.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "api/MBRTResume.h"
#include "platform/foundation/Calendar.h"
#include "session/QMVTimeSetting.h"

namespace velmo::testing::link {
namespace {

using platform::Dictionary;
using platform::Value;
using testsupport::settingItem;

// Byte address of the monitor's setting index, and the offsets used below.
constexpr uint32_t kSettingIndex = 0x256;
constexpr size_t kGenderUser1 = 26;  // bit 0 gender, bit 1 pairing mark
constexpr size_t kUnsentUser1 = 2;

// Records the full answer of a settings write and what the device had seen by then.
class WriteRecorder : public jlptest::Recorder {
 public:
  void onSetDeviceSetting(const Dictionary& setting,
                          bool isTimeSetting,
                          ErrorInfoPtr error) override {
    {
      std::lock_guard lock(m);
      written = setting;
      timeSetting = isTimeSetting;
      accessEndsAtReport = accessEnds ? accessEnds() : -1;
    }
    jlptest::Recorder::onSetDeviceSetting(setting, isTimeSetting, error);
  }
  std::optional<int64_t> onGetVitalDataCompleted(const Dictionary& info,
                                                 std::shared_ptr<QMVTimeSetting> time,
                                                 bool waitCompleted,
                                                 ErrorInfoPtr error) override {
    {
      std::lock_guard lock(m);
      completions.push_back({waitCompleted, time, time ? time->isSetting : false, info});
      accessEndsAtReport = accessEnds ? accessEnds() : -1;
    }
    return jlptest::Recorder::onGetVitalDataCompleted(info, time, waitCompleted, error);
  }
  struct Completion {
    bool waitCompleted;
    std::shared_ptr<QMVTimeSetting> time;
    bool isSetting;
    Dictionary info;
  };
  std::mutex m;
  Dictionary written;
  bool timeSetting = false;
  int accessEndsAtReport = -1;
  std::vector<Completion> completions;
  std::function<int()> accessEnds;
};

class JlpSettingWriteEndToEndTest : public JlpSessionSimFixture<WriteRecorder> {
 protected:
  void SetUp() override {
    JlpSessionSimFixture::SetUp();
    attachCommands(sim::ProprietaryCommands::bloodPressureMonitorLayout());
    rec->accessEnds = [c = commands] { return c->accessEnds(); };
  }

  void connectMonitor(int64_t mode) {
    connectWith(
        jlptest::monitorParameters({{"jl_id_support", "true"}, {"ibeacon_support", "true"}}), mode);
  }
  int accessStartsSent() {
    int n = 0;
    for (const auto& r : device->jlRequests())
      n += r.size() > 1 && r[1] == 0x00 ? 1 : 0;
    return n;
  }
  uint8_t settingByte(size_t offset) { return device->readMemory(kSettingIndex + offset, 1)[0]; }
};

TEST_F(JlpSettingWriteEndToEndTest, PairingWritesThePairingUserAndTheItemsAndReadsTheBeacon) {
  loadReadings(1);
  const std::string serial = kMonitorPrefix.hex(false);
  ASSERT_EQ(settingByte(kGenderUser1), 0x01);  // gender 1, not paired
  connectMonitor(1);
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + serial + " 0x0000000000000000"));
  ASSERT_EQ(mbrt->getDeviceSetting(platform::Array{int64_t{1}}, rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("deviceSetting 2 0x0000000000000000"));
  Dictionary read = rec->lastSetting;
  EXPECT_EQ(Value(read)["1"]["0024"]["data"].stringOr(""), "0");
  EXPECT_EQ(Value(read)["1"]["1006"]["data"].stringOr(""), "1");

  Dictionary change{{"1", Value(Dictionary{{"1006", Value(settingItem("0"))}})}};
  ASSERT_EQ(mbrt->setDeviceSetting(platform::Array{int64_t{1}}, change, rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 4->1 0x0000000000000000"));

  // The report came after the access end, then the disconnection: 3 -> 4 -> 1 with code 0.
  auto events = rec->events();
  auto report = std::find(events.begin(), events.end(), "setDeviceSetting 0x0000000000000000");
  ASSERT_NE(report, events.end());
  auto leaving = std::find(report, events.end(), "state 3->4 0x0000000000000000");
  ASSERT_NE(leaving, events.end());
  EXPECT_NE(std::find(leaving, events.end(), "state 4->1 0x0000000000000000"), events.end());
  EXPECT_EQ(commands->accessEnds(), 1);
  EXPECT_FALSE(commands->lastAccessEndWasError());

  // The device holds the pairing mark and the application's item.
  EXPECT_EQ(settingByte(kGenderUser1), 0x02);
  std::lock_guard lock(rec->m);
  EXPECT_EQ(rec->accessEndsAtReport, 1);
  Value written(rec->written);
  EXPECT_EQ(written["1"]["0024"]["data"].stringOr(""), "1");
  EXPECT_EQ(written["1"]["1006"]["data"].stringOr(""), "0");
  EXPECT_FALSE(written["2"].isPresent());
  // The iBeacon values were read after the write and kept for the device.
  EXPECT_TRUE(written["0"]["15"]["data"].isString());
  EXPECT_TRUE(written["0"]["16"]["data"].isString());
  EXPECT_FALSE(MBRTRegisteredDeviceManager::getString(
                   serial, MBRTRegisteredDeviceManager::KEY_IBEACON_PROXIMITY_UUID, "")
                   .empty());
}

TEST_F(JlpSettingWriteEndToEndTest, WriteAfterAKeptTransferSetsTheClockAndClearsTheUnsentCounts) {
  loadReadings(5);
  device->storeUserHash(0, kUserHash);
  commands->setClock(sim::DeviceClock{2020, 1, 1, 0, 0, 0});
  ASSERT_EQ(settingByte(kUnsentUser1 + 1), 5);
  connectMonitor(0);
  auto reader = std::make_shared<jlptest::ReadRecorder>();
  ASSERT_EQ(mbrt->getVitalData(0, *MBRTResume::initWithUserId(1), reader)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil([&] { return reader->isCompleted(); }, std::chrono::seconds(300)));
  EXPECT_EQ(reader->recordCount(), 5u);
  Dictionary setting;
  {
    std::lock_guard lock(reader->mutex);
    EXPECT_TRUE(reader->keptConnected);
    EXPECT_EQ(reader->completionCode, 0);
    setting = reader->deviceSetting;
  }

  // The connection is kept with an access start every 29 s.
  int starts = accessStartsSent();
  clock->runFor(28.5);
  EXPECT_EQ(accessStartsSent(), starts);
  clock->runFor(1.0);
  EXPECT_EQ(accessStartsSent(), starts + 1);

  Value user = setting.get("1");
  ASSERT_TRUE(user.isDictionary());
  Dictionary changed = *user.asDictionary();
  changed.set("1006", settingItem("0"));
  setting.set("1", changed);
  const platform::Date asked = platform::Clock::now();
  ASSERT_EQ(mbrt->setDeviceSetting(platform::Array{int64_t{1}}, setting, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("setDeviceSetting "));
  EXPECT_TRUE(rec->saw("setDeviceSetting 0x0000000000000000"));
  {
    std::lock_guard lock(rec->m);
    EXPECT_TRUE(rec->timeSetting);
    EXPECT_EQ(rec->accessEndsAtReport, commands->accessEnds());
    EXPECT_GE(rec->accessEndsAtReport, 1);
    EXPECT_EQ(Value(rec->written)["1"]["1006"]["data"].stringOr(""), "0");
  }
  EXPECT_FALSE(commands->lastAccessEndWasError());

  // Unsent count cleared (its clear value), the gender changed and paired, the clock set to the
  // moment asked plus one second in the phone's zone.
  EXPECT_EQ(settingByte(kUnsentUser1), 0x80);
  EXPECT_EQ(settingByte(kUnsentUser1 + 1), 0x00);
  EXPECT_EQ(settingByte(kGenderUser1), 0x02);
  sim::DeviceClock set = commands->clock();
  platform::DateComponents c;
  c.year = set.year;
  c.month = set.month;
  c.day = set.day;
  c.hour = set.hour;
  c.minute = set.minute;
  c.second = set.second;
  auto deviceTime = platform::Calendar::current().date(c);
  ASSERT_TRUE(deviceTime);
  // The device keeps whole seconds.
  EXPECT_EQ(deviceTime->timeIntervalSince1970, std::floor(asked.timeIntervalSince1970 + 1.0));
}

// A model that keeps the connection: its settings write ends the communication with the
// access end and the connection stays, so the device's end of the connection later is no normal
// end. What the write gave the registered device (address, profile, beacon identity) is stored
// when the communication ends.
TEST_F(JlpSettingWriteEndToEndTest, AWriteOnAKeptConnectionStoresTheRegisteredDevice) {
  loadReadings(1);
  device->storeUserHash(0, kUserHash);
  const std::string serial = kMonitorPrefix.hex(false);
  connectWith(jlptest::monitorParameters({{"jl_id_support", "true"},
                                          {"ibeacon_support", "true"},
                                          {"keep_connection_support", "true"}}),
              0);
  ASSERT_EQ(mbrt->getDeviceSetting(platform::Array{int64_t{1}}, rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("deviceSetting "));
  Dictionary change{{"1", Value(Dictionary{{"1006", Value(settingItem("0"))}})}};
  ASSERT_EQ(mbrt->setDeviceSetting(platform::Array{int64_t{1}}, change, rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("setDeviceSetting 0x0000000000000000"));
  clock->runFor(5.0);
  ASSERT_EQ(mbrt->getDeviceState(), 3);
  EXPECT_EQ(commands->accessEnds(), 1);

  using R = MBRTRegisteredDeviceManager;
  EXPECT_EQ(R::getString(serial, R::KEY_BDADDRESS, "-"), device->identifier().uuidString());
  EXPECT_EQ(R::getInt(serial, R::KEY_PROFILE, -1), 0);
  const std::string uuid = R::getString(serial, R::KEY_IBEACON_PROXIMITY_UUID, "");
  EXPECT_FALSE(uuid.empty());
  EXPECT_FALSE(R::getString(serial, R::KEY_IBEACON_MAJOR_VALUE, "").empty());

  // The device ends the connection: what was stored stays.
  device->disconnect();
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_EQ(R::getString(serial, R::KEY_IBEACON_PROXIMITY_UUID, ""), uuid);
  EXPECT_EQ(R::getString(serial, R::KEY_BDADDRESS, "-"), device->identifier().uuidString());
}

TEST_F(JlpSettingWriteEndToEndTest, OlderCompletionCallIsAnsweredAfterTheAccessEnd) {
  loadReadings(2);
  device->storeUserHash(0, kUserHash);
  connectMonitor(0);
  ASSERT_EQ(mbrt->getVitalData(platform::Array{int64_t{1}}, Dictionary(), rec, rec)->errorCode(),
            0);
  ASSERT_TRUE(waitForPrefix("vitalDataCompleted "));
  auto time = std::make_shared<QMVTimeSetting>();
  ASSERT_EQ(mbrt->getVitalDataCompleted(Dictionary(), time, false)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil(
      [&] {
        std::lock_guard lock(rec->m);
        return rec->completions.size() >= 2;
      },
      std::chrono::seconds(120)));
  std::lock_guard lock(rec->m);
  ASSERT_EQ(rec->completions.size(), 2u);
  EXPECT_TRUE(rec->completions[0].waitCompleted);
  const auto& last = rec->completions[1];
  EXPECT_FALSE(last.waitCompleted);
  EXPECT_EQ(last.time, time);  // the application's own time setting
  EXPECT_TRUE(last.isSetting);
  EXPECT_EQ(Value(last.info)["1"]["0024"]["data"].stringOr(""), "1");
  EXPECT_EQ(rec->accessEndsAtReport, commands->accessEnds());
  EXPECT_FALSE(commands->lastAccessEndWasError());
}

}  // namespace
}  // namespace velmo::testing::link
