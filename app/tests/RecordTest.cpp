/*
 * Checks how a Record gets its values when it is created empty, from a device transfer or from a
 * downloaded dictionary, and what becomes of it in the database. The fixture opens the default
 * database under a virtual clock and a fixed time zone, so expected times can be written as exact
 * numbers. Records go in through store() or saveDownloaded() and are read back by start date, as
 * the visible list, or through the repository's query for pending uploads. The default zone is
 * shared by the whole process, so it is set before a test builds records and reset afterwards.
 */
#include <cctype>

#include "base/StartOfTomorrow.h"
#include "data/RealmProvider.h"
#include "data/Record.h"
#include "data/RecordDBRepository.h"
#include "data/RecordVitalDataModel.h"
#include "data/RepositoryPredicates.h"
#include "platform/app/Device.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TimeZone.h"
#include "tests/DataTestSupport.h"

namespace apptest::recordtest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::Record;
using vantaline::RecordVitalDataModel;

// In milliseconds, 2023-11-14 22:13:20 UTC, which is 07:13:20 on the 15th in Tokyo. Record times
// use this unit, while platform::Date and the New York table below count seconds.
constexpr int64_t kNow = 1700000000000;  // the virtual clock's wall time

class RecordTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Must come before the first Record is made, because a new one stores the default zone's
    // offset at that moment.
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));  // +32400 s
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
  }
  // The handle is dropped before the base class tears down, so the fixture no longer holds the
  // database by then. Clearing the default zone keeps Tokyo, or the New York zone one test sets,
  // from reaching later tests.
  void TearDown() override {
    database_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    DataTest::TearDown();
  }
  // Saves inside a write transaction, as a caller in the app would have to arrange. A failing
  // ASSERT_TRUE here returns from store() alone: the test is marked as failed, but its body runs
  // on.
  void store(Record record) {
    ASSERT_TRUE(database_->write([&] { record.save(false, *database_); }));
  }
  std::shared_ptr<platform::db::Database> database_;
};

TEST_F(RecordTest, ANewRecordIsChangedNowInTheCurrentZone) {
  Record record;
  EXPECT_EQ(record.updatedTimestamp(), kNow);
  EXPECT_EQ(record.syncTimestamp(), 0);
  // The offset is kept as text in seconds: 9 hours * 3600 = "32400".
  EXPECT_EQ(record.timeZone(), "32400");
  // A plain Record has user number 0; the make functions fall back to 1 instead, as the next tests
  // show.
  EXPECT_EQ(record.userNumberInDevice(), 0);
}

TEST_F(RecordTest, FromATransfer) {
  RecordVitalDataModel model;
  model.startDate = "20231115071320";  // local time in Tokyo: 1700000000 s
  model.sequenceNo = 12;
  model.event = 3;
  // The value is -90 and the exponent 2. Scaled by a power of ten it would be -9000, so the
  // expected -90 shows that the bare value is taken.
  model.eventTimeDifference = vantaline::DataMeasurement{int64_t{-90}, int64_t{2}, {}, {}};
  Dictionary device{{"VELMODeviceInformationLocalNameKey", Value("BLEsmart_0000ABCD")},
                    {"VELMODeviceInformationSerialIdKey", Value(int64_t{1234})},
                    {"VELMODeviceInformationDisplayNameKey", Value("Cap 1")}};
  Record record = Record::make(model, device);
  EXPECT_EQ(record.startDate(), kNow);
  EXPECT_EQ(record.timeZoneDevice(), -90);  // the exponent is ignored
  EXPECT_EQ(record.sequenceNumber(), 12);
  EXPECT_EQ(record.userNumberInDevice(), 1);  // no user number: 1
  EXPECT_EQ(record.transferDate(), kNow);
  EXPECT_EQ(record.createdDate(), kNow);
  // The local name is stored in lower case, whereas the display name below keeps its capitals.
  EXPECT_EQ(record.deviceLocalName(), "blesmart_0000abcd");
  EXPECT_EQ(record.deviceSerialId(), "");  // a number is not text
  EXPECT_EQ(record.deviceModel(), "Cap 1");
  // The local date is the start shifted by the zone's offset: 32400 s * 1000 = 32400000 ms. Read
  // as if it were UTC, it shows the wall-clock time 07:13:20 that the device sent.
  EXPECT_EQ(record.measurementLocalDate(), kNow + 32400000);

  // Nothing given: start 0, local time is the zone's offset alone, no device texts.
  Record empty = Record::make(std::nullopt, std::nullopt);
  EXPECT_EQ(empty.startDate(), 0);
  EXPECT_EQ(empty.measurementLocalDate(), 32400000);
  EXPECT_EQ(empty.deviceLocalName(), "");
  EXPECT_EQ(empty.userNumberInDevice(), 1);
}

