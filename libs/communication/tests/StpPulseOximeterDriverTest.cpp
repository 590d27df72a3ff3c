// The pulse-oximeter driver against the simulated oximeter over a real device session and GATT
// interface on virtual time, and against a scripted GATT interface for the answers an oximeter
// rarely gives.
#include "sim/radio/PulseOximeter.h"
#include "stp/ZKMBleStpServiceEx.h"
#include "stp/ZKMSigGls.h"
#include "stp/ZKMSigPlxsEx.h"
#include "tests/StpRacpDriverTestSupport.h"

namespace velmo::testing::racp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets only the two values that the listener's lines show; the other fields keep the simulator's
// defaults.
sim::SpotCheckReading reading(uint16_t spo2, uint16_t pulseRate) {
  sim::SpotCheckReading r;
  r.spo2 = spo2;
  r.pulseRate = pulseRate;
  return r;
}

// Sets up an oximeter with two stored and two live readings. A test that changes features,
// readings or behaviour does so before start(), which connects, creates the driver and lets
// virtual time run until nothing is pending. Two live readings are offered so that passing on more
// than the first would show up in the lines.
class StpPulseOximeterDriverTest : public RacpDeviceTest {
 protected:
  void SetUp() override {
    RacpDeviceTest::SetUp();
    oximeter = sim::PulseOximeter::create("Pulse Oximeter", std::nullopt, variant);
    oximeter->setStoredReadings({reading(95, 60), reading(96, 61)});
    oximeter->setLiveReadings({reading(98, 70), reading(99, 71)});
  }
  void start(int32_t mode = ZKMSigPlxs::MODE_NORMAL) {
    connect(oximeter);
    driver = ZKMSigPlxsEx::create(gatt, mode);
    clock->runUntilIdle();
  }
  // Returns the requests the oximeter received, in order. The first byte is the operation and the
  // second, 01, selects all records: 0401 asks for the count, 0101 for the records, and 0201
  // deletes them.
  std::vector<std::string> racpHex() const {
    std::vector<std::string> out;
    for (const auto& r : oximeter->racpRequests())
      out.push_back(r.hex());
    return out;
  }
  // Starts from a default Behaviour on each call and replaces the one in force, so a second call
  // does not add to the first. Settings that belong together go into one callback.
  void behave(const std::function<void(sim::PulseOximeter::Behaviour&)>& change) {
    sim::PulseOximeter::Behaviour b;
    change(b);
    oximeter->setBehaviour(b);
  }
  size_t featureReads() const {
    // Adds one for each logged read whose attribute is the features characteristic; the comparison
    // counts as 0 or 1.
    size_t n = 0;
    for (const auto& e : radio->log("read"))
      n += e.attribute == oximeter->features();
    return n;
  }

  // Read by SetUp(), so a derived fixture has to change it in its constructor.
  sim::PulseOximeter::Variant variant = sim::PulseOximeter::Variant::Standard;
  std::shared_ptr<sim::PulseOximeter> oximeter;
  std::shared_ptr<ZKMSigPlxsEx> driver;
};

TEST_F(StpPulseOximeterDriverTest, NormalModeDeliversStoredRecordsAndTheFirstLiveReading) {
  start();
  EXPECT_EQ(driver->mServiceSelect(), 0);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 96 61 stored",
                                            "spot 98 70 live", "finish ok"));
  // The count is asked for before the records, because the driver needs it to tell whether the
  // report was complete.
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101"));
  EXPECT_EQ(driver->mProcessState(), ZKMSigPlxs::STATE_IDLE);
  EXPECT_EQ(driver->mReportNumberOfStoredRecords(), 2);
  EXPECT_EQ(driver->mReportedNumberOfStoredRecords(), 2);
}

TEST_F(StpPulseOximeterDriverTest, NormalModeEndsWhenTheLiveReadingComesAfterTheReport) {
  // The delay puts the live reading well after the end of the report. The driver has to stay in
  // the read until it arrives, instead of finishing with the last stored record. The two seconds
  // are virtual time.
  behave([](auto& b) { b.liveDelay = std::chrono::milliseconds(2000); });
  start();
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 96 61 stored",
                                            "spot 98 70 live", "finish ok"));
}

