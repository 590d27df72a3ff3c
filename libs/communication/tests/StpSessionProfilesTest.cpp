// The pulse-oximeter and glucose sessions against a recording access object and link device:
// counts, totals, deletion of the device's storage, resume points and the record dictionaries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "stp/BatteryLevelAnalyzer.h"
#include "stp/CurrentTimeAnalyzer.h"
#include "stp/GlucoseFeatureAnalyzer.h"
#include "stp/GlucoseMeasurementAnalyzer.h"
#include "stp/GlucoseMeasurementContextAnalyzer.h"
#include "stp/PulseOximeterFeaturesAnalyzer.h"
#include "stp/PulseOximeterSpotCheckMeasurementAnalyzer.h"
#include "stp/SystemIdAnalyzer.h"
#include "stpsession/MBRTBlpKDevice.h"
#include "stpsession/MBRTGlpDevice.h"
#include "stpsession/MBRTPlxpDevice.h"
#include "tests/StpSessionTestSupport.h"

namespace velmo::testing::stp {
namespace {

// The year is sent low byte first: E8 07 is 0x07E8, which is 2024. Month, day, hour, minute and
// second follow as one byte each, so the expected "20240305070809" texts below come from these
// bytes and must change with them.
const std::string kProfileStamp = "E8070305070809";  // 2024-03-05 07:08:09

// Gives the low 16 bits as four hex digits, low byte first, the order in which the characteristics
// carry their numbers: 11 becomes "0B00" and 0x1234 becomes "3412". The masks drop higher bits, so
// at most four digits and the terminator go into the buffer.
std::string le16(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X", v & 0xFF, (v >> 8) & 0xFF);
  return buf;
}

// SetUp answers the session's requests one at a time until the battery level and the number of
// stored records have been asked for. A test therefore starts by answering the count. The battery
// request stays unanswered here, and the transfer has to complete without it.
class StpPulseOximeterSessionTest : public StpSessionFixture {
 protected:
  void SetUp() override {
    StpSessionFixture::SetUp();
    zkm = std::make_shared<FakeZkmDevice>(std::set<std::string>{"dis", "cts", "bas", "plxs"});
    session = MBRTPlxpDevice::create(zkm);
    // A fatal assertion that fails in SetUp makes GoogleTest skip the test body, so no test runs
    // on a session that did not connect.
    ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
    run();
    zkm->report(3);
    run();
    ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
    run();
    zkm->stp->systemId->onGet(SystemIdAnalyzer::analyze(bytes("0a")), true);
    run();
    zkm->stp->timeNotify->onEnable(true);
    run();
    // The time is written right away, before the device notifies its own.
    ASSERT_TRUE(zkm->stp->asked("ctsSetTime"));
    // Only the answer to the time write is given between the two groups of assertions: battery
    // level and record count are expected once it has arrived.
    zkm->stp->timeSet->onSet(true);
    run();
    ASSERT_TRUE(zkm->stp->asked("basGetBatteryLevel"));
    ASSERT_TRUE(zkm->stp->asked("plxsGetNumberOfStoredRecords"));
  }

  // Builds one spot-check measurement. Flags 03 announce a time stamp and a measurement status;
  // 4800 is a pulse rate of 72. Both arguments are hex with the low byte first: "6200" is an SpO2
  // of 98, and status "0002" is 0x0200, bit 9, which marks a reading taken from the device's
  // storage. "0000" makes it a live one.
  std::shared_ptr<PulseOximeterSpotCheckMeasurementAnalyzer> spot(const std::string& spo2,
                                                                  const std::string& status) {
    return PulseOximeterSpotCheckMeasurementAnalyzer::analyze(
        bytes("03" + spo2 + "4800" + kProfileStamp + status));
  }

