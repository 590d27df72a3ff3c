// The transfer of stored readings through the proprietary device session end to end: the
// simulated link device on the simulated radio with a sample monitor's memory image, the device
// access object and its link, virtual time.
#include <gtest/gtest.h>

#include <algorithm>

#include "JlpSessionSimSupport.h"
#include "api/MBRTResume.h"
#include "platform/foundation/TimeZone.h"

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

  // Users 1 and 2 of the monitor hold `count` unsent readings each.
  void loadReadingsOfTwoUsers(int count) {
    sim::BloodPressureMonitorImage monitor;
    monitor.productIndex = Data(productIndex.bytes(), 11);
    for (auto& user : monitor.users) {
      for (int k = 1; k <= count; ++k) {
        sim::BloodPressureImageReading r;
        r.sequence = k;
        r.time = sim::Clock{2024, 3, k, 7, 10 + k, 0};
        user.readings.push_back(r);
      }
      user.lastSequence = count;
      user.unsent = count;
    }
    writeImage(sim::buildBloodPressureMonitor(monitor));
  }

  // Reads users 1 and 2 with fresh resumes and the flags; the user of every record reported, in
  // the order they came.
  std::string usersInReportOrder(int64_t flags) {
    auto reader = std::make_shared<jlptest::ReadRecorder>();
    std::vector<std::shared_ptr<MBRTResume>> resumes{*MBRTResume::initWithUserId(1),
                                                     *MBRTResume::initWithUserId(2)};
    EXPECT_EQ(mbrt->getVitalData(flags, resumes, reader)->errorCode(), 0);
    EXPECT_TRUE(clock->runUntil([&] { return reader->isCompleted(); }, std::chrono::seconds(300)));
    std::lock_guard lock(reader->mutex);
    std::string users;
    for (const auto& r : reader->records)
      users += r.vitalData.contains("1") ? "1" : r.vitalData.contains("2") ? "2" : "?";
    return users;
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

// Without equal transfer opportunity each user's index is read to its end before the next one;
// with it the users' indexes take turns batch by batch.
TEST_F(JlpReadEndToEndTest, EqualTransferOpportunityDecidesWhetherUsersTakeTurns) {
  loadReadingsOfTwoUsers(3);
  // A read frame of one block and its framing: every batch brings one record.
  connectWith(jlptest::monitorParameters(
      {{"jl_id_support", "true"}, {"single_access_read_frame_length", "24"}}));
  EXPECT_EQ(usersInReportOrder(MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY_NONE), "111222");
  EXPECT_EQ(usersInReportOrder(MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY), "121212");
}

// A model whose indexes keep their unsent counts up to date on the device: after every batch
// the count is written back and taken by the device with an access end, and the access is
// started again for the next batch.
TEST_F(JlpReadEndToEndTest, UnsentCountKeptUpToDateIsHandedToTheDeviceAfterEachBatch) {
  loadReadings(3);
  platform::Dictionary parameters = jlptest::monitorParameters(
      {{"jl_id_support", "true"}, {"single_access_read_frame_length", "24"}});
  platform::Dictionary definition = *parameters.get("mbrtEquipmentDefinitionInfo").asDictionary();
  platform::Dictionary map = *definition.get("memory_map").asDictionary();
  map.set("index_1_num_of_unsend_update_each_time", "true");
  definition.set("memory_map", map);
  parameters.set("mbrtEquipmentDefinitionInfo", definition);
  connectWith(parameters);

  auto reader = read(*MBRTResume::initWithUserId(1));
  std::lock_guard lock(reader->mutex);
  EXPECT_EQ(reader->records.size(), 3u);
  EXPECT_EQ(reader->completionCode, 0);
  // Three batches of the records and three of their detail blocks, each followed by the count.
  EXPECT_EQ(commands->accessEnds(), 6);
  EXPECT_FALSE(commands->lastAccessEndWasError());
}

// The resume handed on with a record, stored and handed back to a later transfer (the link went
// down after that record, or the application kept only that one), reads the records after it
// and nothing before: on a ring not yet full and on one that has wrapped.
TEST_F(JlpReadEndToEndTest, AResumeHandedOnWithARecordContinuesAfterThatRecord) {
  struct Case {
    int stored;         // readings the monitor took, sequence numbers 1..stored
    size_t after;       // the record whose resume is handed back, counted from 1
    int64_t order;      // the order and priority flags of both transfers
    int64_t first = 1;  // the sequence number of the first reading; 65535 is followed by 1
  } cases[] = {
      {5, 1, MBRT_VITALDATA_ORDER_FROM_OLD},
      {5, 2, MBRT_VITALDATA_ORDER_FROM_OLD},
      {5, 4, MBRT_VITALDATA_ORDER_FROM_OLD},
      {5, 5, MBRT_VITALDATA_ORDER_FROM_OLD},
      {60, 1, MBRT_VITALDATA_ORDER_FROM_OLD},
      {60, 26, MBRT_VITALDATA_ORDER_FROM_OLD},
      {60, 49, MBRT_VITALDATA_ORDER_FROM_OLD},
      {60, 50, MBRT_VITALDATA_ORDER_FROM_OLD},
      {5, 2, MBRT_VITALDATA_ORDER_FROM_NEW},
      {60, 1, MBRT_VITALDATA_ORDER_FROM_NEW},
      {60, 26, MBRT_VITALDATA_ORDER_FROM_NEW},
      {60, 50, MBRT_VITALDATA_ORDER_FROM_NEW},
      // The latest record first, then the rest from the oldest.
      {60, 1, MBRT_VITALDATA_PRIORITY_LATEST},
      {60, 2, MBRT_VITALDATA_PRIORITY_LATEST},
      {5, 1, MBRT_VITALDATA_PRIORITY_LATEST},
      // One reading, a ring just full and one record past it.
      {1, 1, MBRT_VITALDATA_ORDER_FROM_OLD},
      {1, 1, MBRT_VITALDATA_ORDER_FROM_NEW},
      {50, 25, MBRT_VITALDATA_ORDER_FROM_NEW},
      {50, 1, MBRT_VITALDATA_ORDER_FROM_OLD},
      {51, 1, MBRT_VITALDATA_ORDER_FROM_NEW},
      {51, 49, MBRT_VITALDATA_ORDER_FROM_OLD},
      // Sequence numbers that run over the device's largest one.
      {10, 3, MBRT_VITALDATA_ORDER_FROM_OLD, 65530},
      {10, 7, MBRT_VITALDATA_ORDER_FROM_OLD, 65530},
      {60, 20, MBRT_VITALDATA_ORDER_FROM_OLD, 65500},
      {60, 20, MBRT_VITALDATA_ORDER_FROM_NEW, 65500},
      {10, 5, MBRT_VITALDATA_ORDER_FROM_NEW, 65530},
  };
  auto readWith = [&](int64_t flags, const std::shared_ptr<MBRTResume>& resume) {
    auto reader = std::make_shared<jlptest::ReadRecorder>();
    EXPECT_EQ(mbrt->getVitalData(flags, {resume}, reader)->errorCode(), 0);
    EXPECT_TRUE(clock->runUntil([&] { return reader->isCompleted(); }, std::chrono::seconds(300)));
    return reader;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " readings, resume of record " +
                 std::to_string(c.after) + ", flags " + std::to_string(c.order) +
                 ", first sequence number " + std::to_string(c.first));
    TearDown();
    SetUp();
    // One reading an hour from 1 March on, so that every date is a real one.
    sim::BloodPressureMonitorImage monitor = jlptest::monitorWithReadings(c.stored);
    monitor.productIndex = Data(productIndex.bytes(), 11);
    for (auto& r : monitor.users[0].readings) {
      r.time = sim::Clock{2024, 3, 1 + (r.sequence - 1) / 24, (r.sequence - 1) % 24, 5, 0};
      r.sequence = static_cast<int>((c.first - 1 + r.sequence - 1) % 65535 + 1);
    }
    monitor.users[0].lastSequence = monitor.users[0].readings.back().sequence;
    writeImage(sim::buildBloodPressureMonitor(monitor));
    connectForTransfer();
    auto first = readWith(c.order, *MBRTResume::initWithUserId(1));
    std::vector<int64_t> all;
    std::shared_ptr<MBRTResume> handedOn;
    {
      std::lock_guard lock(first->mutex);
      for (const auto& r : first->records)
        all.push_back(r.vitalData.get("1")["sequenceNo"].longLongValue());
      ASSERT_GE(first->records.size(), c.after);
      handedOn = first->records[c.after - 1].resume;
    }
    // The first transfer brings the readings the ring still holds, in the order asked for.
    std::vector<int64_t> held;
    for (const auto& r : monitor.users[0].readings)
      held.push_back(r.sequence);
    held.erase(held.begin(), held.end() - std::min<std::ptrdiff_t>(50, std::ssize(held)));
    if (c.order == MBRT_VITALDATA_ORDER_FROM_NEW)
      std::reverse(held.begin(), held.end());
    if (c.order == MBRT_VITALDATA_PRIORITY_LATEST)
      std::rotate(held.begin(), held.end() - 1, held.end());
    ASSERT_EQ(all, held);
    ASSERT_TRUE(handedOn);
    // Stored as its text, as the application keeps it.
    auto stored = MBRTResume::initWithInfo(handedOn->toString());
    ASSERT_TRUE(stored) << handedOn->toString();

    auto second = readWith(c.order, *stored);
    std::lock_guard lock(second->mutex);
    std::vector<int64_t> rest;
    for (const auto& r : second->records) {
      rest.push_back(r.vitalData.get("1")["sequenceNo"].longLongValue());
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.total, static_cast<int64_t>(all.size() - c.after));
    }
    EXPECT_EQ(rest,
              std::vector<int64_t>(all.begin() + static_cast<std::ptrdiff_t>(c.after), all.end()))
        << handedOn->toString();
    EXPECT_EQ(second->completionCode, 0);
  }
}