// In New York after the clocks went back (the virtual clock stands on 14 November 2023, EST), a
// transferred event keeps the offset of its own moment: one from before the change its daylight
// time, and its local date is the wall-clock time the device recorded. Without a start the
// present offset stays.
TEST_F(RecordTest, ATransferredEventKeepsTheOffsetOfItsOwnMoment) {
  // Replaces the Tokyo zone from SetUp for this test; TearDown clears it again.
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  struct Case {
    std::optional<std::string> startDate;
    int64_t start;  // seconds since 1970
    const char* timeZone;
    int64_t wallClock;  // the local date, seconds
  };
  // In each row wallClock is start plus the offset, as in 1698667200 - 14400 = 1698652800. On 5
  // November 01:30 came twice, at 05:30 and 06:30 UTC, and 1699162200 is the earlier of the two.
  // The last row has start 0, so its local date is the offset alone.
  const Case cases[] = {
      {"20231030080000", 1698667200, "-14400", 1698652800},  // daylight time then
      {"20231110080000", 1699621200, "-18000", 1699603200},  // standard time, as now
      {"20231105013000", 1699162200, "-14400", 1699147800},  // the repeated hour: its first time
      {std::nullopt, 0, "-18000", -18000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startDate.value_or("none"));
    RecordVitalDataModel model;
    model.startDate = c.startDate;
    const Record record = Record::make(model, std::nullopt);
    EXPECT_EQ(record.startDate(), c.start * 1000);
    EXPECT_EQ(record.timeZone(), c.timeZone);
    EXPECT_EQ(record.measurementLocalDate(), c.wallClock * 1000);
    // The upload must carry the event's own offset as well, not the phone's present one.
    EXPECT_EQ(record.uploadDictionary().get("timeZone"), Value(c.timeZone));
  }
}