  std::shared_ptr<FakeZkmDevice> zkm;
  std::shared_ptr<MBRTPlxpDevice> session;
  // Status and device-status support, storage, time stamps, pulse amplitude index.
  std::shared_ptr<PulseOximeterFeaturesAnalyzer> features =
      PulseOximeterFeaturesAnalyzer::analyze(bytes("4F00"
                                                   "FFFF"
                                                   "FFFFFF"));
};

// Four readings arrive but two are delivered. The stored one without a clock (flags 13, bit 4 set)
// and the live one whose SpO2 is not a number are left out. Deletion of the storage is expected
// only after the measurement read has finished.
TEST_F(StpPulseOximeterSessionTest, StoredRecordsAndLiveReadingThenDeletion) {
  zkm->stp->count->onGet(3, true);
  run();
  ASSERT_TRUE(zkm->stp->asked("plxsGetMeasurement"));
  zkm->stp->plxs->onGet(features, spot("6200", "0002"));  // stored
  zkm->stp->plxs->onGet(features, spot("0000", "0002"));  // stored, SpO2 mantissa 0
  zkm->stp->plxs->onGet(features, PulseOximeterSpotCheckMeasurementAnalyzer::analyze(
                                      bytes("13"
                                            "6200"
                                            "4800" +
                                            kProfileStamp + "0002")));  // no clock
  zkm->stp->plxs->onGet(features, spot("FF07", "0000"));                // live, SpO2 not a number
  zkm->stp->plxs->onFinish(true);
  run();
  ASSERT_TRUE(zkm->stp->asked("plxsDeleteStoredRecords"));
  zkm->stp->remove->onDelete(true);
  run();

  // The access object's recorded lists are read under its mutex, which is held until the test
  // ends.
  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->records.size(), 2u);
  // Item 0604 is the status word itself, 0x0200 = 512. Start and end date are both the reading's
  // single time stamp.
  EXPECT_EQ(app->records[0]["1"], Value(Dictionary{{"sequenceNo", Value(0)},
                                                   {"startDate", Value("20240305070809")},
                                                   {"endDate", Value("20240305070809")},
                                                   {"0604", item(512, 0, 0)},
                                                   {"0601", item(98, 0, 0xF090)},
                                                   {"0602", item(72, 0, 0xF0A0)}}));
  // A mantissa of 0 is not delivered as 0 but as the smallest 32-bit integer, so the record is
  // kept while its value stays distinct from a measured number.
  EXPECT_EQ(app->records[1]["1"]["0601"], item(-2147483648LL, 0, 0xF090));
  ASSERT_EQ(app->completions.size(), 1u);
  // The transfer ends with exactly one cancel of the connection.
  EXPECT_EQ(zkm->cancels.size(), 1u);
}

TEST_F(StpPulseOximeterSessionTest, FailedCountAndDroppedStoredRecord) {
  zkm->stp->count->onGet(0, false);  // a failed count leaves the total at the live reading
  run();
  zkm->stp->plxs->onGet(
      features, PulseOximeterSpotCheckMeasurementAnalyzer::analyze(bytes("13"
                                                                         "6200"
                                                                         "4800" +
                                                                         kProfileStamp + "0002")));
  // Status 0 has the storage bit clear, so this is the live reading, the one that gets delivered.
  zkm->stp->plxs->onGet(features, spot("6200", "0000"));
  zkm->stp->plxs->onFinish(true);
  run();
  // The dropped stored record still empties the device's storage.
  EXPECT_TRUE(zkm->stp->asked("plxsDeleteStoredRecords"));
  // Two readings came in, yet the total stays at 1: the failed count adds nothing for storage and
  // the live reading makes up the one. The dropped stored record shows up in the lost counter
  // instead, and the delivered counter holds the live reading alone.
  EXPECT_EQ(session->mUnsentDataTotalNumber(), 1);
  EXPECT_EQ(session->mLostVitalDataCount(), 1);
  EXPECT_EQ(session->mVitalDataCount(), 1);
}

// SetUp stops after the connection and starts no request, because the tests go on in two ways:
// through readFrom for a transfer, or with getDeviceSetting.
class StpGlucoseSessionTest : public StpSessionFixture {
 protected:
  void SetUp() override {
    StpSessionFixture::SetUp();
    zkm = std::make_shared<FakeZkmDevice>(std::set<std::string>{"dis", "cts", "bas", "gls"});
    session = MBRTGlpDevice::create(zkm);
    ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
    run();
    zkm->report(3);
    run();
  }