TEST_F(StpPulseOximeterDriverTest, WithoutStorageTheFeaturesAreReadAgainBeforeTheEnd) {
  // Bit 2 announces record storage; 0x0001 leaves it clear, so no record request may be sent. The
  // features are read once to find this out and once more after the live reading, and the answer
  // to that second read ends the operation.
  oximeter->setFeatures(0x0001);
  start();
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 98 70 live", "finish ok"));
  EXPECT_THAT(racpHex(), IsEmpty());
  EXPECT_EQ(featureReads(), 2u);
}

// The fixture's live readings are still available here, and none of them may reach the listener.
TEST_F(StpPulseOximeterDriverTest, PairingModeReadsOnlyStoredRecords) {
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 96 61 stored", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101"));
}

TEST_F(StpPulseOximeterDriverTest, PairingModeWithoutStorageEndsAtOnce) {
  oximeter->setFeatures(0x0001);
  start(ZKMSigPlxs::MODE_PAIRING);
  // Creating the driver already switches a notification off to find out which service is present.
  // The log is cleared so that only the read itself is checked, which has nothing to subscribe to.
  radio->clearLog();
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("finish ok"));
  EXPECT_THAT(radio->log("setNotify"), IsEmpty());
}

TEST_F(StpPulseOximeterDriverTest, PairingModeWithNoStoredRecordsEndsWell) {
  oximeter->setStoredReadings({});
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("finish ok"));
  // A count of zero ends the read with success, and the records are not requested.
  EXPECT_THAT(racpHex(), ElementsAre("0401"));
}

TEST_F(StpPulseOximeterDriverTest, MissingRecordsAreAskedForAgainAndPassedOnOnce) {
  oximeter->setStoredReadings({reading(95, 60), reading(96, 61), reading(97, 62)});
  // The first report is cut short, so fewer than the announced three arrive. The repeated request
  // asks for all records again, not for the missing ones, so the driver has to filter out what it
  // has already passed on.
  behave([](auto& b) { b.shortReports = 1; });
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 96 61 stored",
                                            "spot 97 62 stored", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101", "0101"));
}

// Two stored readings with the same bytes are two readings.
TEST_F(StpPulseOximeterDriverTest, IdenticalStoredRecordsAreBothPassedOn) {
  // Comparing bytes alone is not enough; copies have to be counted. When the first report brings
  // one copy and the second brings two, one more is due. Dropping every known value would leave
  // the total at one of two, and dropping none would pass on three.
  oximeter->setStoredReadings({reading(95, 60), reading(95, 60)});
  behave([](auto& b) { b.shortReports = 1; });
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 95 60 stored", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101", "0101"));
}

// A report that lost a reading from its middle: the repeated report brings the missing reading
// once, and none of those already received comes again.
TEST_F(StpPulseOximeterDriverTest, ReadingMissingFromTheMiddleOfAReportIsPassedOnOnce) {
  oximeter->setStoredReadings({reading(95, 60), reading(96, 61), reading(97, 62)});
  behave([](auto& b) {
    b.shortReports = 1;
    // Leaves out the reading at index 1. The listener gets readings in the order of arrival, so 96
    // comes after 97 although it is stored before it.
    b.shortReportGap = 1;
  });
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 97 62 stored",
                                            "spot 96 61 stored", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101", "0101"));
  EXPECT_EQ(driver->mReportedStoredRecordsDataList().size(), 3u);
}

// Two identical readings where the first report carried only one of them.
TEST_F(StpPulseOximeterDriverTest, IdenticalReadingMissingFromTheFirstReportIsPassedOnOnce) {
  oximeter->setStoredReadings({reading(95, 60), reading(96, 61), reading(95, 60)});
  behave([](auto& b) {
    b.shortReports = 1;
    // Leaves out the first reading, so the first report brings 96 and 95. The second brings 95,
    // 96, 95: the first two match what is already held, and the other 95 is the one still missing.
    b.shortReportGap = 0;
  });
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 96 61 stored", "spot 95 60 stored",
                                            "spot 95 60 stored", "finish ok"));
}