TEST_F(RecordTest, FromADownloadedDictionary) {
  struct Case {
    const char* name;
    Dictionary input;
    int64_t startDate, deleteFlag, userNumber, timeZoneDevice, localDate;
    const char* timeZone;
  };
  // The local date is the start plus the leading number of the zone text in milliseconds: "3600"
  // gives 5000 + 3600000, " +7200abc" gives 7200000 and "abc" gives 0, while the text itself is
  // kept unchanged. Without a zone the offset is 0, not the phone's Tokyo one. The last row shows
  // that a flag sent as text and a date sent as a double are both read as 0.
  const Case cases[] = {
      {"complete",
       {{"measurementDateFrom", Value(int64_t{5000})},
        {"deleteFlag", Value(int64_t{1})},
        {"userNumberInDevice", Value(int64_t{2})},
        {"timeZoneDevice", Value("-15")},
        {"timeZone", Value("3600")},
        {"notes", Value("n")}},
       5000,
       1,
       2,
       -15,
       5000 + 3600000,
       "3600"},
      {"no time zone", {{"measurementDateFrom", Value(int64_t{5000})}}, 5000, 0, 1, 0, 5000, ""},
      {"plus sign and trailing text",
       {{"timeZone", Value(" +7200abc")}},
       0,
       0,
       1,
       0,
       7200000,
       " +7200abc"},
      {"text that is no number", {{"timeZone", Value("abc")}}, 0, 0, 1, 0, 0, "abc"},
      {"flag as text, date as double",
       {{"deleteFlag", Value("1")}, {"measurementDateFrom", Value(5000.0)}},
       0,
       0,
       1,
       0,
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record record = Record::make(c.input);
    EXPECT_EQ(record.startDate(), c.startDate);
    EXPECT_EQ(record.deleteFlag(), c.deleteFlag);
    EXPECT_EQ(record.userNumberInDevice(), c.userNumber);
    EXPECT_EQ(record.timeZoneDevice(), c.timeZoneDevice);
    EXPECT_EQ(record.timeZone(), c.timeZone);
    EXPECT_EQ(record.measurementLocalDate(), c.localDate);
    EXPECT_EQ(record.updatedTimestamp(), kNow);
    // A download is stamped as changed and synchronised at the same moment, so it does not count
    // as a local change waiting for upload.
    EXPECT_EQ(record.syncTimestamp(), kNow);
  }
}

TEST_F(RecordTest, TheUploadDictionary) {
  // The device offset arrives as text, is held as a number and must leave as text again.
  Record record = Record::make(Dictionary{{"measurementDateFrom", Value(int64_t{5000})},
                                          {"timeZoneDevice", Value("-5")},
                                          {"timeZone", Value("3600")}});
  // Set on purpose, so that its absence below means the field is left out of the upload and not
  // merely unset.
  record.setSequenceNumber(9);
  Dictionary upload = record.uploadDictionary();
  EXPECT_EQ(upload.get("measurementDateFrom"), Value(int64_t{5000}));
  EXPECT_EQ(upload.get("timeZoneDevice"), Value("-5"));
  EXPECT_EQ(upload.get("deviceType"), Value("iOS"));
  EXPECT_EQ(upload.get("platform"), Value("ios"));
  EXPECT_EQ(upload.get("userNumberInDevice"), Value(int64_t{1}));
  for (const char* absent : {"sequenceNumber", "deviceSerialId", "updatedTimestamp",
                             "syncTimestamp", "metaData", "measurementLocalDate"})
    EXPECT_FALSE(upload.contains(absent)) << absent;
  // The version key exists only when the bundle has a version; an empty one is left out instead of
  // being sent as empty text.
  EXPECT_EQ(upload.contains("appVersion"), !platform::Bundle::main().version().empty());
  // The vendor identifier without hyphens, in lower case.
  auto vendor = platform::Device::identifierForVendor();
  ASSERT_TRUE(vendor);
  std::string expected;
  for (char c : *vendor)
    if (c != '-')
      expected += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(upload.get("phoneIdentifier"), Value(expected));
  // An identifier of 36 characters without its four hyphens leaves 32 hexadecimal digits.
  EXPECT_EQ(expected.size(), 32u);
}

TEST_F(RecordTest, LookupsAndTheOneRecordPerStartDate) {
  EXPECT_FALSE(Record::find(1, *database_));
  EXPECT_FALSE(Record::first(1, *database_));
  // With nothing to show, the result is no list at all, not an empty list. Callers have to test it
  // before reading from it.
  EXPECT_FALSE(Record::visibleRecords(true, *database_));

  Record a = Record::make(
      Dictionary{{"measurementDateFrom", Value(int64_t{1})}, {"notes", Value("first")}});
  store(a);
  store(Record::make(
      Dictionary{{"measurementDateFrom", Value(int64_t{1})}, {"notes", Value("second")}}));
  // The start date identifies a record: saving a second one with start 1 replaces the first, so
  // one object remains and it has the later notes.
  EXPECT_EQ(database_->objects<Record>().count(), 1u);
  EXPECT_EQ(Record::find(1, *database_)->notes(), "second");
  EXPECT_EQ(Record::first(1, *database_)->notes(), "second");
  EXPECT_FALSE(Record::find(2, *database_));
}

TEST_F(RecordTest, VisibleRecordsLeaveOutDeletedAndFutureOnes) {
  // The bound is compared with a record's local date, not with its start, so it is in local
  // milliseconds too.
  const int64_t tomorrow = vantaline::startOfTomorrowLocalMilliseconds();
  auto make = [](int64_t start, int64_t local, int64_t deleted) {
    Record r;
    r.setStartDate(start);
    r.setMeasurementLocalDate(local);
    r.setDeleteFlag(deleted);
    return r;
  };
  // The bound itself is still visible and one millisecond later is not. Record 4 is old enough but
  // deleted. Record 1 has the smaller start but the later local date, so the ascending order 2, 1
  // proves that the list is sorted by local date.
  store(make(1, tomorrow, 0));
  store(make(2, tomorrow - 5000, 0));
  store(make(3, tomorrow + 1, 0));
  store(make(4, 10, 1));
  auto ascending = Record::visibleRecords(true, *database_);
  ASSERT_TRUE(ascending);
  ASSERT_EQ(ascending->size(), 2u);
  EXPECT_EQ((*ascending)[0].startDate(), 2);
  EXPECT_EQ((*ascending)[1].startDate(), 1);
  EXPECT_EQ(Record::visibleRecords(false, *database_)->front().startDate(), 1);
}

TEST_F(RecordTest, LocalChangesWaitForUploadAndDownloadsCountAsSynchronised) {
  auto saved = Record::saveDownloaded(
      Dictionary{{"measurementDateFrom", Value(int64_t{7})}, {"notes", Value("cloud")}}, true);
  ASSERT_TRUE(saved);
  auto stored = Record::find(7, *database_);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->syncTimestamp(), kNow);
  EXPECT_EQ(stored->updatedTimestamp(), kNow);

  vantaline::RecordDBRepository pending(std::make_shared<vantaline::RealmProvider>(database_));
  // The downloaded record already has a sync time, so nothing is pending yet.
  EXPECT_TRUE(pending.fetchUnsyncedRecords(-1, 1)->empty());

  (*clock_)->setWallTime(platform::Date(1700000001.0));
  // The clock was moved on by one second so that the new change time, kNow + 1000, can be told
  // from the download's. Editing the notes also sets the sync time back to 0, and that is what
  // makes the record pending again.
  ASSERT_TRUE(database_->write([&] { stored->updateNotes("mine"); }));
  EXPECT_EQ(stored->syncTimestamp(), 0);
  EXPECT_EQ(stored->updatedTimestamp(), kNow + 1000);
  EXPECT_EQ(pending.fetchUnsyncedRecords(-1, 1)->size(), 1u);

  // Deleting only sets the flag. The record can still be found by its start, so the deletion can
  // be uploaded, but it leaves the visible list.
  ASSERT_TRUE(database_->write([&] { stored->markDeleted(); }));
  EXPECT_EQ(Record::find(7, *database_)->deleteFlag(), 1);
  EXPECT_FALSE(Record::visibleRecords(true, *database_));
}

}  // namespace
}  // namespace apptest::recordtest