  // A resume request from next sequence number `next` (none when 0), answered up to the read.
  void readFrom(int64_t next, int32_t stored, int32_t unsent) {
    auto resume = *MBRTResume::initWithUserId(1);
    if (next != 0)
      resume->setResumeInfo(1, kNextSequenceNo, Value(next));
    // Keeps a pointer to the very object handed to the session, so that a test can see afterwards
    // whether the session wrote its new resume point into it.
    callerResume = resume;
    ASSERT_EQ(session->getVitalData(1, resume, app)->errorCode(), 0);
    run();
    zkm->stp->systemId->onGet(SystemIdAnalyzer::analyze(bytes("0c")), true);
    run();
    ASSERT_TRUE(zkm->stp->asked("glsGetNumberOfStoredRecords 0"));
    // The count is answered three times in this helper: twice with everything stored, before and
    // after the battery level, and last with the records from the resume point on. Swapping these
    // answers would give the session a wrong total.
    zkm->stp->count->onGet(stored, true);
    run();
    // In contrast to the pulse-oximeter session, the battery level is expected as soon as the
    // notification is enabled, with no time write to answer first.
    zkm->stp->timeNotify->onEnable(true);
    run();
    ASSERT_TRUE(zkm->stp->asked("basGetBatteryLevel"));
    zkm->stp->battery->onGet(BatteryLevelAnalyzer::analyze(bytes("5A")), true);
    zkm->stp->count->onGet(stored, true);
    run();
    // The count starts one record before the resume point, so the last record already taken is
    // included if the meter still has it. For next 11 the operand is 10, and records 10 to 15 give
    // a count of 6. With no resume point, or one beyond 16 bits, the operand is 0 and all records
    // are counted.
    int64_t operand = next >= 1 && next <= 0xFFFF ? next - 1 : 0;
    ASSERT_TRUE(zkm->stp->asked("glsGetNumberOfStoredRecords " + std::to_string(operand)));
    zkm->stp->count->onGet(unsent, true);
    run();
  }

  // Flags 02 announce a concentration with its type and sample location; 12 adds bit 4, which says
  // that a context follows. "62B0" is 0xB062, a 16-bit float with mantissa 98 and exponent -5:
  // 98e-5 kg/L, or 98 mg/dL. The byte 11 holds type 1 and location 1, one in each half.
  std::shared_ptr<GlucoseMeasurementAnalyzer> measurement(int seq, bool contextFollows) {
    return GlucoseMeasurementAnalyzer::analyze(bytes(std::string(contextFollows ? "12" : "02") +
                                                     le16(seq) + kProfileStamp + "62B0" + "11"));
  }
  // Flags 02 announce the meal field, whose value here is 1; it appears as item 0902 in the
  // record. The sequence number has to equal that of the measurement it belongs to.
  std::shared_ptr<GlucoseMeasurementContextAnalyzer> context(int seq) {
    return GlucoseMeasurementContextAnalyzer::analyze(bytes("02" + le16(seq) + "01"));
  }

  std::shared_ptr<FakeZkmDevice> zkm;
  std::shared_ptr<MBRTGlpDevice> session;
  std::shared_ptr<MBRTResume> callerResume;
  // 0x0020 sets bit 5, the support for detecting a sensor result that is too high or too low.
  std::shared_ptr<GlucoseFeatureAnalyzer> feature = GlucoseFeatureAnalyzer::analyze(bytes("2000"));
};

TEST_F(StpGlucoseSessionTest, ReadsFromTheResumePointAndGivesTheNextOne) {
  readFrom(11, 15, 6);
  ASSERT_TRUE(zkm->stp->asked("glsGetMeasurement 11"));
  // A device time notification during the read makes the session write the time.
  zkm->stp->timeNotify->onGet(CurrentTimeAnalyzer::analyze(bytes(kProfileStamp + "020000")), true);
  // The odd numbers 11, 13 and 15 carry both the context flag and a context object, the even ones
  // neither, so flag and object agree in each call.
  for (int seq = 11; seq <= 15; ++seq)
    zkm->stp->gls->onGet(feature, measurement(seq, seq % 2 == 1), seq % 2 ? context(seq) : nullptr);
  zkm->stp->gls->onFinish(true);
  run();
  EXPECT_TRUE(zkm->stp->asked("ctsSetTime"));

  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->records.size(), 5u);
  EXPECT_EQ(app->records[0]["1"], Value(Dictionary{{"sequenceNo", Value(11)},
                                                   {"startDate", Value("20240305070809")},
                                                   {"endDate", Value("20240305070809")},
                                                   {"0901", item(98, 0, 0x6001)},
                                                   {"0903", item(1, 0, 0)},
                                                   {"0904", item(1, 0, 0)},
                                                   {"0902", item(1, 0, 0)}}));
  EXPECT_FALSE(app->records[1]["1"].contains("0902"));  // no context for 12
  // Five deliveries, each with a total of 5: the count of 6 includes record 10, which was taken in
  // an earlier transfer.
  EXPECT_EQ(app->totals, std::vector<int64_t>(5, 5));
  EXPECT_EQ(app->reads, (std::vector<int64_t>{1, 2, 3, 4, 5}));
  ASSERT_EQ(app->resumeLists.size(), 1u);
  ASSERT_EQ(app->resumeLists[0].size(), 1u);
  // The resume point is the last sequence number read plus one, 15 + 1. It comes in a resume
  // object of its own, which is why the caller's still says 11 below.
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(16));
  EXPECT_EQ(callerResume->getResumeInfo(1, kNextSequenceNo), Value(11));  // caller's unchanged
  // The battery byte 5A is 90, reported under user 0. Setting 21808001 under user 1 repeats the
  // next sequence number as text.
  EXPECT_EQ(
      app->completions[0],
      (Dictionary{{"0", Value(Dictionary{{"1021", setting("90")}})},
                  {"1", Value(Dictionary{{"100f", setting("2")}, {"21808001", setting("16")}})}}));
}