// Stored readings that carry no status telling where they come from (the oximeter announces no
// status support, or leaves the field out): those of the report of the stored readings are the
// stored ones, each passed on once, and the read ends well.
struct UnmarkedStorageCase {
  const char* name;
  uint16_t features;
  // No value means that the reading is sent without a status field.
  std::optional<uint16_t> status;
  const char* shownAs;  // how the test's listener names such a reading
};

class UnmarkedStoredReadings : public StpPulseOximeterDriverTest,
                               public ::testing::WithParamInterface<UnmarkedStorageCase> {};

TEST_P(UnmarkedStoredReadings, AreEachPassedOnOnce) {
  const auto& c = GetParam();
  auto unmarked = [&](uint16_t spo2, uint16_t pulse) {
    auto r = reading(spo2, pulse);
    r.measurementStatus = c.status;
    return r;
  };
  oximeter->setFeatures(c.features);
  oximeter->setStoredReadings({unmarked(95, 60), unmarked(96, 61)});
  // With no live readings on offer, a line that says "live" can only come from a stored record.
  oximeter->setLiveReadings({});
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  const std::string as = c.shownAs;
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 " + as, "spot 96 61 " + as, "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101"));
  // Both records count as stored whatever word the listener prints, since they arrived as part of
  // the requested report.
  EXPECT_EQ(driver->mReportedNumberOfStoredRecords(), 2);
}

// 0x0004 announces storage without status support. 0x0005 announces both, but the readings leave
// the field out. The listener prints "live" in the second case, though the driver still counts the
// reading towards the report.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UnmarkedStoredReadings,
    ::testing::Values(UnmarkedStorageCase{"NoStatusSupport", 0x0004, 0x0000, "stored"},
                      UnmarkedStorageCase{"NoStatusField", 0x0005, std::nullopt, "live"}),
    [](const auto& info) { return std::string(info.param.name); });

// The report's response overtakes its last reading: the reading still counts once, the
// repeated report brings nothing new, and the read ends well.
TEST_F(StpPulseOximeterDriverTest, ReadingThatComesAfterItsReportsResponseCountsOnce) {
  oximeter->setStoredReadings({reading(95, 60), reading(96, 61), reading(97, 62)});
  behave([](auto& b) { b.responseBeforeLastRecord = true; });
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 96 61 stored",
                                            "spot 97 62 stored", "finish ok"));
  // If the late reading and its copy from a repeated report were both counted, the list would hold
  // more than three.
  EXPECT_EQ(driver->mReportedStoredRecordsDataList().size(), 3u);
}

