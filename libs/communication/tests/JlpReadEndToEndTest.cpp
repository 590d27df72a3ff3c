// The transfer of stored readings through the proprietary device session end to end: the
// simulated link device on the simulated radio with a sample monitor's memory image, the device
// access object and its link, virtual time.
#include <gtest/gtest.h>

#include "JlLinkTestSupport.h"
#include "JlpSessionTestSupport.h"
#include "session/MBRTResume.h"
#include "sim/linkdevice/ProprietaryCommands.h"

namespace velmo::testing::link {
namespace {

using Kind = sim::ProprietaryCommands::ProductIndexKind;

const Data kPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                   0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

// Records what a resume-form read hands to the application.
class ReadRecorder : public MBRTOnGetVitalDataResumeCallback {
 public:
  struct Record {
    platform::Dictionary vitalData;
    std::shared_ptr<MBRTResume> resume;
    int64_t total = 0;
    int64_t read = 0;
    int64_t code = 0;
  };
  void onGetVitalData(const platform::Dictionary& vitalData,
                      std::shared_ptr<MBRTResume> resumeInfo,
                      int64_t totalDataNum,
                      int64_t readDataNum,
                      ErrorInfoPtr errorInfo) override {
    std::lock_guard lock(mutex_);
    records.push_back({vitalData, resumeInfo, totalDataNum, readDataNum,
                       errorInfo ? errorInfo->errorCode() : -1});
  }
  void onGetVitalDataCompleted(const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                               const platform::Dictionary&,
                               bool isKeptConnected,
                               ErrorInfoPtr errorInfo) override {
    std::lock_guard lock(mutex_);
    completed = true;
    completedAfterRecords = records.size();
    keptConnected = isKeptConnected;
    completionCode = errorInfo ? errorInfo->errorCode() : -1;
    resumes = resumeInfos;
  }
  bool isCompleted() const {
    std::lock_guard lock(mutex_);
    return completed;
  }

  mutable std::mutex mutex_;
  std::vector<Record> records;
  bool completed = false;
  size_t completedAfterRecords = 0;
  bool keptConnected = false;
  int64_t completionCode = -1;
  std::vector<std::shared_ptr<MBRTResume>> resumes;
};

class JlpReadEndToEndTest : public JlLinkFixture {
 protected:
  void SetUp() override {
    JlLinkFixture::SetUp();
    makeDevice();
    productIndex = sim::ProprietaryCommands::makeProductIndex(kPrefix, Kind::Valid);
    commands = std::make_shared<sim::ProprietaryCommands>(
        sim::ProprietaryCommands::bloodPressureMonitorLayout());
    commands->setProductIndex(productIndex);
    device->setProprietaryCommands(commands);
    device->storeUserHash(0, kUserHash);
    mbrt = MBRTJlpDevice::create(access);
    rec = std::make_shared<jlptest::Recorder>();
  }
  void TearDown() override {
    if (mbrt && mbrt->getDeviceState() == 3)
      mbrt->connectCancel(true);
    clock->runFor(60.0);
    mbrt.reset();
    JlLinkFixture::TearDown();
  }

  // User 1 of the monitor holds `count` readings, sequence numbers 1..count, all unsent.
  void loadReadings(int count) {
    sim::BloodPressureMonitorImage monitor;
    monitor.productIndex = Data(productIndex.bytes(), 11);
    for (int k = 1; k <= count; ++k) {
      sim::BloodPressureImageReading r;
      r.time = sim::Clock{2024, 3, k, 7, 10 + k, 0};
      r.systolic = 110 + k;
      r.sequence = k;
      monitor.users[0].readings.push_back(r);
    }
    monitor.users[0].lastSequence = count;
    monitor.users[0].unsent = count;
    auto image = sim::buildBloodPressureMonitor(monitor);
    for (const auto& [offset, bytes] : commands->placements(image.settingIndex, image.records))
      device->writeMemory(offset, bytes);
  }