// A reading the session refuses (its time stamp names a month that does not exist) is passed
// over for good: it is counted as read, and the resume point moves past it, so the readings after
// it are not read again at the next transfer.
TEST_F(StpGlucoseSessionTest, RefusedReadingIsPassedOverByTheResumePoint) {
  readFrom(11, 15, 6);
  ASSERT_TRUE(zkm->stp->asked("glsGetMeasurement 11"));
  // Takes the place of measurement 12 with the month byte 0D, which is 13; its other bytes are as
  // usual.
  auto thirteenthMonth = GlucoseMeasurementAnalyzer::analyze(bytes("02" + le16(12) +
                                                                   "E8070D05070809"
                                                                   "62B0"
                                                                   "11"));
  // The analyzer accepts the impossible month and returns an object, so the refusal under test is
  // the session's own.
  ASSERT_TRUE(thirteenthMonth);
  for (int seq = 11; seq <= 15; ++seq)
    zkm->stp->gls->onGet(feature, seq == 12 ? thirteenthMonth : measurement(seq, false), nullptr);
  zkm->stp->gls->onFinish(true);
  run();

  std::lock_guard lock(app->mutex);
  std::vector<int64_t> delivered;
  for (const auto& record : app->records)
    delivered.push_back(record["1"]["sequenceNo"].longLongValue());
  EXPECT_EQ(delivered, (std::vector<int64_t>{11, 13, 14, 15}));
  // Each delivery counts the readings handled so far, the refused one among them.
  EXPECT_EQ(app->reads, (std::vector<int64_t>{1, 3, 4, 5}));
  // The refused reading stays in the total, so the four deliveries still announce 5 and the last
  // one reaches 5 of 5.
  EXPECT_EQ(app->totals, std::vector<int64_t>(4, 5));
  ASSERT_EQ(app->resumeLists.size(), 1u);
  ASSERT_EQ(app->resumeLists[0].size(), 1u);
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(16));
  EXPECT_EQ(app->completions[0]["1"]["21808001"], setting("16"));
}

// A concentration sent as one of the codes that are not a number (NaN, NRes, +INFINITY,
// -INFINITY, reserved) is no glucose value: the reading is refused and passed over like one with
// an impossible time, never delivered without its value. A meter that says its result was above
// or below its range keeps the reading, told by its high/low item.
TEST_F(StpGlucoseSessionTest, ReadingWithoutAMeasuredConcentrationIsRefusedUnlessOutOfRange) {
  readFrom(11, 19, 9);
  ASSERT_TRUE(zkm->stp->asked("glsGetMeasurement 11"));
  struct Case {
    const char* concentration;
    const char* annunciation;  // sensor status annunciation, none when empty
  };
  // The codes are 16-bit floats with the low byte first: "FF07" is 0x07FF. In the annunciation,
  // "2000" is 0x0020, bit 5 for a result too high, and "4000" is 0x0040, bit 6 for one too low.
  // Case 17 has the field but no bit set, so the field alone does not save a reading.
  const Case cases[] = {
      {"FF07", ""},      // 12 NaN
      {"0008", ""},      // 13 NRes
      {"FE07", ""},      // 14 +INFINITY
      {"0208", ""},      // 15 -INFINITY
      {"0108", ""},      // 16 reserved
      {"FF07", "0000"},  // 17 NaN, no range fault announced
      {"FE07", "2000"},  // 18 +INFINITY, result higher than the meter can process
      {"0208", "4000"},  // 19 -INFINITY, result lower than the meter can process
  };
  zkm->stp->gls->onGet(feature, measurement(11, false), nullptr);
  int seq = 12;
  for (const Case& c : cases) {
    std::string annunciation = c.annunciation;
    // Flags 0A are 02 plus bit 3, which announces the annunciation at the end of the data. Flag
    // and trailing bytes must go together: an empty annunciation keeps 02 and appends nothing.
    auto m = GlucoseMeasurementAnalyzer::analyze(bytes((annunciation.empty() ? "02" : "0A") +
                                                       le16(seq) + kProfileStamp + c.concentration +
                                                       "11" + annunciation));
    ASSERT_TRUE(m) << seq;
    zkm->stp->gls->onGet(feature, m, nullptr);
    ++seq;
  }
  zkm->stp->gls->onFinish(true);
  run();

  std::lock_guard lock(app->mutex);
  std::vector<std::string> delivered;
  // Turns each record into one line of text, showing whether it has a concentration (0901) and a
  // high/low item (0905), so one comparison covers which readings came through and in what form.
  for (const auto& record : app->records) {
    const Value& r = record["1"];
    delivered.push_back(
        std::to_string(r["sequenceNo"].longLongValue()) +
        (r.contains("0901") ? " value" : " no value") +
        (r.contains("0905")
             ? " high/low " + std::to_string(r["0905"]["measurement"].longLongValue())
             : ""));
  }
  EXPECT_THAT(delivered, ::testing::ElementsAre("11 value", "18 no value high/low 1",
                                                "19 no value high/low 2"));
  ASSERT_EQ(app->resumeLists.size(), 1u);
  // The last reading was 19, so the next is 20; the refused readings 12 to 17 do not hold the
  // resume point back.
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(20));
}