// Each target of a transfer from a fresh resume on a ring not yet full and on a wrapped one: the
// sequence numbers delivered, in order, and where the completed resume says the next transfer
// starts.
TEST_F(JlpReadEndToEndTest, EachTargetDeliversItsRecordsAndMovesTheResumeToTheLatest) {
  struct Case {
    int stored;
    int64_t flags;
    std::vector<int64_t> sequences;  // empty: from `first` to `last`
    int64_t first = 0, last = 0;
  } cases[] = {
      {5, MBRT_VITALDATA_TARGET_ALL, {}, 1, 5},    {60, MBRT_VITALDATA_TARGET_ALL, {}, 11, 60},
      {5, MBRT_VITALDATA_TARGET_UNSENT, {}, 1, 5}, {60, MBRT_VITALDATA_TARGET_UNSENT, {}, 11, 60},
      {5, MBRT_VITALDATA_TARGET_ONLY_LATEST, {5}}, {60, MBRT_VITALDATA_TARGET_ONLY_LATEST, {60}},
      {60, MBRT_VITALDATA_TARGET_NONE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " readings, flags " + std::to_string(c.flags));
    TearDown();
    SetUp();
    sim::BloodPressureMonitorImage monitor = jlptest::monitorWithReadings(c.stored);
    monitor.productIndex = Data(productIndex.bytes(), 11);
    for (auto& r : monitor.users[0].readings)
      r.time = sim::Clock{2024, 3, 1 + (r.sequence - 1) / 24, (r.sequence - 1) % 24, 5, 0};
    writeImage(sim::buildBloodPressureMonitor(monitor));
    connectForTransfer();
    auto reader = std::make_shared<jlptest::ReadRecorder>();
    ASSERT_EQ(mbrt->getVitalData(c.flags, {*MBRTResume::initWithUserId(1)}, reader)->errorCode(),
              0);
    ASSERT_TRUE(clock->runUntil([&] { return reader->isCompleted(); }, std::chrono::seconds(300)));
    std::vector<int64_t> expected = c.sequences;
    for (int64_t k = c.first; c.first > 0 && k <= c.last; ++k)
      expected.push_back(k);
    std::lock_guard lock(reader->mutex);
    std::vector<int64_t> delivered;
    for (const auto& r : reader->records) {
      delivered.push_back(r.vitalData.get("1")["sequenceNo"].longLongValue());
      EXPECT_EQ(r.total, static_cast<int64_t>(expected.size()));
    }
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(reader->completionCode, 0);
    ASSERT_EQ(reader->resumes.size(), 1u);
    EXPECT_EQ(reader->resumes[0]->getResumeInfo(1, kNextSequenceNo),
              platform::Value(int64_t{c.stored + 1}))
        << reader->resumes[0]->toString();
  }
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

// A model that waits before it disconnects: when a request ends with an error, a resume read
// asked for in that wait is taken up as a fresh read on the still open link and reads every
// record.
TEST_F(JlpReadEndToEndTest, ResumeReadAskedForWhileTheSessionWaitsToDisconnectRunsOnTheOpenLink) {
  loadReadings(5);
  connectWith(jlptest::monitorParameters(
      {{"jl_id_support", "true"}, {"mbrtConnectionCancelDelayTime", "5000"}}));
  commands->injectResult(0x00, 0x22);
  auto failed = std::make_shared<jlptest::ReadRecorder>();
  ASSERT_EQ(mbrt->getVitalData(0, {*MBRTResume::initWithUserId(1)}, failed)->errorCode(), 0);
  clock->runFor(1.0);
  ASSERT_EQ(mbrt->getDeviceState(), 3);
  auto again = read(*MBRTResume::initWithUserId(1));
  std::lock_guard lock(again->mutex);
  EXPECT_EQ(again->completionCode, 0);
  ASSERT_EQ(again->records.size(), 5u);
  EXPECT_EQ(again->records.back().read, 5);
  // The retry ran on the first connection, before the waiting disconnection.
  EXPECT_FALSE(rec->sawPrefix("state 3->4"));
}

// The night New York's clocks went from 02:00 to 03:00 a monitor whose clock was not yet put
// forward takes a reading at 02:30: it arrives with the time the monitor showed, like its
// neighbours; a day the calendar does not have (30 February) is still refused.
TEST_F(JlpReadEndToEndTest, ReadingTakenInTheHourTheClocksSkippedArrivesWithItsTime) {
  struct ZoneBack {
    ~ZoneBack() { platform::TimeZone::setDefault(std::nullopt); }
  } zoneBack;
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  const sim::Clock times[] = {{2024, 3, 10, 1, 50, 0},
                              {2024, 3, 10, 2, 30, 0},
                              {2024, 2, 30, 8, 0, 0},
                              {2024, 3, 10, 3, 10, 0}};
  sim::BloodPressureMonitorImage monitor;
  monitor.productIndex = Data(productIndex.bytes(), 11);
  for (const sim::Clock& time : times) {
    auto& r = monitor.users[0].measure(time, 120, 80, 70);
    r.systolic = 110 + r.sequence;
  }
  writeImage(sim::buildBloodPressureMonitor(monitor));
  connectForTransfer();
  auto reader = read(*MBRTResume::initWithUserId(1));

  std::lock_guard lock(reader->mutex);
  std::vector<std::string> got;
  for (const auto& r : reader->records) {
    platform::Value user = r.vitalData.get("1");
    got.push_back(user["startDate"].stringValue() + " " + user["endDate"].stringValue() + " " +
                  std::to_string(user["sequenceNo"].longLongValue()) + " " +
                  std::to_string(user["0001"]["measurement"].longLongValue()));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"20240310015000 20240310015000 1 111",
                                           "20240310023000 20240310023000 2 112",
                                           "20240310031000 20240310031000 4 114"}));
  EXPECT_EQ(reader->completionCode, 0);
}

}  // namespace
}  // namespace velmo::testing::link
