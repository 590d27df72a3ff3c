// The glucose driver against the simulated glucose meter over a real device session and GATT
// interface on virtual time, and against a scripted GATT interface for the answers a meter
// rarely gives.
#include "sim/radio/GlucoseMeter.h"
#include "stp/ZKMSigGls.h"
#include "tests/StpRacpDriverTestSupport.h"

namespace velmo::testing::racp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The concentration follows from the sequence number: 3 gives 80 + 3 = 83, and 65535 gives 80 + 35
// = 115. The low bits hold this number and 0xB000 sets the exponent to -5. Numbers 50 apart share
// a value, so tests must also compare the sequence number.
sim::GlucoseRecord record(uint16_t sequenceNumber, std::optional<uint8_t> meal) {
  sim::GlucoseRecord r;
  r.sequenceNumber = sequenceNumber;
  r.concentration = static_cast<uint16_t>(0xB000 | (80 + sequenceNumber % 50));
  // Without a meal the record gets no context. Tests that want one announced but not sent set
  // contextFollows themselves.
  if (meal)
    r.context = sim::GlucoseContextRecord{meal, std::nullopt, std::nullopt};
  return r;
}

class StpGlucoseDriverTest : public RacpDeviceTest {
 protected:
  // Only prepares the meter. Tests replace it or its records before they call start(), which
  // connects whatever meter is set by then.
  void SetUp() override {
    RacpDeviceTest::SetUp();
    meter = sim::GlucoseMeter::create();
    meter->setRecords({record(1, 1), record(2, 2), record(3, 3), record(4, 1)});
  }
  // The final run completes the requests that creating the driver makes, so they cannot mix with
  // the operation under test.
  void start() {
    connect(meter);
    driver = ZKMSigGls::create(gatt);
    clock->runUntilIdle();
  }
  // A request reads as op code, operator, filter type and a little-endian sequence number:
  // "0103010300" asks for the records from 3 on.
  std::vector<std::string> racpHex() const {
    std::vector<std::string> out;
    for (const auto& r : meter->racpRequests())
      out.push_back(r.hex());
    return out;
  }

  std::shared_ptr<sim::GlucoseMeter> meter;
  std::shared_ptr<ZKMSigGls> driver;
};