struct ResumeCase {
  // Becomes the suffix of the test name, so it has to be unique and made of letters, digits or
  // underscores only.
  const char* name;
  int64_t next;
  int32_t stored;
  int32_t unsent;
  const char* readRequest;  // nullptr when nothing is read
  int delivered;            // records 1.. or from the read point, in order
  int firstDelivered;
  int64_t expectedNext;
};

class StpGlucoseResumeTest : public StpGlucoseSessionTest,
                             public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(StpGlucoseResumeTest, NextSequenceNumber) {
  const auto& c = GetParam();
  readFrom(c.next, c.stored, c.unsent);
  // With no read expected, neither measurements nor a finish are fed in, and the session has to
  // complete on the counts alone.
  if (c.readRequest) {
    ASSERT_TRUE(zkm->stp->asked(c.readRequest));
    for (int i = 0; i < c.delivered; ++i)
      zkm->stp->gls->onGet(feature, measurement(c.firstDelivered + i, false), nullptr);
    zkm->stp->gls->onFinish(true);
  }
  run();
  std::lock_guard lock(app->mutex);
  // A resume list is due in each case, even when no record was read.
  ASSERT_EQ(app->resumeLists.size(), 1u);
  EXPECT_EQ(app->resumeLists[0][0]->getResumeInfo(1, kNextSequenceNo), Value(c.expectedNext));
  EXPECT_EQ(app->records.size(), static_cast<size_t>(c.delivered));
}