  void connectForTransfer() {
    ASSERT_EQ(mbrt->setDeviceParameter(jlptest::monitorParameters({{"jl_id_support", "true"}}))
                  ->errorCode(),
              0);
    ASSERT_EQ(mbrt->connect(0, kUserHash, 30, rec)->errorCode(), 0);
    ASSERT_TRUE(clock->runUntil([&] { return rec->saw("state 2->3 0x0000000000000000"); },
                                std::chrono::seconds(120)));
  }

  std::shared_ptr<ReadRecorder> read(const std::shared_ptr<MBRTResume>& resume) {
    auto reader = std::make_shared<ReadRecorder>();
    EXPECT_EQ(mbrt->getVitalData(0, std::vector<std::shared_ptr<MBRTResume>>{resume}, reader)
                  ->errorCode(),
              0);
    EXPECT_TRUE(clock->runUntil([&] { return reader->isCompleted(); }, std::chrono::seconds(300)));
    return reader;
  }

  Data productIndex;
  std::shared_ptr<sim::ProprietaryCommands> commands;
  std::shared_ptr<MBRTJlpDevice> mbrt;
  std::shared_ptr<jlptest::Recorder> rec;
};

TEST_F(JlpReadEndToEndTest, FreshResumeReadsEveryRecordInOrderThenCompletes) {
  loadReadings(5);
  connectForTransfer();
  auto fresh = *MBRTResume::initWithUserId(1);
  const std::string before = fresh->toString();
  auto reader = read(fresh);

  std::lock_guard lock(reader->mutex_);
  ASSERT_EQ(reader->records.size(), 5u);
  for (size_t k = 0; k < reader->records.size(); ++k) {
    const auto& r = reader->records[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.total, 5);
    EXPECT_EQ(r.read, static_cast<int64_t>(k + 1));
    platform::Value user = r.vitalData.get("1");
    ASSERT_TRUE(user.isDictionary());
    EXPECT_EQ(user["ordinalNo"].longLongValue(), static_cast<int64_t>(k + 1));
    EXPECT_EQ(user["totalNo"].longLongValue(), 5);
    EXPECT_EQ(user["sequenceNo"].longLongValue(), static_cast<int64_t>(k + 1));
    EXPECT_FALSE(r.vitalData.contains("2"));
    EXPECT_EQ(r.vitalData.get("serialId").stringValue(), kPrefix.hex(false));
    EXPECT_TRUE(r.vitalData.contains("communicationStartTime"));
    ASSERT_TRUE(r.resume);
    EXPECT_EQ(r.resume->getUserId(), 1);
  }
  EXPECT_TRUE(reader->completed);
  EXPECT_EQ(reader->completedAfterRecords, 5u);
  EXPECT_TRUE(reader->keptConnected);
  EXPECT_EQ(reader->completionCode, 0);
  ASSERT_EQ(reader->resumes.size(), 1u);
  // The caller's resume is left as it was; the completion carries the moved copy.
  EXPECT_EQ(fresh->toString(), before);
  EXPECT_NE(reader->resumes[0].get(), fresh.get());
  EXPECT_NE(reader->resumes[0]->toString(), before);
}

TEST_F(JlpReadEndToEndTest, StoredResumeWithoutNewRecordReadsNothing) {
  loadReadings(5);
  connectForTransfer();
  auto first = read(*MBRTResume::initWithUserId(1));
  std::shared_ptr<MBRTResume> stored;
  {
    std::lock_guard lock(first->mutex_);
    ASSERT_EQ(first->records.size(), 5u);
    ASSERT_EQ(first->resumes.size(), 1u);
    stored = first->resumes[0];
  }
  auto again = read(stored);
  std::lock_guard lock(again->mutex_);
  EXPECT_TRUE(again->records.empty());
  EXPECT_TRUE(again->completed);
  EXPECT_EQ(again->completionCode, 0);
}

}  // namespace
}  // namespace velmo::testing::link
