// A fixture that runs the proprietary device session end to end: the simulated link device on the
// simulated radio, the device access object and its link, the device's proprietary command
// answers on its own memory, a recorder of the session's callbacks, virtual time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "JlLinkTestSupport.h"
#include "JlpSessionTestSupport.h"
#include "api/MBRTResume.h"
#include "session/MBRTJlpDevice.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"

namespace velmo::testing::link {

using jlptest::kMonitorPrefix;

// `Rec` is the recorder of the session's callbacks: jlptest::Recorder or a class built on it.
template <class Rec = jlptest::Recorder>
class JlpSessionSimFixture : public JlLinkFixture {
 protected:
  void SetUp() override {
    JlLinkFixture::SetUp();
    makeDevice();
    mbrt = MBRTJlpDevice::create(access);
    rec = std::make_shared<Rec>();
  }
  void TearDown() override {
    if (mbrt && mbrt->getDeviceState() == 3)
      mbrt->connectCancel(true);
    clock->runFor(60.0);
    mbrt.reset();
    JlLinkFixture::TearDown();
  }

  // Gives the device the proprietary command answers of the layout, with a valid product index
  // that starts with `prefix`.
  void attachCommands(sim::ProprietaryCommands::Layout layout,
                      const Data& prefix = kMonitorPrefix) {
    productIndex = sim::ProprietaryCommands::makeProductIndex(
        prefix, sim::ProprietaryCommands::ProductIndexKind::Valid);
    commands = std::make_shared<sim::ProprietaryCommands>(std::move(layout));
    commands->setProductIndex(productIndex);
    device->setProprietaryCommands(commands);
  }
  // Puts the setting index and the record rings of the image into the device's memory.
  void writeImage(const sim::MemoryImage& image) {
    for (const auto& [offset, bytes] : commands->placements(image.settingIndex, image.records))
      device->writeMemory(offset, bytes);
  }
  // User 1 of the monitor holds `count` readings taken on the first days of March 2024, sequence
  // numbers 1..count, all unsent; the image is closed with the product index.
  void loadReadings(int count) {
    sim::BloodPressureMonitorImage monitor = jlptest::monitorWithReadings(count);
    monitor.productIndex = Data(productIndex.bytes(), 11);
    for (auto& r : monitor.users[0].readings) {
      r.time = sim::Clock{2024, 3, r.sequence, 7, 10 + r.sequence, 0};
      r.systolic = 110 + r.sequence;
    }
    writeImage(sim::buildBloodPressureMonitor(monitor));
  }

  // Sets the parameters, connects with the user hash and runs until the session reports the
  // connection.
  void connectWith(const platform::Dictionary& parameters,
                   int64_t mode = 0,
                   std::shared_ptr<MBRTOnGetCommunicateLogCallback> logs = nullptr) {
    ASSERT_EQ(mbrt->setDeviceParameter(parameters)->errorCode(), 0);
    ASSERT_EQ(mbrt->connect(mode, kUserHash, 30, rec, logs)->errorCode(), 0);
    ASSERT_TRUE(waitFor("state 2->3 0x0000000000000000"));
  }
  // Reads with the resume into the reader and runs until the read completes.
  std::shared_ptr<jlptest::ReadRecorder> read(
      const std::shared_ptr<MBRTResume>& resume,
      std::shared_ptr<jlptest::ReadRecorder> reader = std::make_shared<jlptest::ReadRecorder>()) {
    EXPECT_EQ(mbrt->getVitalData(0, std::vector<std::shared_ptr<MBRTResume>>{resume}, reader)
                  ->errorCode(),
              0);
    EXPECT_TRUE(clock->runUntil([&] { return reader->isCompleted(); }, std::chrono::seconds(300)));
    return reader;
  }
  bool waitFor(const std::string& line, double seconds = 120.0) {
    return clock->runUntil([&] { return rec->saw(line); },
                           std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
  }
  bool waitForPrefix(const std::string& prefix, double seconds = 120.0) {
    return clock->runUntil([&] { return rec->sawPrefix(prefix); },
                           std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
  }

  Data productIndex;
  std::shared_ptr<sim::ProprietaryCommands> commands;
  std::shared_ptr<MBRTJlpDevice> mbrt;
  std::shared_ptr<Rec> rec;
};

}  // namespace velmo::testing::link