// NothingNew: counting from 15 finds 1, record 15 itself, so nothing is read and 16 stays.
// MemoryCleared: counting from 10 finds 0 although 3 are stored, so the numbering has restarted;
// all are read and 1 to 3 lead to 4. OutOfRangeReadsAll: 0x10000 does not fit a 16-bit sequence
// number and is treated as no resume point. GapAfterFirst: the counts promise more, but only 11
// arrives, so the next is 12, taken from what was received.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    StpGlucoseResumeTest,
    ::testing::Values(ResumeCase{"EmptyMeter", 0, 0, 0, nullptr, 0, 0, 0},
                      ResumeCase{"NothingNew", 16, 15, 1, nullptr, 0, 0, 16},
                      ResumeCase{"MemoryCleared", 11, 3, 0, "glsGetMeasurement 0", 3, 1, 4},
                      ResumeCase{"OutOfRangeReadsAll", 0x10000, 2, 2, "glsGetMeasurement 0", 2, 1,
                                 3},
                      ResumeCase{"GapAfterFirst", 11, 15, 6, "glsGetMeasurement 11", 1, 11, 12}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmo::testing::stp

namespace velmo::testing::stp {
namespace {

TEST_F(StpSessionFixture, MakersThreePartReadingIsReportedUnderUserOneWithSettings) {
  auto zkm = std::make_shared<FakeZkmDevice>(std::set<std::string>{"dis", "cts", "bas", "blsk"});
  auto session = MBRTBlpKDevice::create(zkm, 2);
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  run();
  zkm->report(3);
  run();
  // The request names user 2 and the reading says user 3; it is reported under user 1.
  ASSERT_EQ(session->getVitalData(Array{Value(2)}, Dictionary(), app, app)->errorCode(), 0);
  run();
  zkm->stp->systemId->onGet(SystemIdAnalyzer::analyze(bytes("0d")), true);
  run();
  // Checks that the session has registered its time listener before the next line calls through
  // the pointer.
  ASSERT_TRUE(zkm->stp->timeNotify);
  zkm->stp->timeNotify->onEnable(true);
  run();
  ASSERT_TRUE(zkm->stp->asked("blskGetMeasurement"));
  // Systolic mantissa 0 (exponent -1); time stamp, pulse, user, warning, cuff use, patient id.
  auto p1 =
      BloodPressureKMeasurement1Analyzer::analyze(bytes("EE"
                                                        "00F0"
                                                        "5000"
                                                        "5D00" +
                                                        kProfileStamp +
                                                        "4600"
                                                        "03"
                                                        "0000"
                                                        "00"));
  // FFFFFFFF is the largest unsigned 32-bit value and must come out as 4294967295, not as -1.
  // 3132333435 is the text "12345", padded with zero bytes.
  auto p2 =
      BloodPressureKMeasurement2Analyzer::analyze(bytes("08"
                                                        "FFFFFFFF"
                                                        "3132333435"
                                                        "0000000000"
                                                        "00000000"
                                                        "01"));
  // 4142434445 is the text "ABCDE". The reported id is "ABCDE12345", so the text of this third
  // part goes before that of the second, and the zero padding of both is dropped.
  auto p3 =
      BloodPressureKMeasurement3Analyzer::analyze(bytes("4142434445"
                                                        "0000000000"
                                                        "000000000000000000"
                                                        "02"));
  ASSERT_TRUE(p1 && p2 && p3);
  zkm->stp->blsK->onGet(BloodPressureKFeatureAnalyzer::analyze(bytes("0000")), p1, p2, p3);
  zkm->stp->blsK->onFinish(true);
  run();
  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->records.size(), 1u);
  // Systolic 00F0 has mantissa 0 and exponent -1 and is delivered as the smallest 32-bit integer,
  // as with the pulse oximeter. The others are plain values: 0x50 is 80, 0x5D is 93 and 0x46 is a
  // pulse of 70.
  EXPECT_EQ(app->records[0]["1"], Value(Dictionary{{"sequenceNo", Value(0)},
                                                   {"startDate", Value("20240305070809")},
                                                   {"endDate", Value("20240305070809")},
                                                   {"0001", item(-2147483648LL, 0, 0x5010)},
                                                   {"0002", item(80, 0, 0x5010)},
                                                   {"0010", item(93, 0, 0x5010)},
                                                   {"0003", item(70, 0, 0xF0A0)}}));
  ASSERT_EQ(app->completions.size(), 1u);
  EXPECT_EQ(app->completions[0]["0"], Value(Dictionary{{"10000032", setting("0")},
                                                       {"10000033", setting("0")},
                                                       {"10000034", setting("0")},
                                                       {"10000035", setting("1")},
                                                       {"10000031", setting("4294967295")},
                                                       {"10000030", setting("ABCDE12345")}}));
}

}  // namespace
}  // namespace velmo::testing::stp

namespace velmo::testing::stp {
namespace {

// The first request is answered with a system id and a count of 0. The second gets no answer from
// the link device, so its result has to come from what the session kept.
TEST_F(StpGlucoseSessionTest, DeviceSettingsAreReadOncePerConnection) {
  ASSERT_EQ(session->getDeviceSetting(app)->errorCode(), 0);
  run();
  zkm->stp->systemId->onGet(SystemIdAnalyzer::analyze(bytes("0c")), true);
  run();
  zkm->stp->count->onGet(0, true);
  run();
  ASSERT_EQ(session->getDeviceSetting(app)->errorCode(), 0);
  run();
  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->deviceSettings.size(), 2u);
  EXPECT_EQ(app->deviceSettings[1], (Dictionary{{"1", Value(Dictionary{{"100f", setting("0")}})}}));
  // Compares the whole list of requests, so a second system id or count request on the same
  // connection would fail here.
  EXPECT_EQ(zkm->stp->requests(),
            (std::vector<std::string>{"disGetSystemId", "glsGetNumberOfStoredRecords 0"}));
  EXPECT_TRUE(zkm->cancels.empty());  // a device-setting read keeps the connection
}

}  // namespace
}  // namespace velmo::testing::stp