TEST_F(StpPulseOximeterDriverTest, ReportsThatStayShortEndTheReadWithAFailure) {
  // Five records are announced but only two exist, so a repeat cannot fill the gap. The driver
  // asks three times in all, passes the two readings on once, then gives up with a failure and
  // returns to idle. The limit keeps a wrong count from causing endless requests.
  behave([](auto& b) { b.announcedCount = 5; });
  start(ZKMSigPlxs::MODE_PAIRING);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(),
              ElementsAre("spot 95 60 stored", "spot 96 61 stored", "finish fail"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101", "0101", "0101"));
  EXPECT_EQ(driver->mProcessState(), ZKMSigPlxs::STATE_IDLE);
}

TEST_F(StpPulseOximeterDriverTest, CountsAndDeletesStoredRecords) {
  start();
  ASSERT_TRUE(driver->getNumberOfStoredRecords(results));
  // Each operation has to finish before the next one starts, because a busy driver refuses it.
  clock->runUntilIdle();
  ASSERT_TRUE(driver->deleteStoredRecords(results));
  clock->runUntilIdle();
  ASSERT_TRUE(driver->getNumberOfStoredRecords(results));
  clock->runUntilIdle();
  // A count of zero is a successful answer and is reported as "ok".
  EXPECT_THAT(results->lines(), ElementsAre("count 2 ok", "delete ok", "count 0 ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0201", "0401"));
  EXPECT_THAT(oximeter->storedReadings(), IsEmpty());
}

TEST_F(StpPulseOximeterDriverTest, RefusedDeletionReportsFailure) {
  // Any response value other than 0x01 is not a success; the simulated oximeter keeps its readings
  // when it answers with this one.
  behave([](auto& b) { b.deleteResponse = 0x04; });
  start();
  ASSERT_TRUE(driver->deleteStoredRecords(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("delete fail"));
  EXPECT_EQ(oximeter->storedReadings().size(), 2u);
}

TEST_F(StpPulseOximeterDriverTest, BusyDriverRefusesASecondOperation) {
  start();
  ASSERT_TRUE(driver->getMeasurement(results));
  // Time has not advanced since the first call, so that read is still running. A refused call
  // returns false and its listener hears nothing, while the read under way goes on to its normal
  // end.
  auto other = std::make_shared<Results>();
  EXPECT_FALSE(driver->getNumberOfStoredRecords(other));
  EXPECT_FALSE(driver->deleteStoredRecords(other));
  EXPECT_FALSE(driver->getMeasurement(other));
  clock->runUntilIdle();
  EXPECT_EQ(results->lines().back(), "finish ok");
  EXPECT_THAT(other->lines(), IsEmpty());
}

TEST_F(StpPulseOximeterDriverTest, ASecondReadStartsAfresh) {
  start();
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  auto second = std::make_shared<Results>();
  ASSERT_TRUE(driver->getMeasurement(second));
  clock->runUntilIdle();
  // The same stored bytes are passed on again. What the first read received must be forgotten when
  // a new one starts, or these records would be filtered out as repeats.
  EXPECT_THAT(second->lines(), ElementsAre("spot 95 60 stored", "spot 96 61 stored",
                                           "spot 98 70 live", "finish ok"));
}

class StpPulseOximeterMakerTest : public StpPulseOximeterDriverTest {
 protected:
  // The constructor runs before SetUp(), in time for the oximeter to be created as this variant.
  StpPulseOximeterMakerTest() { variant = sim::PulseOximeter::Variant::Maker; }
};

TEST_F(StpPulseOximeterMakerTest, MakerServiceIsDrivenThroughTheTwinUuids) {
  start();
  EXPECT_EQ(driver->mServiceSelect(), 1);
  ASSERT_TRUE(driver->getMeasurement(results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 96 61 stored",
                                            "spot 98 70 live", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0401", "0101"));
}

// Scripted answers.

class StpPulseOximeterScriptTest : public ::testing::Test {
 protected:
  // The scripted interface answers nothing by itself: a test supplies each read result and each
  // notification. Calling this again replaces the driver but keeps the interface and its recorded
  // requests.
  std::shared_ptr<ZKMSigPlxsEx> make(int32_t mode) {
    driver = ZKMSigPlxsEx::create(gatt, mode);
    return driver;
  }
  // Features with measurement status support; with storage when asked.
  static Data features(bool storage) {
    // Bit 0 is status support and bit 2 is storage, so 0x05 has both. Because bit 0 is set, two
    // more bytes must follow: 0x0200 says that the storage bit, bit 9, is supported.
    return Data{static_cast<uint8_t>(storage ? 0x05 : 0x01), 0x00, 0x00, 0x02};
  }
  // A spot-check reading with a measurement status; stored ones have bit 9 set.
  static std::string spot(int spo2, bool stored) {
    // Flag 0x02 announces the status field, which is little-endian, so 0x02 in its second byte is
    // bit 9. The pulse rate is fixed at 0x003C, or 60. The oxygen value gets a single byte and has
    // to stay below 256.
    Data d{0x02,
           static_cast<uint8_t>(spo2),
           0x00,
           0x3C,
           0x00,
           0x00,
           static_cast<uint8_t>(stored ? 0x02 : 0x00)};
    return d.hex();
  }

  std::shared_ptr<ScriptedGatt> gatt = std::make_shared<ScriptedGatt>();
  std::shared_ptr<Results> results = std::make_shared<Results>();
  std::shared_ptr<ZKMSigPlxsEx> driver;
};

TEST_F(StpPulseOximeterScriptTest, TwinUuidsAreChosenWhenTheStandardOnesAreMissing) {
  make(ZKMSigPlxs::MODE_NORMAL);
  EXPECT_EQ(driver->mServiceSelect(), 0);
  EXPECT_EQ(driver->convertPlxVcUuid("2A60"), "2A60");

  // Refusing the standard measurement characteristic makes the probe in the driver's creation
  // fail, after which it tries the twin.
  gatt->refused = {"2a5e"};
  gatt->clearRequests();
  make(ZKMSigPlxs::MODE_NORMAL);
  EXPECT_EQ(driver->mServiceSelect(), 1);
  EXPECT_THAT(gatt->requests(),
              ElementsAre("notify 2a5e off", "notify 6e4000f1-b5a3-f393-efa9-e50e24dcca9e off"));
  // The lookup ignores case. A UUID without a twin, such as 2a19, comes back as it was given, just
  // as every standard one does when the standard service is selected.
  EXPECT_EQ(driver->convertPlxVcUuid("2A60"), "6e4000f0-b5a3-f393-efa9-e50e24dcca9e");
  EXPECT_EQ(driver->convertPlxVcUuid("2a52"), "6e4000f3-b5a3-f393-efa9-e50e24dcca9e");
  EXPECT_EQ(driver->convertPlxVcUuid("1822"), "6e400001-b5a3-f393-efa9-e50e24dcca9e");
  EXPECT_EQ(driver->convertPlxVcUuid("2a19"), "2a19");
}

TEST_F(StpPulseOximeterScriptTest, OnlyTheFirstLiveReadingIsPassedOn) {
  make(ZKMSigPlxs::MODE_NORMAL);
  ASSERT_TRUE(driver->getMeasurement(results));
  ASSERT_TRUE(gatt->answerRead("2a60", features(false)));
  ASSERT_TRUE(gatt->deliverHex("2a5e", spot(97, false)));
  ASSERT_TRUE(gatt->deliverHex("2a5e", spot(98, false)));
  // The first reading has been passed on, but the driver waits for its closing read of the
  // features. The second reading falls into that gap and is dropped.
  EXPECT_EQ(driver->mProcessState(), ZKMSigPlxs::STATE_WAITING_MEASUREMENT);
  // The closing read only marks the end, so a failed answer still finishes the operation with
  // success.
  ASSERT_TRUE(gatt->answerRead("2a60", std::nullopt, false));
  EXPECT_THAT(results->lines(), ElementsAre("spot 97 60 live", "finish ok"));
}

TEST_F(StpPulseOximeterScriptTest, AReadingWhileTheFeaturesAreReadIsDropped) {
  make(ZKMSigPlxs::MODE_NORMAL);
  ASSERT_TRUE(driver->getMeasurement(results));
  ASSERT_TRUE(gatt->answerRead("2a60", features(false)));
  ASSERT_TRUE(gatt->deliverHex("2a5e", spot(97, false)));
  // Answers the closing read, which ends the first operation and leaves the driver free for the
  // next.
  ASSERT_TRUE(gatt->answerRead("2a60", features(false)));
  // The subscription stays on; a new read must not be ended by a reading that comes first.
  auto second = std::make_shared<Results>();
  ASSERT_TRUE(driver->getMeasurement(second));
  ASSERT_TRUE(gatt->deliverHex("2a5e", spot(96, false)));
  EXPECT_EQ(driver->mProcessState(), ZKMSigPlxs::STATE_READING_FEATURES);
  ASSERT_TRUE(gatt->answerRead("2a60", features(false)));
  ASSERT_TRUE(gatt->deliverHex("2a5e", spot(95, false)));
  ASSERT_TRUE(gatt->answerRead("2a60", features(false)));
  EXPECT_THAT(second->lines(), ElementsAre("spot 95 60 live", "finish ok"));
}

struct StepCase {
  const char* name;
  // Handed to the driver as it is. In the table, 0 gives a read of stored records only, and 1 one
  // that also waits for a live reading.
  int32_t mode;
  bool storage;
  std::vector<std::string> steps;  // "<characteristic> <hex>" values, "refuse <characteristic>"
  std::vector<std::string> expected;
};

class PlxsReadTable : public StpPulseOximeterScriptTest,
                      public ::testing::WithParamInterface<StepCase> {};

TEST_P(PlxsReadTable, EndsAsTheOximeterAnswers) {
  const auto& c = GetParam();
  make(c.mode);
  ASSERT_TRUE(driver->getMeasurement(results));
  ASSERT_TRUE(gatt->answerRead("2a60", features(c.storage)));
  // Steps run in order, and a refusal applies to requests made after it. It therefore has to come
  // before the answer that triggers the request: in RefusedReportRequest, the count of 1 leads to
  // a record request that is then refused.
  for (const auto& step : c.steps) {
    auto space = step.find(' ');
    auto head = step.substr(0, space);
    auto rest = step.substr(space + 1);
    if (head == "refuse")
      gatt->refused = {rest};
    else
      gatt->deliverHex(head, rest);
  }
  EXPECT_EQ(results->lines(), c.expected);
}

// In the 2a52 values, 05 00 is followed by a little-endian count, and 06 00 by the request's
// operation and its result, where 01 is success. So 05000200 announces two records and 06000101
// ends a report well. RefusedRepeatedRequest gets one of two readings, and the repeat it then
// needs is refused. An unparsable reading ends the read with a failure, without another report.
// 02600060000002 is 96, 96 with status bit 9 set. With storage, the live reading ends the read
// without another read of the features.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    PlxsReadTable,
    ::testing::Values(
        StepCase{"CountOfZero", 0, true, {"2a52 05000000"}, {"finish ok"}},
        StepCase{"CountAnsweredWithAResponseCode", 0, true, {"2a52 06000401"}, {"finish fail"}},
        StepCase{"ReportFailure", 0, true, {"2a52 05000100", "2a52 06000102"}, {"finish fail"}},
        StepCase{"RefusedReportRequest",
                 0,
                 true,
                 {"refuse 2a52", "2a52 05000100"},
                 {"finish fail"}},
        StepCase{"RefusedRepeatedRequest",
                 0,
                 true,
                 {"2a52 05000200", "2a5e 02600060000002", "refuse 2a52", "2a52 06000101"},
                 {"spot 96 96 stored", "finish fail"}},
        StepCase{"UnparsableReadingEndsWithFailure",
                 0,
                 true,
                 {"2a52 05000100", "2a5e 0260", "2a52 06000101"},
                 {"finish fail"}},
        StepCase{"LiveReadingInPairingModeIsNotPassedOn",
                 0,
                 true,
                 {"2a52 05000100", "2a5e 02610060000000", "2a5e 02600060000002", "2a52 06000101"},
                 {"spot 96 96 stored", "finish ok"}},
        StepCase{"StoredRecordsThenLiveReading",
                 1,
                 true,
                 {"2a52 05000100", "2a5e 02600060000002", "2a52 06000101", "2a5e 02610060000000"},
                 {"spot 96 96 stored", "spot 97 96 live", "finish ok"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StpPulseOximeterScriptTest, CountFailureReportsTheCountFieldAsItStands) {
  make(ZKMSigPlxs::MODE_NORMAL);
  ASSERT_TRUE(driver->getNumberOfStoredRecords(results));
  // A success response to operation 04 carries no count, so it is treated as a failure and
  // reported with the -1 that the field holds before a count has arrived. The driver is idle again
  // afterwards, or the next request would be refused.
  ASSERT_TRUE(gatt->deliverHex("2a52", "06000401"));
  ASSERT_TRUE(driver->getNumberOfStoredRecords(results));
  ASSERT_TRUE(gatt->deliverHex("2a52", "05000700"));
  EXPECT_THAT(results->lines(), ElementsAre("count -1 fail", "count 7 ok"));
  EXPECT_THAT(gatt->requests(), ::testing::Contains("write 2a52 0401"));
}

TEST_F(StpPulseOximeterScriptTest, DeletionNeedsASuccessResponseToTheDeletion) {
  make(ZKMSigPlxs::MODE_NORMAL);
  // The third byte names the operation answered and the fourth its result. 06000101 is a success,
  // but for a report, so it must not pass for a completed deletion.
  for (const char* answer : {"06000201", "06000204", "06000101"}) {
    ASSERT_TRUE(driver->deleteStoredRecords(results));
    ASSERT_TRUE(gatt->deliverHex("2a52", answer));
  }
  EXPECT_THAT(results->lines(), ElementsAre("delete ok", "delete fail", "delete fail"));
}

TEST_F(StpPulseOximeterScriptTest, RefusedFirstRequestsLeaveTheDriverIdle) {
  make(ZKMSigPlxs::MODE_NORMAL);
  gatt->refused = {"2a60", "2a52"};
  EXPECT_FALSE(driver->getMeasurement(results));
  EXPECT_FALSE(driver->getNumberOfStoredRecords(results));
  EXPECT_FALSE(driver->deleteStoredRecords(results));
  // The later calls would also return false if the first had left the driver busy, so the state is
  // checked as well. The listener gets no line, as the return value already tells the caller.
  EXPECT_EQ(driver->mProcessState(), ZKMSigPlxs::STATE_IDLE);
  EXPECT_THAT(results->lines(), IsEmpty());
}

// The plain driver asks for the stored readings once and passes every one on.
TEST_F(StpPulseOximeterScriptTest, PlainDriverEndsAShortReportWithAFailure) {
  for (int announced : {2, 3}) {
    SCOPED_TRACE(announced);
    // These locals hide the fixture's members, so each round starts with a fresh interface and
    // listener.
    auto gatt = std::make_shared<ScriptedGatt>();
    auto results = std::make_shared<Results>();
    auto plain = ZKMSigPlxs::create(gatt, ZKMSigPlxs::MODE_PAIRING);
    ASSERT_TRUE(plain->getMeasurement(results));
    ASSERT_TRUE(gatt->answerRead("2a60", features(true)));
    // Builds the count answer with a two-byte little-endian count: for 3 it is 05000300.
    gatt->deliverHex("2a52", "0500" + Data{static_cast<uint8_t>(announced), 0x00}.hex());
    gatt->deliverHex("2a5e", spot(95, true));
    gatt->deliverHex("2a5e", spot(95, true));
    gatt->deliverHex("2a52", "06000101");
    EXPECT_THAT(results->lines(), ElementsAre("spot 95 60 stored", "spot 95 60 stored",
                                              announced == 2 ? "finish ok" : "finish fail"));
    // Counts the records received, not those announced: it is 2 even when 3 were promised, and
    // that difference makes the read fail.
    EXPECT_EQ(plain->mReportedNumberOfStoredRecords(), 2);
  }
}

TEST_F(StpPulseOximeterScriptTest, HolderCreatesEachDriverOnceInTheModeOfTheLink) {
  // Link mode 0 selects pairing, while 1 and 2 both select normal mode.
  for (int64_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    ZKMBleStpServiceEx holder(gatt, mode);
    auto plxs = holder.getPlxsApi();
    ASSERT_NE(std::dynamic_pointer_cast<ZKMSigPlxsEx>(plxs), nullptr);
    EXPECT_EQ(plxs->mConnectMode(), mode == 0 ? ZKMSigPlxs::MODE_PAIRING : ZKMSigPlxs::MODE_NORMAL);
    // A holder keeps its drivers and hands out the same object again, so callers share one
    // operation state. Another holder on the same interface creates its own.
    EXPECT_EQ(holder.getPlxsApi(), plxs);
    auto gls = holder.getGlsApi();
    EXPECT_EQ(holder.getGlsApi(), gls);
    ZKMBleStpServiceEx other(gatt, mode);
    EXPECT_NE(other.getPlxsApi(), plxs);
    EXPECT_NE(other.getGlsApi(), gls);
  }
}

}  // namespace
}  // namespace velmo::testing::racp