TEST_F(StpGlucoseDriverTest, ReadsRecordsFromASequenceNumberAsMeasurementAndContextPairs) {
  start();
  ASSERT_TRUE(driver->getMeasurement(3, results));
  // The clock has not moved yet, so this is the state that the call itself leaves behind.
  EXPECT_EQ(driver->mProcessState(), ZKMSigGls::STATE_READING_FEATURE);
  clock->runUntilIdle();
  // Each line gives sequence number, meal and concentration. Records 1 and 2 lie below the
  // requested start and are absent.
  EXPECT_THAT(results->lines(), ElementsAre("glucose 3 3 83", "glucose 4 1 84", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0103010300"));
  EXPECT_EQ(driver->mProcessState(), ZKMSigGls::STATE_IDLE);
  // The driver lets go of the listener and empties both buffers when the read ends, so nothing
  // carries over into the next one.
  EXPECT_EQ(driver->mMeasurementListener(), nullptr);
  EXPECT_TRUE(driver->mMeasurementBuffer().empty());
  EXPECT_TRUE(driver->mMeasurementContextBuffer().empty());
}

TEST_F(StpGlucoseDriverTest, CountsAllRecordsThenThoseFromASequenceNumber) {
  start();
  // Zero is sent as an ordinary lower bound, "0403010000", and so covers all four records.
  ASSERT_TRUE(driver->getNumberOfStoredRecords(0, results));
  clock->runUntilIdle();
  // Started only after the first count has finished, as a busy driver refuses a second operation.
  ASSERT_TRUE(driver->getNumberOfStoredRecords(3, results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("count 4 ok", "count 2 ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0403010000", "0403010300"));
  EXPECT_EQ(driver->mNumberOfStoredRecordsListener(), nullptr);
}

// A measurement that announces no context is a whole record; one that announces a context waits
// for it, in whichever order the two come, and is passed on alone when the report ends without it.
TEST_F(StpGlucoseDriverTest, PairsOnlyWhatTheMeasurementAnnounces) {
  // Claims a context that the record does not have, so its measurement waits until the report
  // ends.
  auto announcedButNeverSent = record(9, std::nullopt);
  announcedButNeverSent.contextFollows = true;
  meter->setRecords(
      {record(6, 2), record(7, std::nullopt), record(8, std::nullopt), announcedButNeverSent});
  meter->setBehaviour({std::chrono::milliseconds(20), /*contextFirst=*/true});
  start();
  ASSERT_TRUE(driver->getMeasurement(0, results));
  clock->runUntilIdle();
  // Record 6 is paired although its context came first. Records 7 and 8 announce none and pass
  // without one; 9 is held to the end and shows "-" for the meal.
  EXPECT_THAT(results->lines(), ElementsAre("glucose 6 2 86", "glucose 7 - 87", "glucose 8 - 88",
                                            "glucose 9 - 89", "finish ok"));
  EXPECT_TRUE(driver->mMeasurementBuffer().empty());
}

// Measurements whose contexts never come are all passed on at the end, by sequence number.
TEST_F(StpGlucoseDriverTest, MeasurementsStillWaitingForContextsArePassedOnInOrder) {
  std::vector<sim::GlucoseRecord> records;
  for (uint16_t s : {9, 10, 11}) {
    auto r = record(s, std::nullopt);
    r.contextFollows = true;
    records.push_back(r);
  }
  records.push_back(record(12, 1));
  meter->setRecords(records);
  start();
  ASSERT_TRUE(driver->getMeasurement(0, results));
  clock->runUntilIdle();
  // Record 12 comes first because its context completes it while 9, 10 and 11 are still waiting.
  // Those follow in ascending order, before the finish line.
  EXPECT_THAT(results->lines(), ElementsAre("glucose 12 1 92", "glucose 9 - 89", "glucose 10 - 90",
                                            "glucose 11 - 91", "finish ok"));
  EXPECT_TRUE(driver->mMeasurementBuffer().empty());
  EXPECT_TRUE(driver->mMeasurementContextBuffer().empty());
}

// The context characteristic is optional: a meter that keeps no contexts has none, and its
// records are read all the same.
TEST_F(StpGlucoseDriverTest, MeterWithoutContextCharacteristicIsRead) {
  // Takes the place of the meter from SetUp() and must do so before start(). A missing context
  // characteristic does not stop the read, whereas a refused switch of an existing one does, as
  // the scripted tests show.
  meter = sim::GlucoseMeter::create("Glucose Meter", std::nullopt, /*offersContext=*/false);
  meter->setRecords({record(1, std::nullopt), record(2, std::nullopt)});
  start();
  ASSERT_TRUE(driver->getMeasurement(0, results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("glucose 1 - 81", "glucose 2 - 82", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("0103010000"));
}

// The highest 16-bit number has no special meaning such as "none" or "last"; it is sent as ffff
// and leaves out record 0xFFFE.
TEST_F(StpGlucoseDriverTest, SequenceNumberFFFFIsAnOrdinaryRecord) {
  meter->setRecords({record(0xFFFE, 1), record(0xFFFF, 3)});
  start();
  ASSERT_TRUE(driver->getMeasurement(0xFFFF, results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("glucose 65535 3 115", "finish ok"));
  EXPECT_THAT(racpHex(), ElementsAre("010301ffff"));
}

// The highest stored number is 4, so nothing matches 10. An empty result counts as success.
TEST_F(StpGlucoseDriverTest, NoRecordsFoundEndsTheReadWell) {
  start();
  ASSERT_TRUE(driver->getMeasurement(10, results));
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), ElementsAre("finish ok"));
}

TEST_F(StpGlucoseDriverTest, SecondOperationOnABusyDriverIsRefused) {
  start();
  ASSERT_TRUE(driver->getMeasurement(1, results));
  auto other = std::make_shared<Results>();
  EXPECT_FALSE(driver->getMeasurement(1, other));
  EXPECT_FALSE(driver->getNumberOfStoredRecords(0, other));
  clock->runUntilIdle();
  // Four records and the finish line: the refused calls neither disturbed the running read nor
  // replaced its listener.
  EXPECT_EQ(results->lines().size(), 5u);
  EXPECT_EQ(results->lines().back(), "finish ok");
  EXPECT_THAT(other->lines(), IsEmpty());
  EXPECT_THAT(racpHex(), ElementsAre("0103010100"));
}

// The driver goes while its read is still open, and the listener gets no finish line either. An
// owner that drops a driver must not wait for one.
TEST_F(StpGlucoseDriverTest, ResultsAfterTheDriverIsGoneAreIgnored) {
  start();
  ASSERT_TRUE(driver->getMeasurement(1, results));
  driver.reset();
  clock->runUntilIdle();
  EXPECT_THAT(results->lines(), IsEmpty());
}

// Scripted answers.

class StpGlucoseDriverScriptTest : public ::testing::Test {
 protected:
  // No clock or session is involved; the driver moves on when the test delivers an answer.
  // Creating it already puts two requests in the log.
  void SetUp() override { driver = ZKMSigGls::create(gatt); }
  // Starts a read from sequence number 5 and answers the feature read.
  void startRead(std::optional<Data> feature = Data{0x00, 0x00}, bool ok = true) {
    ASSERT_TRUE(driver->getMeasurement(5, results));
    // A good answer makes the driver write its request to the control point, so after this it is
    // receiving records.
    ASSERT_TRUE(gatt->answerRead("2a51", std::move(feature), ok));
  }

  std::shared_ptr<ScriptedGatt> gatt = std::make_shared<ScriptedGatt>();
  std::shared_ptr<Results> results = std::make_shared<Results>();
  std::shared_ptr<ZKMSigGls> driver;
};

// The control point is not among the characteristics switched off at creation.
TEST_F(StpGlucoseDriverScriptTest, CreationSwitchesOffMeasurementAndContextOnly) {
  EXPECT_THAT(gatt->requests(), ElementsAre("notify 2a18 off", "notify 2a34 off"));
  EXPECT_EQ(driver->mRequestSequenceNumber(), -1);
  gatt->clearRequests();
  startRead();
  // The write has to come last: it starts the report, and records sent before the notifications
  // are on would be lost.
  EXPECT_THAT(gatt->requests(), ElementsAre("notify 2a18 on", "notify 2a34 on", "notify 2a52 on",
                                            "read 2a51", "write 2a52 0103010500"));
  EXPECT_EQ(driver->mProcessState(), ZKMSigGls::STATE_RECEIVING_RECORDS);
}

// Refuses each step of the start in turn. The driver must return to idle every time, and the
// caller learns of the failure from the return value alone.
TEST_F(StpGlucoseDriverScriptTest, ARefusedRequestStopsTheStartAndCallsNothing) {
  for (const char* refused : {"2a18", "2a34", "2a52", "2a51"}) {
    SCOPED_TRACE(refused);
    gatt->refused = {refused};
    gatt->clearRequests();
    EXPECT_FALSE(driver->getMeasurement(1, results));
    EXPECT_EQ(driver->mProcessState(), ZKMSigGls::STATE_IDLE);
    EXPECT_EQ(driver->mMeasurementListener(), nullptr);
    // The refused request is the last one logged, so the driver asked for nothing after it.
    EXPECT_TRUE(gatt->requests().back().find(refused) != std::string::npos);
  }
  // A count is stopped by a refusal of the control point as well.
  gatt->refused = {"2a52"};
  EXPECT_FALSE(driver->getNumberOfStoredRecords(0, results));
  EXPECT_EQ(driver->mNumberOfStoredRecordsListener(), nullptr);
  EXPECT_THAT(results->lines(), IsEmpty());
}

// A count checks the range at once and returns false. A read is accepted first and fails only
// after the feature read, when its request would be written, so its caller must also watch for the
// finish line. 0x10000 is the first number too large for the 16-bit field.
TEST_F(StpGlucoseDriverScriptTest, SequenceNumbersTheControlPointCannotCarryAreNotSent) {
  EXPECT_FALSE(driver->getNumberOfStoredRecords(0x10000, results));
  EXPECT_FALSE(driver->getNumberOfStoredRecords(-1, results));
  ASSERT_TRUE(driver->getMeasurement(0x10000, results));
  ASSERT_TRUE(gatt->answerRead("2a51", Data{0x00, 0x00}));
  EXPECT_THAT(results->lines(), ElementsAre("finish fail"));
}

struct ReadCase {
  // Becomes part of the test name, so it must be unique in its table and consist of letters and
  // digits.
  const char* name;
  std::optional<std::string> feature;  // hex of the feature value; nullopt: the read failed
  std::vector<std::string> values;     // "<characteristic> <hex>" delivered after the start
  std::vector<std::string> expected;
};

class GlucoseReadTable : public StpGlucoseDriverScriptTest,
                         public ::testing::WithParamInterface<ReadCase> {};

// Each case runs a whole read from 5. A pair is passed on only if both halves parse: the context
// 020700 announces a meal but ends before it, so its measurement is dropped too.
TEST_P(GlucoseReadTable, EndsAsTheMeterAnswers) {
  const auto& c = GetParam();
  if (c.feature)
    startRead(Data::fromHex(*c.feature));
  else
    startRead(std::nullopt, false);
  // Delivered in the order listed. In 120500ea070c010800005ab011 the number 0500 is 5 and 5ab0 is
  // 0xB05A with mantissa 90; the context 02050002 adds meal 2 for number 5, giving "glucose 5 2
  // 90".
  for (const auto& v : c.values) {
    auto space = v.find(' ');
    gatt->deliverHex(v.substr(0, space), v.substr(space + 1));
  }
  // Compares the whole list, so surplus lines fail as well. The response 06000101 ends a read
  // well, and so does 06000106; 06000102 fails, as does 06000401, which answers op code 04 and not
  // the read's 01.
  EXPECT_EQ(results->lines(), c.expected);
}

// Measurements: flags (0x02 concentration, 0x10 context follows), sequence number, base time
// 2026-12-01 08:00:00, 90 x 10^-5 kg/L, capillary whole blood at the finger.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    GlucoseReadTable,
    ::testing::Values(
        ReadCase{"FailedFeatureRead", std::nullopt, {}, {"finish fail"}},
        ReadCase{"FeatureOfThreeBytes", "000000", {}, {"finish fail"}},
        ReadCase{"MeasurementThenContext",
                 "0000",
                 {"2a18 120500ea070c010800005ab011", "2a34 02050002", "2a52 06000101"},
                 {"glucose 5 2 90", "finish ok"}},
        ReadCase{"ContextThenMeasurement",
                 "0000",
                 {"2a34 02060001", "2a18 120600ea070c010800005ab011", "2a52 06000101"},
                 {"glucose 6 1 90", "finish ok"}},
        ReadCase{"TwoByteMeasurementHasNoSequenceNumber",
                 "0000",
                 {"2a18 0205", "2a52 06000101"},
                 {"finish ok"}},
        ReadCase{"UnparsablePairIsDropped",
                 "0000",
                 {"2a18 120700ea070c010800005ab011", "2a34 020700", "2a52 06000101"},
                 {"finish ok"}},
        ReadCase{"OtherResponseValueFails", "0000", {"2a52 06000102"}, {"finish fail"}},
        ReadCase{"ResponseToAnotherOpCodeFails", "0000", {"2a52 06000401"}, {"finish fail"}},
        ReadCase{"RecordsAfterTheEndAreDropped",
                 "0000",
                 {"2a52 06000106", "2a18 020800ea070c010800005ab011"},
                 {"finish ok"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes form a complete record that needs no context, yet the failure flag outweighs them: the
// record is not passed on and the read ends.
TEST_F(StpGlucoseDriverScriptTest, FailedNotificationEndsTheRead) {
  startRead();
  gatt->deliver("2a18", Data::fromHex("020500ea070c010800005ab011"), false);
  EXPECT_THAT(results->lines(), ElementsAre("finish fail"));
  EXPECT_EQ(driver->mProcessState(), ZKMSigGls::STATE_IDLE);
}

struct CountCase {
  const char* name;
  // Hex of the value that the control point delivers after the request.
  std::string response;
  std::string expected;
};

class GlucoseCountTable : public StpGlucoseDriverScriptTest,
                          public ::testing::WithParamInterface<CountCase> {};

// The count is a little-endian 16-bit number after two bytes, so 05000300 gives 3. Failures report
// a count of 0, which only the "fail" sets apart from an empty meter. 06000401 fails although its
// last byte means success, because it carries no count.
TEST_P(GlucoseCountTable, ReportsTheCountOrZeroAndFailure) {
  ASSERT_TRUE(driver->getNumberOfStoredRecords(0, results));
  // Nothing has been answered yet, so a count writes its request straight away and does not read
  // the feature first.
  EXPECT_EQ(gatt->requests().back(), "write 2a52 0403010000");
  gatt->deliverHex("2a52", GetParam().response);
  EXPECT_THAT(results->lines(), ElementsAre(GetParam().expected));
  // The driver is free again after failed counts as well as good ones.
  EXPECT_EQ(driver->mProcessState(), ZKMSigGls::STATE_IDLE);
}

// Covers the largest count the field can hold, 65535, and a response one byte too short.
INSTANTIATE_TEST_SUITE_P(Answers,
                         GlucoseCountTable,
                         ::testing::Values(CountCase{"Three", "05000300", "count 3 ok"},
                                           CountCase{"Most", "0500ffff", "count 65535 ok"},
                                           CountCase{"ResponseCode", "06000401", "count 0 fail"},
                                           CountCase{"TooShort", "050003", "count 0 fail"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmo::testing::racp
