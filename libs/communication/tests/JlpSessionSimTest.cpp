// The proprietary device session against the simulated device's proprietary command answers on a
// sample monitor's memory image, virtual time: connection in authentication mode, identification
// by product index (valid, bad check byte, blank serial), device settings, unsent counts and the
// end of the access; injected results E6, B7 and 06.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "JlpSessionTestSupport.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/linkdevice/ProprietaryCommands.h"

namespace velmo {
namespace {

using jlptest::FakeAccess;
using jlptest::Recorder;
using platform::Data;
using Kind = sim::ProprietaryCommands::ProductIndexKind;
using ::testing::ElementsAre;

const Data kPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                   0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

std::string serialOf(const Data& prefix) {
  return prefix.hex(false);
}

class JlpSessionSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("jlpsessionsim"));
    access = std::make_shared<FakeAccess>();
    session = MBRTJlpDevice::create(access);
    rec = std::make_shared<Recorder>();
    device = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    sim::BloodPressureMonitorImage monitor;
    for (int i = 1; i <= 2; ++i) {
      sim::BloodPressureImageReading r;
      r.time = {2024, 5, 1, 8, i, 0};
      r.sequence = i;
      monitor.users[0].readings.push_back(r);
    }
    monitor.users[0].lastSequence = 2;
    monitor.users[0].unsent = 2;
    auto image = sim::buildBloodPressureMonitor(monitor);
    memory.assign(0x4000, 0);
    for (const auto& [offset, bytes] : device->placements(image.settingIndex, image.records)) {
      if (offset + bytes.size() > memory.size())
        memory.resize(offset + bytes.size());
      std::copy(bytes.begin(), bytes.end(), memory.begin() + offset);
    }
    auto dev = device;
    auto mem = &memory;
    auto m = &mutex_;
    access->link->setResponder([dev, mem, m](const Data& request) {
      std::lock_guard lock(*m);
      return dev->answer(request, *mem);
    });
  }
  void TearDown() override {
    if (session->getDeviceState() == 3)
      session->connectCancel(true);
    clock_->runFor(60.0);
    platform::testing::resetAll();
  }

  void connectMonitor() {
    ASSERT_EQ(session->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))
                  ->errorCode(),
              0);
    ASSERT_EQ(session->connect(0, 30, rec)->errorCode(), 0);
    ASSERT_TRUE(waitFor("state 2->3 0x0000000000000000"));
  }
  bool waitFor(const std::string& line, double seconds = 30.0) {
    return clock_->runUntil([&] { return rec->saw(line); }, seconds);
  }
  bool waitForPrefix(const std::string& prefix, double seconds = 30.0) {
    return clock_->runUntil(
        [&] {
          for (const auto& e : rec->events())
            if (e.rfind(prefix, 0) == 0)
              return true;
          return false;
        },
        seconds);
  }
  int accessEnds() {
    std::lock_guard lock(mutex_);
    return device->accessEnds();
  }

  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<FakeAccess> access;
  std::shared_ptr<MBRTJlpDevice> session;
  std::shared_ptr<Recorder> rec;
  std::shared_ptr<sim::ProprietaryCommands> device;
  std::vector<uint8_t> memory;
  std::mutex mutex_;
};

TEST_F(JlpSessionSimTest, ProductIndexSettingsUnsentCountsAndEnd) {
  device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kPrefix, Kind::Valid));
  connectMonitor();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + serialOf(kPrefix) + " 0x0000000000000000"));
  ASSERT_EQ(session->getDeviceSetting(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("deviceSetting "));
  EXPECT_TRUE(rec->lastSetting.contains("0"));
  ASSERT_EQ(session->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("unsent "));
  EXPECT_EQ(rec->lastCounts.get("1").longLongValue(), 2);
  EXPECT_EQ(rec->lastCounts.get("2").longLongValue(), 0);
  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 4->1 0x0000000000000000"));
  EXPECT_EQ(accessEnds(), 1);
  EXPECT_FALSE(device->lastAccessEndWasError());
  auto events = rec->events();
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[2].rfind("productIndex", 0), 0u);
  EXPECT_EQ(events[3].rfind("deviceSetting", 0), 0u);
  EXPECT_EQ(events[4].rfind("unsent", 0), 0u);
}

TEST_F(JlpSessionSimTest, ProductIndexKinds) {
  struct Case {
    Kind kind;
    std::string answer;  // "" when the product index is never answered
    std::string last;    // the final state report
    std::vector<std::string> details;
  } cases[] = {
      {Kind::Valid,
       "productIndex " + serialOf(kPrefix) + " 0x0000000000000000",
       "state 4->1 0x0000000000000000",
       {}},
      {Kind::BadCheckByte, "", "state 4->1 0x000000000000000A", {}},
      {Kind::Blank,
       "productIndex SYS-1 0x0000000000000000",
       "state 4->1 0x0000000000000000",
       {"SYSTEM_ID"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TearDown();
    SetUp();
    access->link->setDetails({{"SYSTEM_ID", "SYS-1"}});
    device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kPrefix, c.kind));
    connectMonitor();
    ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
    if (!c.answer.empty()) {
      ASSERT_TRUE(waitFor(c.answer));
      ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
    }
    ASSERT_TRUE(waitFor(c.last));
    EXPECT_EQ(access->link->askedDetails(), c.details);
    EXPECT_EQ(accessEnds(), 1);
    EXPECT_EQ(device->lastAccessEndWasError(), c.kind == Kind::BadCheckByte);
  }
}

TEST_F(JlpSessionSimTest, InjectedResults) {
  device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kPrefix, Kind::Valid));
  connectMonitor();
  {
    std::lock_guard lock(mutex_);
    device->injectResult(0x00, 0xE6);
  }
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex - 0x00000003000000E6"));
  {
    std::lock_guard lock(mutex_);
    device->injectResult(0x00, 0xB7);
  }
  ASSERT_EQ(session->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("unsent 0 0x00000003000000B7"));
  {
    std::lock_guard lock(mutex_);
    device->injectResult(0x00, 0x06);
  }
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 3->3 0x0000000000000021"));
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + serialOf(kPrefix) + " 0x0000000000000000"));
  EXPECT_EQ(session->getDeviceState(), 3);
}

}  // namespace
}  // namespace velmo
