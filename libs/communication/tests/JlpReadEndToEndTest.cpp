// The transfer of stored readings through the proprietary device session end to end: the
// simulated link device on the simulated radio with a sample monitor's memory image, the device
// access object and its link, virtual time.
#include <gtest/gtest.h>

#include "JlpSessionSimSupport.h"
#include "api/MBRTResume.h"

namespace velmo::testing::link {
namespace {

class JlpReadEndToEndTest : public JlpSessionSimFixture<> {
 protected:
  void SetUp() override {
    JlpSessionSimFixture::SetUp();
    attachCommands(sim::ProprietaryCommands::bloodPressureMonitorLayout());
    device->storeUserHash(0, kUserHash);
  }

  void connectForTransfer() {
    connectWith(jlptest::monitorParameters({{"jl_id_support", "true"}}));
  }
};

TEST_F(JlpReadEndToEndTest, FreshResumeReadsEveryRecordInOrderThenCompletes) {
  loadReadings(5);
  connectForTransfer();
  auto fresh = *MBRTResume::initWithUserId(1);
  const std::string before = fresh->toString();
  auto reader = read(fresh);

  std::lock_guard lock(reader->mutex);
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
    EXPECT_EQ(r.vitalData.get("serialId").stringValue(), kMonitorPrefix.hex(false));
    EXPECT_TRUE(r.vitalData.contains("communicationStartTime"));
    ASSERT_TRUE(r.resume);
    EXPECT_EQ(r.resume->getUserId(), 1);
  }
  EXPECT_GT(reader->completions, 0);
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
    std::lock_guard lock(first->mutex);
    ASSERT_EQ(first->records.size(), 5u);
    ASSERT_EQ(first->resumes.size(), 1u);
    stored = first->resumes[0];
  }
  auto again = read(stored);
  std::lock_guard lock(again->mutex);
  EXPECT_TRUE(again->records.empty());
  EXPECT_GT(again->completions, 0);
  EXPECT_EQ(again->completionCode, 0);
}

}  // namespace
}  // namespace velmo::testing::link
