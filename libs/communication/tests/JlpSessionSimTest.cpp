// The proprietary device session against the simulated device's proprietary command answers on a
// sample monitor's memory image, virtual time: connection in authentication mode, identification
// by product index (valid, bad check byte, blank serial), device settings, unsent counts and the
// end of the access; injected results E6, B7 and 06.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "JlpSessionTestSupport.h"
#include "api/MBRTResume.h"
#include "sim/linkdevice/ProprietaryCommands.h"

namespace velmo {
namespace {

using jlptest::kMonitorPrefix;
using platform::Data;
using Kind = sim::ProprietaryCommands::ProductIndexKind;
using ::testing::ElementsAre;

std::string serialOf(const Data& prefix) {
  return prefix.hex(false);
}

class JlpSessionSimTest : public jlptest::JlpSessionFixture {
 protected:
  void SetUp() override {
    JlpSessionFixture::SetUp();
    device = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    sim::BloodPressureMonitorImage monitor = jlptest::monitorWithReadings(2);
    for (auto& r : monitor.users[0].readings)
      r.time = {2024, 5, 1, 8, r.sequence, 0};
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

  void connectMonitor() {
    setParameters();
    connect();
  }
  int accessEnds() {
    std::lock_guard lock(mutex_);
    return device->accessEnds();
  }

  std::shared_ptr<sim::ProprietaryCommands> device;
  std::vector<uint8_t> memory;
  std::mutex mutex_;
};

TEST_F(JlpSessionSimTest, ProductIndexSettingsUnsentCountsAndEnd) {
  device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::Valid));
  connectMonitor();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + serialOf(kMonitorPrefix) + " 0x0000000000000000"));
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

TEST_F(JlpSessionSimTest, UnsentCountsThatCannotBeToldAreAnErrorNotAnEmptyAnswer) {
  device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::Valid));
  // The definition places user 2's unsent count nowhere and gives its records no sequence
  // number: that count cannot be told.
  platform::Dictionary parameters = jlptest::monitorParameters({{"jl_id_support", "true"}});
  platform::Dictionary definition = *parameters.get("mbrtEquipmentDefinitionInfo").asDictionary();
  platform::Dictionary map = *definition.get("memory_map").asDictionary();
  map.erase("index_2_sequence_number_bit_layout");
  map.set("index_2_num_of_unsend_byte_offset_in_read", int64_t{-1});
  definition.set("memory_map", map);
  parameters.set("mbrtEquipmentDefinitionInfo", definition);
  ASSERT_EQ(session->setDeviceParameter(parameters)->errorCode(), 0);
  connect();

  ASSERT_EQ(session->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("unsent "));
  EXPECT_TRUE(rec->saw("unsent 0 0x0000000000000001")) << ::testing::PrintToString(rec->events());
  EXPECT_TRUE(rec->lastCounts.empty());
  // The session goes on: the device's settings are still read on the same access.
  ASSERT_EQ(session->getDeviceSetting(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("deviceSetting "));
  EXPECT_TRUE(rec->lastSetting.contains("1"));
  EXPECT_EQ(session->getDeviceState(), 3);
}

// A device that answers a record read with fewer bytes than it was asked for (the address and
// size echoed, the data cut short): the records after the cut would be made of the wrong bytes,
// or never be whole and then be passed over by the resume.
TEST_F(JlpSessionSimTest, ARecordReadAnsweredShortEndsTheTransferWithAnError) {
  sim::BloodPressureMonitorImage monitor = jlptest::monitorWithReadings(4);
  for (auto& r : monitor.users[0].readings) {
    r.time = {2024, 5, 1, 8, r.sequence, 0};
    r.systolic = 110 + r.sequence;
  }
  auto image = sim::buildBloodPressureMonitor(monitor);
  for (const auto& [offset, bytes] : device->placements(image.settingIndex, image.records))
    std::copy(bytes.begin(), bytes.end(), memory.begin() + offset);
  device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::Valid));
  auto dev = device;
  auto mem = &memory;
  auto m = &mutex_;
  auto cut = std::make_shared<bool>(false);
  access->link->setResponder([dev, mem, m, cut](const Data& request) -> std::optional<Data> {
    std::lock_guard lock(*m);
    auto answer = dev->answer(request, *mem);
    uint32_t address = ((request[2] & 0x3F) << 16) | (request[3] << 8) | request[4];
    if (!answer || *cut || request[1] != 0x01 || address < 1024 || answer->size() < 12)
      return answer;
    // The first record read loses its last two data bytes; the frame stays well formed.
    *cut = true;
    Data shortened(answer->bytes(), answer->size() - 4);
    shortened.append((*answer)[answer->size() - 2]);
    shortened[0] = static_cast<uint8_t>(shortened.size() + 1);
    uint8_t x = 0;
    for (uint8_t b : shortened)
      x ^= b;
    shortened.append(x);
    return shortened;
  });
  connectMonitor();
  auto reader = std::make_shared<jlptest::ReadRecorder>();
  ASSERT_EQ(session->getVitalData(0, {*MBRTResume::initWithUserId(1)}, reader)->errorCode(), 0);
  clock_->runUntil([&] { return reader->isCompleted() || rec->sawPrefix("state 4->1"); }, 120.0);
  ASSERT_TRUE(*cut);

  // Nothing of the cut answer is handed over, no completion moves the resume past the records
  // not delivered, and the end of the access and the disconnection carry the error.
  EXPECT_TRUE(rec->saw("state 4->1 0x000000000000000D")) << ::testing::PrintToString(rec->events());
  std::lock_guard lock(reader->mutex);
  EXPECT_TRUE(reader->records.empty());
  EXPECT_EQ(reader->completions, 0);
  EXPECT_EQ(accessEnds(), 1);
  EXPECT_TRUE(device->lastAccessEndWasError());
}

TEST_F(JlpSessionSimTest, ProductIndexKinds) {
  struct Case {
    Kind kind;
    std::string answer;  // "" when the product index is never answered
    std::string last;    // the final state report
    std::vector<std::string> details;
  } cases[] = {
      {Kind::Valid,
       "productIndex " + serialOf(kMonitorPrefix) + " 0x0000000000000000",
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
    device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, c.kind));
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
  device->setProductIndex(sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::Valid));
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
  ASSERT_TRUE(waitFor("productIndex " + serialOf(kMonitorPrefix) + " 0x0000000000000000"));
  EXPECT_EQ(session->getDeviceState(), 3);
}

}  // namespace
}  // namespace velmo
