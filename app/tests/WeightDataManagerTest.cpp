// Weight readings on the signed-in user's encrypted database under the virtual clock: the
// record's cloud conversion both ways and its BMI, the manager's queries, upload batches and
// their marking, the filtered transfer write, downloads, the graph window, the reading texts, the
// filter model's texts and the stride estimate.
#include <gtest/gtest.h>

#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/TransferWriter.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "data/WeightProfile.h"
#include "platform/db/Configuration.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "tests/DataTestSupport.h"
#include "ui/Localization.h"
#include "ui/UnitConversions.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDataManager.h"
#include "vitals/weight/WeightFilterViewModel.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::HistroyWeightCellViewModel;
using vantaline::Weight;
using vantaline::WeightDataManager;
using vantaline::WeightFilterViewModel;
using vantaline::WeightProfile;

// Used both for the stored profile and as the current user's address. The two have to agree, or
// the weight code would not find the unit and filter settings that a test stores.
const std::string kEmail = "weight@example.com";

// Fixture with an open user database and a fixed "now". Tests describe readings by their age in
// hours and look them up again by the start time computed from that age.
class WeightDataManagerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Signing in precedes opening, since the file belongs to the signed-in user. The test's own
    // handle is opened after the manager has set up the default database.
    signInCloud("weight-user", "client");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
    vantaline::UserProfileManager::setCurrentUserEmail(kEmail);
    // Read once and kept, so that now_ minus some hours gives the same start in reading() and in a
    // later stored(), even after a test moves the clock forward.
    now_ = vantaline::currentTimeMilliseconds();
  }
  void TearDown() override {
    // Work still queued on the virtual clock runs while the database is open. Only then is the
    // handle dropped and the base environment taken down.
    clock_->clock().runUntilIdle();
    database_.reset();
    DataTest::TearDown();
  }

  // The defaults describe a new profile: no range chosen (-1) and the filter off. Adding with
  // UpdatePolicy::all lets a test call this again with other settings, as the tolerance cases do.
  void storeProfile(const std::string& unit, int64_t range = -1, bool filtering = false) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setWeightUnit(unit);
    profile.setWeightRange(range);
    profile.setIsWeightFilteringActive(filtering);
    ASSERT_TRUE(
        database_->write([&] { database_->add(profile, platform::db::UpdatePolicy::all); }));
  }

  // A reading `hoursAgo` before now at offset 0.
  Weight reading(double kg, int64_t hoursAgo) {
    Weight w;
    // A negative age gives a start in the future: -72 hours is three days ahead. With offset "0"
    // the local date derived below equals the start.
    w.setStartDate(now_ - hoursAgo * 3'600'000);
    w.setTimeZone("0");
    w.updateMeasurementLocalDate();
    w.setMeasurement(kg);
    return w;
  }
  // Takes and returns the record by value, so the caller gets the copy that went through save()
  // and can use its start date as the lookup key.
  Weight store(Weight w) {
    EXPECT_TRUE(database_->write([&] { w.save(*database_, false); }));
    return w;
  }
  std::optional<Weight> stored(int64_t start) {
    // Managers write through handles of their own, so this one is refreshed before the lookup in
    // order to see their commits. The key is the start in milliseconds, and an unknown start gives
    // an empty optional.
    database_->refresh();
    return database_->object<Weight>(Value(start));
  }

  std::shared_ptr<platform::db::Database> database_;
  // Milliseconds since 1970, like the start dates.
  int64_t now_ = 0;
};

TEST_F(WeightDataManagerTest, CloudDictionariesReadEveryKindAsStated) {
  // The one field shared by all cases. Each case adds its own entries to a copy and states what
  // the record makes of them, with -1 standing for a number that is absent or did not read.
  const Dictionary base{{"measurementDate", Value(int64_t{1'700'000'000'000})}};
  struct Case {
    const char* name;
    Dictionary extra;
    std::function<void(const Weight&)> check;
  } cases[] = {
      {"a number where text is expected",
       {{"weight", Value(72.5)}},
       [](const Weight& w) { EXPECT_EQ(w.measurement(), -1); }},
      {"decimal text",
       {{"weight", Value("72.5")}, {"bmiValue", Value(" 22")}},
       [](const Weight& w) {
         // Decimal text is read strictly: "72.5" is accepted, while the blank before 22 leaves the
         // BMI unset.
         EXPECT_EQ(w.measurement(), 72.5);
         EXPECT_EQ(w.bmi(), -1) << "a leading blank does not read";
       }},
      {"offset",
       {{"timeZone", Value("3600")}},
       [](const Weight& w) { EXPECT_EQ(w.measurementLocalDate(), 1'700'000'000'000 + 3'600'000); }},
      {"no offset",
       {},
       [](const Weight& w) {
         // A missing offset stays empty text and counts as 0 in the local date. The same fallback
         // serves the overflow case below, where the largest 64-bit number of seconds cannot be
         // turned into milliseconds.
         EXPECT_EQ(w.timeZone(), "");
         EXPECT_EQ(w.measurementLocalDate(), 1'700'000'000'000);
         EXPECT_EQ(w.app(), "TDM");
         EXPECT_EQ(w.userNumberInDevice(), 0);
         EXPECT_EQ(w.syncTimestamp(), 0);
         EXPECT_FALSE(w.latitude());
       }},
      {"an overflowing offset counts 0",
       {{"timeZone", Value("9223372036854775807")}},
       [](const Weight& w) { EXPECT_EQ(w.measurementLocalDate(), 1'700'000'000'000); }},
      {"deleteFlag as text",
       {{"deleteFlag", Value("1")}},
       [](const Weight& w) { EXPECT_TRUE(w.isDeleted()); }},
      {"deleteFlag as number",
       {{"deleteFlag", Value(int64_t{1})}},
       [](const Weight& w) { EXPECT_TRUE(w.isDeleted()); }},
      {"a cloud copy counts as uploaded",
       {{"measurementLocalDate", Value("x")}, {"app", Value("VL")}},
       [](const Weight& w) {
         // In contrast to the case without extra entries, where syncTimestamp stays 0, this record
         // must not be pending for upload.
         EXPECT_EQ(w.syncTimestamp(), w.updatedTimestamp());
         EXPECT_EQ(w.app(), "VL");
       }},
      {"manual entry and sequence",
       {{"isManualEntry", Value("1")}, {"sequenceNumber", Value(" 12x")}},
       [](const Weight& w) {
         EXPECT_TRUE(w.isManual());
         // Whole numbers are read leniently, unlike the decimals above: the leading blank is
         // skipped and reading stops at the x, so " 12x" gives 12.
         EXPECT_EQ(w.sequenceNumber(), 12);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps entries of one case from reaching the next.
    Dictionary d = base;
    for (const auto& key : c.extra.keys())
      d.set(key, c.extra.get(key));
    c.check(Weight(d));
  }
}

TEST_F(WeightDataManagerTest, AManualReadingUploadsTheGoldenDictionaryAndReadsBack) {
  Weight manual;
  manual.setMeasurement(70);
  manual.setIsManual(true);
  manual.setTimeZone("3600");
  manual.setStartDate(1'700'000'000'000);
  // Has to follow the start and the zone: 1,700,000,000,000 plus 3600 s times 1000 gives the
  // 1,700,003,600,000 expected below.
  manual.updateMeasurementLocalDate();
  Dictionary upload = manual.uploadDictionary();
  // These two entries depend on the app build and the phone rather than on the reading, so they
  // are taken out before the dictionaries are compared whole.
  upload.erase("appVersion");
  upload.erase("phoneIdentifier");
  // The upload format, written out in full. Dates go up as integers, while measurements, flags and
  // counters go up as text. A measurement that was not set is sent as "-1.0" instead of being left
  // out.
  const Dictionary golden{
      {"measurementDate", Value(int64_t{1'700'000'000'000})},
      {"measurementLocalDate", Value(int64_t{1'700'003'600'000})},
      {"type", Value("weight")},
      {"deviceType", Value("iOS")},
      {"weight", Value("70.0")},
      {"weightInLbs", Value("-1.0")},
      {"deviceModel", Value("")},
      {"deviceLocalName", Value("")},
      {"deviceSerialID", Value("")},
      {"bmiValue", Value("-1.0")},
      {"timeZone", Value("3600")},
      {"restingMetabolism", Value("-1.0")},
      {"visceralFatLevel", Value("-1.0")},
      {"bodyFatPercentage", Value("-1.0")},
      {"skeletalMusclePercentage", Value("-1.0")},
      {"skeletalMuscleLevel", Value("-1.0")},
      {"bodyFatLevel", Value("-1.0")},
      {"userNumberInDevice", Value("1")},
      {"visceralFatLevelClassification", Value("-1.0")},
      {"sequenceNumber", Value("0")},
      {"createdDate", Value(int64_t{0})},
      {"dataSource", Value("")},
      {"appData", Value("")},
      {"notes", Value("")},
      {"deleteFlag", Value("0")},
      {"isDiscarded", Value("0")},
      {"isManualEntry", Value("1")},
      {"platform", Value("ios")},
  };
  // Whole dictionaries are compared, so an added, missing or retyped entry fails as well as a
  // wrong value.
  EXPECT_EQ(upload, golden);
  Weight back(manual.uploadDictionary());
  EXPECT_EQ(back.measurement(), 70);
  EXPECT_EQ(back.measurementLocalDate(), manual.measurementLocalDate());
  EXPECT_TRUE(back.isManual());
}

TEST_F(WeightDataManagerTest, BmiNeedsAReadableHeight) {
  // Runs before storeProfile(), because the height comes from the user's profile and its absence
  // is a case of its own.
  EXPECT_EQ(Weight::calculateBMI(70), -1) << "no profile";
  storeProfile("kg");
  // 175 cm gives 70 / (1.75 * 1.75) = 22.857, rounded to 22.86. Heights that are empty, zero,
  // negative or not numeric give -1, so no division by zero takes place.
  for (const auto& [height, bmi] : std::vector<std::pair<std::string, double>>{
           {"175", 22.86}, {"", -1}, {"0", -1}, {"abc", -1}, {"-170", -1}}) {
    WeightProfile::overrideMeasures(std::make_pair(height, std::string("70")));
    EXPECT_EQ(Weight::calculateBMI(70), bmi) << height;
  }
}

TEST_F(WeightDataManagerTest, QueriesLeaveOutDeletedDiscardedAndFutureReadings) {
  auto& m = WeightDataManager::shared();
  EXPECT_FALSE(m.fetchLatestReading(false, *database_));
  // The youngest past reading, one hour old. Being deleted, it must not be the latest even when
  // discarded readings are included.
  Weight deleted = reading(71, 1);
  deleted.setIsDeleted(true);
  store(deleted);
  EXPECT_FALSE(m.fetchLatestReading(true, *database_)) << "only deleted readings";
  // From here the past holds, newest first, 71 (deleted), 90 (discarded, 2 hours), 0 (3 hours) and
  // 72 (5 hours), which decides the answers below.
  store(reading(72, 5));
  Weight discarded = reading(90, 2);
  discarded.setIsDiscarded(true);
  store(discarded);
  store(reading(0, 3));
  store(reading(99, -72));  // in three days: never listed
  // Leaving out discarded readings makes the weight of 0 the latest, since it is stored like any
  // other. Including them moves the answer to the 90 of an hour later.
  EXPECT_EQ(m.fetchLatestReading(false, *database_)->measurement(), 0);
  EXPECT_EQ(m.fetchLatestReading(true, *database_)->measurement(), 90);
  auto discardedOnly = m.fetchReadings(true, false, true, *database_);
  ASSERT_TRUE(discardedOnly);
  ASSERT_EQ(discardedOnly->size(), 1u);
  EXPECT_EQ(discardedOnly->front().measurement(), 90);
  // This query also drops the weight of 0, which leaves just the 72.
  auto positive = m.fetchPositiveReadings(false, false, false);
  ASSERT_EQ(positive.size(), 1u);
  EXPECT_EQ(positive.front().measurement(), 72);
  // Both bounds of a period are included (offset 0, UTC zone).
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  // The start of the 72 reading. A period from this instant to itself still finds it, and one that
  // begins a millisecond later does not.
  const int64_t at = now_ - 5 * 3'600'000;
  EXPECT_EQ(m.fetchReadings(at, at, true, *database_)->size(), 1u);
  EXPECT_TRUE(m.fetchReadings(at + 1, at + 2, true, *database_)->empty());
}

TEST_F(WeightDataManagerTest, StartLookupsExactAndWithinTheSecond) {
  auto& m = WeightDataManager::shared();
  EXPECT_FALSE(m.fetchReading(1, false, *database_));
  Weight w = reading(70, 1);
  // 456 ms past the whole second, so a lookup in seconds matches only if it covers the full second
  // and not just its first millisecond.
  w.setStartDate(1'700'000'000'456);
  store(w);
  store([&] {
    Weight other = reading(71, 2);
    // Starts exactly on the next second, which checks that one second's range ends before the next
    // begins.
    other.setStartDate(1'700'000'001'000);
    return other;
  }());
  // With false the argument is in seconds: 1,700,000,000 covers the starts from ...000,000 to
  // ...000,999 ms, and 1,700,000,001 belongs to the other reading.
  EXPECT_EQ(m.fetchReading(1'700'000'000, false, *database_)->startDate(), 1'700'000'000'456);
  EXPECT_EQ(m.fetchReading(1'700'000'001, false, *database_)->startDate(), 1'700'000'001'000);
  EXPECT_FALSE(m.fetchReading(1'700'000'002, false, *database_));
  // With true the argument is compared as milliseconds, so the value that matched as seconds finds
  // nothing, and the full start on the next line does.
  EXPECT_FALSE(m.fetchReading(1'700'000'000, true, *database_));
  EXPECT_TRUE(m.fetchReading(1'700'000'000'456, true, *database_));
  // A negative time gives no reading rather than an error.
  EXPECT_FALSE(m.fetchReading(-17, false, *database_));
  // The record's own lookup is exact to the millisecond.
  ASSERT_TRUE(Weight::reading(1'700'000'001'000, *database_));
  EXPECT_EQ(Weight::reading(1'700'000'001'000, *database_)->measurement(), 71);
  EXPECT_FALSE(Weight::reading(1'700'000'001'001, *database_));
}

TEST_F(WeightDataManagerTest, UploadBatchesAndTheirMarking) {
  auto& m = WeightDataManager::shared();
  for (int i = 1; i <= 3; ++i)
    store(reading(70 + i, i));
  // Historic readings form a separate upload queue, chosen by the second argument, so this one is
  // missing from the counts of three below.
  Weight historic = reading(80, 4);
  historic.setIsHistoricData(true);
  store(historic);
  // A limit of 0 gives an empty batch, -1 sets no limit, and a positive number caps the batch,
  // here at two of the three readings.
  EXPECT_TRUE(m.fetchUnsyncedReadings(0, false).empty());
  EXPECT_EQ(m.fetchUnsyncedReadings(-1, false).size(), 3u);
  EXPECT_EQ(m.fetchUnsyncedReadings(2, false).size(), 2u);
  EXPECT_TRUE(m.hasUnsyncedReadings());

  Array batch = m.fetchUnsyncedReadings(-1, false);
  // One reading is edited while its batch is in flight: it stays pending.
  clock_->clock().runFor(std::chrono::seconds(1));
  auto edited = stored(now_ - 3'600'000);
  ASSERT_TRUE(database_->write([&] { edited->updateNotes("after", *database_); }));
  Array answers = batch;
  // Its date is text instead of a number, so it names no reading. The answers before it must still
  // be applied.
  answers.push_back(Value(Dictionary{{"measurementDate", Value("1")}}));  // text: skipped
  m.markReadingsSynced(answers, false);
  auto left = m.fetchUnsyncedReadings(-1, false);
  // Two of the three were marked. The edited one changed after its copy was taken, so it stays
  // pending and goes up next time with the new notes.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].asDictionary()->get("notes"), Value("after"));

  Array historicBatch = m.fetchUnsyncedReadings(-1, true);
  ASSERT_EQ(historicBatch.size(), 1u);
  // Marking a historic batch clears the historic flag, and this takes the reading out of the
  // historic queue.
  m.markReadingsSynced(historicBatch, true);
  EXPECT_FALSE(stored(historic.startDate())->isHistoricData());
  EXPECT_TRUE(m.fetchUnsyncedReadings(-1, true).empty());
}

TEST_F(WeightDataManagerTest, FilteredTransferKeepsWithinTheRangeAndTheStoredReadings) {
  storeProfile("kg", 5, true);
  // The reference for the filter at the start: 70.0 kg with a tolerance of 5 accepts 65 to 75.
  Weight latest = store(reading(70.0, 10));
  std::vector<Weight> transfer;
  for (auto [kg, hoursAgo] :
       std::vector<std::pair<double, int64_t>>{{75.0, 9}, {80.0, 8}, {74.99, 7}, {0, 5}}) {
    // Added oldest first, as the filter compares in transfer order and each kept reading can
    // become the next reference. Thus 75.0 is kept and moves the range to 70 to 80, and 80.0 is
    // kept and moves it to 75 to 85, which leaves 74.99 outside.
    Weight w = reading(kg, hoursAgo);
    transfer.push_back(w);
  }
  transfer.push_back(latest);  // repeats a stored start: the stored one stays
  Weight noTime = reading(60, 4);
  // A start of 0 marks a reading without a usable time. It is still written, but as deleted, so it
  // does not show up in lists.
  noTime.setStartDate(0);
  noTime.updateMeasurementLocalDate();
  transfer.push_back(noTime);
  // The stored record gets notes that the copy in the transfer lacks, so a replacement by that
  // copy would be noticed below.
  ASSERT_TRUE(
      database_->write([&] { stored(latest.startDate())->updateNotes("mine", *database_); }));

  auto written = WeightDataManager::writeTransferred(*database_, transfer, false, true);
  ASSERT_TRUE(written);
  // Six readings were handed over. The repeated start is not counted, which leaves 75.0, 80.0,
  // 74.99, 0 and the one without a time.
  EXPECT_EQ(*written, 5u);
  database_->refresh();
  EXPECT_FALSE(stored(now_ - 9 * 3'600'000)->isDiscarded()) << "75.0 is at 70 + 5";
  EXPECT_FALSE(stored(now_ - 8 * 3'600'000)->isDiscarded()) << "75.0 became W: 80.0 at the bound";
  EXPECT_TRUE(stored(now_ - 7 * 3'600'000)->isDiscarded()) << "74.99 below 80 - 5";
  EXPECT_EQ(stored(latest.startDate())->notes(), "mine");
  EXPECT_TRUE(stored(0)->isDeleted());

  // 75.01 against 70.0 is discarded; a scale that does not filter never discards.
  std::vector<Weight> more{reading(75.01, 3)};
  // Deletes the 75.0, 80.0 and 74.99 written above, so that none of them can be the reference for
  // the next transfer.
  ASSERT_TRUE(database_->write([&] {
    for (auto& w : database_->objects<Weight>().toVector())
      if (w.measurement() > 70)
        w.setIsDeleted(true);
  }));
  ASSERT_TRUE(WeightDataManager::writeTransferred(*database_, more, false, true));
  EXPECT_TRUE(stored(now_ - 3 * 3'600'000)->isDiscarded());
  // The last argument of the call below switches the filter off. The profile still has it on, and
  // 120 kg would be far outside any range in use here.
  std::vector<Weight> unfiltered{reading(120, 2)};
  ASSERT_TRUE(WeightDataManager::writeTransferred(*database_, unfiltered, false, false));
  EXPECT_FALSE(stored(now_ - 2 * 3'600'000)->isDiscarded());

  // Historic: a repeated local time stores nothing, others are marked historic.
  std::vector<Weight> historic{reading(71, 9), reading(72, 1)};
  auto again = WeightDataManager::writeTransferred(*database_, historic, true, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, 1u);
  EXPECT_TRUE(stored(now_ - 3'600'000)->isHistoricData());
}

TEST_F(WeightDataManagerTest, DownloadsSkipReadingsWithoutATimeAndKeepNewerLocalChanges) {
  auto& m = WeightDataManager::shared();
  Weight local = store(reading(70, 2));
  // The notes give the local record a change that the download does not have, and its update time
  // is read afterwards for the comparison.
  ASSERT_TRUE(
      database_->write([&] { stored(local.startDate())->updateNotes("local", *database_); }));
  const int64_t localUpdate = stored(local.startDate())->updatedTimestamp();
  // Three kinds of download in one call: one without a time, one for a known start that was
  // modified 1 ms before the local change, and a new one. Being older by a single millisecond is
  // enough for the local record to win.
  m.saveDownloadedReadings(Array{Value(Dictionary{{"weight", Value("60")}}),
                                 Value(Dictionary{{"measurementDate", Value(local.startDate())},
                                                  {"weight", Value("65")},
                                                  {"modifiedDate", Value(localUpdate - 1)}}),
                                 Value(Dictionary{{"measurementDate", Value(now_ - 3'600'000)},
                                                  {"weight", Value("66")},
                                                  {"isManualEntry", Value("1")}})},
                           true, false);
  database_->refresh();
  EXPECT_FALSE(stored(0)) << "not stored at 1970";
  EXPECT_EQ(stored(local.startDate())->notes(), "local");
  auto downloaded = stored(now_ - 3'600'000);
  ASSERT_TRUE(downloaded);
  // Equal timestamps mean nothing is left to upload, so a download is not sent back to the cloud.
  EXPECT_EQ(downloaded->syncTimestamp(), downloaded->updatedTimestamp());
  EXPECT_TRUE(downloaded->isManual());
}

TEST_F(WeightDataManagerTest, GraphWindowTakesNeighboursAndCrossesLongGaps) {
  auto at = [](int64_t t) {
    Weight w;
    // Offset "0" makes the local date equal to t, so the windows below can be given in the same
    // small numbers.
    w.setStartDate(t);
    w.setTimeZone("0");
    w.updateMeasurementLocalDate();
    return w;
  };
  // Reduces the result to its times without sorting, so the expectations also check that the order
  // of the input is kept.
  auto times = [](const std::vector<Weight>& list) {
    std::vector<int64_t> out;
    for (const auto& w : list)
      out.push_back(w.measurementLocalDate());
    return out;
  };
  using V = std::vector<int64_t>;
  const std::vector<Weight> three{at(100), at(200), at(300)};
  // Only 200 lies inside 150 to 250. The nearest reading on either side comes along so that the
  // graph's line can run to both edges.
  EXPECT_EQ(times(WeightDataManager::graphReadings(150, 250, three)), (V{100, 200, 300}));
  // Nothing lies before 100, so just the neighbour after the window is added.
  EXPECT_EQ(times(WeightDataManager::graphReadings(50, 150, three)), (V{100, 200}));
  EXPECT_TRUE(WeightDataManager::graphReadings(0, 1, {}).empty());
  // Newest first, ten years between: the window widens until the older reading comes in.
  const int64_t year = 365LL * 86'400'000;
  // The window around year 5 holds neither reading and is 1 ms wide, so the answer depends on the
  // search reaching out across five years on both sides.
  const std::vector<Weight> gap{at(10 * year), at(0)};
  EXPECT_EQ(times(WeightDataManager::graphReadings(5 * year, 5 * year + 1, gap)),
            (V{10 * year, 0}));
  // Ascending and far before the window: nothing.
  EXPECT_TRUE(WeightDataManager::graphReadings(10 * year, 11 * year, {at(0), at(1)}).empty());
}

TEST_F(WeightDataManagerTest, ReadingTextsFollowTheDisplayRule) {
  storeProfile("kg");
  // The fourth significant decimal place is there to be rounded away: weights show one decimal, so
  // 70.004 reads "70.0", while percentages show two.
  Weight w = reading(70.004, 1);
  w.setBodyFatPercentage(21.456);
  w.setBmi(0);
  w.setTimeZone("3600");
  w.setStartDate(1'700'000'000'000);  // 22:13:20 UTC
  HistroyWeightCellViewModel texts(w);
  EXPECT_EQ(texts.weightValueString, "70.0");
  EXPECT_EQ(texts.bodyFatPercentageText(), "21.46%");
  // A BMI of 0 counts as no value for this text, and so does the resting metabolism, which was
  // left unset.
  EXPECT_EQ(texts.BMIText, "--");
  EXPECT_EQ(texts.restingMetabolism, "--");
  // The time is shown in the reading's own zone: 22:13:20 UTC plus 3600 s is 23:13, or 11:13 on a
  // 12-hour clock. Only that part is searched for, since the rest of the text is not at issue.
  EXPECT_NE(texts.readingTime.find("11:13"), std::string::npos) << texts.readingTime;
  EXPECT_EQ(HistroyWeightCellViewModel::displayNumber(70), "70");
  EXPECT_EQ(HistroyWeightCellViewModel::displayNumber(70.25), "70.25");
  // A model without a reading must still be usable: the time is empty and the other texts begin
  // with dashes.
  HistroyWeightCellViewModel none{std::optional<Weight>()};
  EXPECT_EQ(none.readingTime, "");
  EXPECT_EQ(none.dateTimeText(), "--");
  EXPECT_EQ(none.weightText->string().substr(0, 2), "--");
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(HistroyWeightCellViewModel::displayNumber(70.25), "70,25");
  // Gives up the German locale again, as it would otherwise apply to the rest of the test and its
  // decimal point to a comma.
  platform::Locale::setCurrent(std::nullopt);

  // Pairs sit on both sides of each limit: normal runs from 18.5 to 24.9, overweight covers 24.95
  // to 29.9, and 29.91 is obese. A BMI of 0 is placed in the lowest band although its number is
  // shown as dashes, and just -1 has no band.
  for (const auto& [bmi, band] :
       std::vector<std::pair<double, std::string>>{{18.5, "def_normal"},
                                                   {24.9, "def_normal"},
                                                   {24.95, "def_overweight"},
                                                   {29.9, "def_overweight"},
                                                   {29.91, "def_obese"},
                                                   {18.49, "def_underweight"},
                                                   {0, "def_underweight"},
                                                   {-1, "--"}}) {
    Weight b = reading(70, 1);
    b.setBmi(bmi);
    // The table holds localization keys, except for the dashes, which are compared as they stand.
    const std::string expected = band == "--" ? band : vantaline::localized(band);
    EXPECT_EQ(HistroyWeightCellViewModel(b).weightCategory, expected) << bmi;
  }
}

TEST_F(WeightDataManagerTest, FilterModelTextsAndStride) {
  storeProfile("lbs", 5, true);
  WeightFilterViewModel model;
  // The stored range of 5 selects the filter, and the switch is the inverse of the profile's flag:
  // filtering active means "off" is false.
  EXPECT_EQ(model.selectedFilter, vantaline::WeightFilter::fiveKgFilter);
  EXPECT_FALSE(model.isAutoFilteringOff);
  EXPECT_FALSE(model.latestWeight) << "no reading and no readable profile weight";
  // Ranges are kept in kilograms and converted for display: 5 kg is 11.02 lb and 10 kg is 22.05
  // lb, shown as whole pounds.
  EXPECT_EQ(WeightFilterViewModel::rangeText(5), "11 " + vantaline::localized("def_lbs"));
  EXPECT_EQ(WeightFilterViewModel::rangeText(10), "22 " + vantaline::localized("def_lbs"));
  // With no reading stored, the weight in the profile takes the place of the latest one, here
  // 68.5.
  WeightProfile::overrideMeasures(std::make_pair(std::string("170"), std::string("68.5")));
  EXPECT_EQ(WeightFilterViewModel::loadLatestWeight()->measurement(), 68.5);
  model.isAutoFilteringOff = true;
  EXPECT_TRUE(model.saveFilterSettings());
  database_->refresh();
  auto profile = vantaline::UserProfile::fetch(kEmail);
  // Switching the filter off keeps the chosen range, so it is still there when the filter is
  // switched on again.
  EXPECT_EQ(profile->weightRange(), 5);
  EXPECT_FALSE(profile->isWeightFilteringActive());

  auto& conversions = vantaline::UnitConversions::shared();
  // The result is a whole number, so 170 and 171 both give 77. The second argument changes the
  // unit of the height, which is why 70 with true gives more than 170 with false.
  EXPECT_EQ(conversions.calculateStride(170, false), 77);
  EXPECT_EQ(conversions.calculateStride(171, false), 77);
  EXPECT_EQ(conversions.calculateStride(70, true), 80);
  // Neither NaN nor 1e30 fits an integer, and converting such a float is undefined in C++, so both
  // have to give 0 instead.
  EXPECT_EQ(conversions.calculateStride(std::nanf(""), false), 0);
  EXPECT_EQ(conversions.calculateStride(1e30f, false), 0);
}

// Through the transfer save: a 530 scale's readings are filtered in transfer order, a 272 scale's
// never; bodyFatLevel keeps the scale's code unscaled; a start that does not read is stored
// deleted at 0; a missing BMI comes from the profile's height.
TEST_F(WeightDataManagerTest, TransfersOfFilteringAndOtherScales) {
  storeProfile("kg", 5, true);
  // A height without a weight: it is enough for the BMI that the transfer itself does not bring.
  WeightProfile::overrideMeasures(std::make_pair(std::string("175"), std::string("")));
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  // 48 hours before the clock is 2023-11-12 22:13, earlier than the transfers, so this is the
  // reference for the first of them.
  store(reading(70.0, 48));
  auto model = [](int64_t hundredths, const char* start) {
    vantaline::WeightVitalDataModel m;
    m.weight = vantaline::DataMeasurement{hundredths, -2, std::nullopt, std::nullopt};
    // Scaled by its exponent of -1 this would be 0.2. The check below expects the plain code 2.
    m.bodyFatPercentageClassification =
        vantaline::DataMeasurement{2, -1, std::nullopt, std::nullopt};
    m.startDate = start;
    m.userId = 2;
    return m;
  };
  auto save = [&](std::vector<vantaline::WeightVitalDataModel> models, const char* name) {
    std::optional<bool> committed;
    EXPECT_TRUE(WeightDataManager::shared().saveTransferredReadings(
        models, Dictionary{{"VELMODeviceInformationLocalNameKey", Value(name)}}, false,
        [&](platform::Result<void> r) { committed = r.has_value(); }));
    // Writing happens on the transfer queue. An empty block run synchronously returns only after
    // the work queued before it, so the result is in place when it is checked.
    vantaline::TransferWriter::queue()->sync([] {});
    EXPECT_EQ(committed, true);
    database_->refresh();
  };
  // 2023-11-13 08:00, 09:00, 10:00 UTC (the clock stands at 2023-11-14 22:13).
  save(
      {model(7501, "20231113080000"), model(7500, "20231113090000"), model(7000, "20231113100000")},
      "Nodarvix_00010212AB");
  auto at = [&](const char* start) {
    auto date = vantaline::Utilities::timeInterval(std::string(start));
    // The helper gives whole seconds and the records are keyed by milliseconds.
    return stored(static_cast<int64_t>(date) * 1000);
  };
  // The discarded 75.01 does not become the reference, so 75.00 is still measured against 70.0. It
  // is exactly 5 away and kept, and it then serves as reference for 70.00.
  EXPECT_TRUE(at("20231113080000")->isDiscarded()) << "75.01 against 70.0";
  EXPECT_FALSE(at("20231113090000")->isDiscarded()) << "75.00 against 70.0";
  EXPECT_FALSE(at("20231113100000")->isDiscarded()) << "70.00 against 75.00";
  // 75.00 / (1.75 * 1.75) = 24.4898, rounded to 24.49.
  EXPECT_EQ(at("20231113090000")->bmi(), 24.49);
  EXPECT_EQ(at("20231113090000")->bodyFatLevel(), 2);
  EXPECT_EQ(at("20231113090000")->userNumberInDevice(), 2);
  // The name is stored in lower case, whatever case the transfer used.
  EXPECT_EQ(at("20231113090000")->deviceLocalName(), "nodarvix_00010212ab");

  // 90 kg is more than 5 from the last kept weight, so a filtering scale would discard it. The
  // second reading has no usable start and ends up at key 0.
  save({model(9000, "20231113110000"), model(9000, "not a date")}, "Nodarvix_00010110AB");
  EXPECT_FALSE(at("20231113110000")->isDiscarded()) << "a 272 scale never discards";
  ASSERT_TRUE(stored(0));
  EXPECT_TRUE(stored(0)->isDeleted());
}

// A filtering scale's reading exactly at the tolerance from the latest weight is kept, whatever
// the weights' decimals: 59.4 against 64.4 with 5 kg (64.4 - 5 is 59.400000000000006 in binary),
// 60.4 against 70.4 with 10 kg; a hundredth beyond is discarded.
TEST_F(WeightDataManagerTest, AFilteringScalesReadingAtTheToleranceIsKept) {
  struct Case {
    double latest;
    int64_t tolerance;
    int64_t hundredths;  // the new reading
    bool discarded;
  };
  // The weights are chosen because their limits are not exact in binary. Both directions are
  // covered: for 64.4 with 5 kg, 59.40 and 69.40 are kept, while 59.39 and 69.41 are discarded.
  const std::vector<Case> cases{
      {64.4, 5, 5940, false},   {64.4, 5, 6940, false},  {64.4, 5, 5939, true},
      {64.4, 5, 6941, true},    {70.4, 10, 6040, false}, {128.3, 5, 12330, false},
      {128.3, 5, 13330, false}, {41.7, 10, 3170, false}, {41.7, 10, 3169, true},
  };
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hundredths << " against " << c.latest);
    storeProfile("kg", c.tolerance, true);
    // All cases use the same start for the new reading. Without emptying the table, the reading
    // stored by the case before would stay in place and also serve as reference.
    ASSERT_TRUE(database_->write([&] { database_->removeAll("Weight"); }));
    store(reading(c.latest, 48));
    vantaline::WeightVitalDataModel m;
    m.weight = vantaline::DataMeasurement{c.hundredths, -2, std::nullopt, std::nullopt};
    m.startDate = "20231113080000";
    std::optional<bool> committed;
    EXPECT_TRUE(WeightDataManager::shared().saveTransferredReadings(
        {m}, Dictionary{{"VELMODeviceInformationLocalNameKey", Value("Nodarvix_00010212AB")}},
        false, [&](platform::Result<void> r) { committed = r.has_value(); }));
    vantaline::TransferWriter::queue()->sync([] {});
    EXPECT_EQ(committed, true);
    database_->refresh();
    const auto start = vantaline::Utilities::timeInterval(std::string("20231113080000"));
    const auto kept = stored(static_cast<int64_t>(start) * 1000);
    ASSERT_TRUE(kept);
    // The stored weight must still be the transferred one, so keeping a reading at the limit is
    // not achieved by altering its value.
    EXPECT_DOUBLE_EQ(kept->measurement(), c.hundredths / 100.0);
    EXPECT_EQ(kept->isDiscarded(), c.discarded);
  }
}

TEST_F(WeightDataManagerTest, StoneTexts) {
  storeProfile("st");
  Weight w = reading(70, 1);
  HistroyWeightCellViewModel texts(w);
  // The plain value stays in kilograms and drops the ".0" that a kilogram user sees. The combined
  // text below carries the stones.
  EXPECT_EQ(texts.weightValueString, "70") << "kilograms for stone users";
  const std::string shown = texts.weightText->string();
  // 70 kg is about 154.32 lb. Eleven stones of 14 lb make 154, which leaves 0.3 lb.
  EXPECT_EQ(shown,
            "11" + vantaline::localized("def_stone") + " 0.3" + vantaline::localized("def_lb"));
  // 5 kg is less than 14 lb, so no stone part is written. 10 kg is a little over 22 lb, which
  // gives one stone and about 8 lb.
  EXPECT_EQ(WeightFilterViewModel::rangeText(5), "11.02 " + vantaline::localized("def_lb"));
  EXPECT_EQ(WeightFilterViewModel::rangeText(10),
            "1 " + vantaline::localized("def_stone") + " 8.04 " + vantaline::localized("def_lb"));
}

TEST_F(WeightDataManagerTest, ANewProfileSetsUpTheFilterAndMeasuredWeightTexts) {
  Weight measured = reading(72, 1);
  // Checked before a profile exists: without a unit the weight cannot be written, so dashes appear
  // even though the reading has a value.
  EXPECT_EQ(WeightFilterViewModel::measuredWeightAttributedText(measured).string(), "--");
  storeProfile("kg");
  WeightFilterViewModel model;
  // The profile's range is -1, which matches no filter, so the model proposes 5 kg and leaves
  // filtering off until the user saves.
  EXPECT_EQ(model.selectedFilter, vantaline::WeightFilter::fiveKgFilter);
  EXPECT_TRUE(model.isAutoFilteringOff) << "a new profile has the filter off";
  model.isAutoFilteringOff = false;
  ASSERT_TRUE(model.saveFilterSettings());
  auto profile = vantaline::UserProfile::fetch(kEmail);
  // Saving writes the proposed range too, so the -1 is gone once the filter has been switched on.
  EXPECT_EQ(profile->weightRange(), 5);
  EXPECT_TRUE(profile->isWeightFilteringActive());
  // Only known ranges map to a filter, and 7 gives an empty optional.
  EXPECT_FALSE(vantaline::weightFilter(7));
  EXPECT_EQ(vantaline::weightFilter(10), vantaline::WeightFilter::tenKgFilter);

  EXPECT_EQ(WeightFilterViewModel::measuredWeightAttributedText(measured).string(),
            "72.0 " + vantaline::localized("def_kg"));
  // This text rounds to two decimals, whereas the measured weight above is written with one.
  EXPECT_EQ(WeightFilterViewModel::weightText(72.456), "72.46 " + vantaline::localized("def_kg"));
  EXPECT_EQ(WeightFilterViewModel::rangeText(10), "10 " + vantaline::localized("def_kg"));
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(WeightFilterViewModel::measuredWeightAttributedText(measured).string(),
            "72,0 " + vantaline::localized("def_kg"));
  platform::Locale::setCurrent(std::nullopt);
}

// A file that does not open with the key in use: every answer is empty or false, nothing stops.
TEST_F(DataTest, WeightDataWithAWrongDatabaseKeyAnswersEmpty) {
  // The test builds on DataTest rather than the weight fixture, since it needs a default database
  // that cannot be opened, with a file of its own behind it.
  ASSERT_TRUE(platform::files::createDirectories(folder()));
  platform::db::Configuration right;
  right.fileURL = folder() / "weights.db";
  right.encryptionKey = platform::Data::fromString(std::string(64, 'a'));
  right.schemaVersion = vantaline::DataManager::schemaVersion;
  right.registry = vantaline::appRecordRegistry();
  {
    // Creates the file with the first key. The handle goes out of scope with the block, so the
    // file is closed before the other key is tried.
    auto database = platform::db::Database::open(right);
    ASSERT_TRUE(database);
    Weight w;
    w.setMeasurement(70);
    ASSERT_TRUE((*database)->write([&] { (*database)->add(w); }));
  }
  // Differs from the working configuration in the key alone, so a failure to open can only come
  // from that.
  platform::db::Configuration wrong = right;
  wrong.encryptionKey = platform::Data::fromString(std::string(64, 'b'));
  // The managers open the default configuration, so this is what makes each call below meet the
  // unreadable file.
  platform::db::Configuration::setDefaultConfiguration(wrong);
  ASSERT_FALSE(platform::db::Database::open());

  auto& m = WeightDataManager::shared();
  EXPECT_FALSE(m.latestReading().has_value());
  EXPECT_TRUE(m.fetchPositiveReadings(false, false, false).empty());
  EXPECT_TRUE(m.fetchReadings(platform::Date(0), platform::Date::now(), true).empty());
  EXPECT_TRUE(m.fetchUnsyncedReadings(-1, false).empty());
  EXPECT_FALSE(m.hasUnsyncedReadings());
  // Nothing is returned to check. The point is that the call comes back and the test goes on.
  m.saveDownloadedReadings(Array{Value(Dictionary{{"measurementDate", Value(int64_t{1})}})}, true,
                           false);
  std::optional<bool> migrated;
  // The outcome is kept and compared at the end, after the transfer queue has been drained.
  m.saveMigratedReadings({Weight()}, [&](platform::Result<void> r) { migrated = r.has_value(); });
  EXPECT_TRUE(Weight::readingsPendingHealthExport().empty());
  EXPECT_FALSE(Weight().updateHealthAppSynced(true));
  WeightFilterViewModel model;
  EXPECT_FALSE(model.latestWeight);
  std::optional<bool> committed;
  vantaline::WeightVitalDataModel reading;
  // The call accepts the readings and returns true before anything is written. The failure to open
  // the file is reported through the completion instead.
  EXPECT_TRUE(
      m.saveTransferredReadings({reading}, std::nullopt, false,
                                [&](platform::Result<void> r) { committed = r.has_value(); }));
  vantaline::TransferWriter::queue()->sync([] {});
  EXPECT_EQ(committed, false);
  EXPECT_EQ(migrated, false) << "the older app's readings were not stored";
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A reading with body composition, or without, goes up as JSON text and comes back down with
// every value the cloud carries unchanged.
TEST_F(WeightDataManagerTest, EveryCarriedFieldSurvivesTheCloudTextBothWays) {
  struct Case {
    const char* name;
    std::function<void(Weight&)> fill;
  } cases[] = {
      {"weight alone, west of GMT",
       [](Weight& w) {
         w.setMeasurement(72.5);
         // Five hours west, so the local date lies before the start.
         w.setTimeZone("-18000");
       }},
      {"every body-composition value and a sub-gram weight",
       [](Weight& w) {
         // The sum is 0.30000000000000004, which needs 17 significant digits. Text with fewer
         // digits would come back as a different number.
         w.setMeasurement(0.1 + 0.2);
         w.setWeightInLbs(160.05);
         w.setBmi(22.49);
         w.setRestingMetabolism(1503);
         // A level of 0 is a real value and has to stay apart from the -1 of an unset one.
         w.setBodyFatLevel(0);
         w.setVisceralFatLevel(9.5);
         w.setBodyFatPercentage(100);
         w.setSkeletalMuscleLevel(3);
         w.setVisceralFatLevelClassification(2);
         w.setSkeletalMusclePercentage(33.3);
         w.setUserNumberInDevice(4);
         // A double cannot hold this integer exactly, so the check fails if the number passes
         // through floating point on its way.
         w.setSequenceNumber(INT64_MAX);
         w.setCreatedDate(INT64_MAX);
         w.setTimeZone("50400");
       }},
      {"zero weight and very large values",
       [](Weight& w) {
         w.setMeasurement(0);
         // Very large and very small numbers are commonly written with an exponent, and that text
         // has to read back too. 5e-324 is the smallest positive double.
         w.setWeightInLbs(1e21);
         w.setRestingMetabolism(5e-324);
         w.setUserNumberInDevice(INT64_MIN);
       }},
      {"texts of every script, place and flags",
       [](Weight& w) {
         // The quotation marks, the backslash and the control characters in the next line need
         // escaping in JSON, and the text beyond ASCII is given as UTF-8 bytes.
         w.setDeviceModel("Waage \"S-5\" \\ \xd9\x85\xd9\x8a\xd8\xb2\xd8\xa7\xd9\x86");
         w.setDeviceLocalName("s-5\n\t");
         w.setDeviceSerialID(std::string(2000, 'x'));
         // The letter c is written as \x63 because a plain c after \xbc would be taken as a
         // further hex digit of that escape.
         w.setNotes("\xf0\x9f\x98\x80 Gewicht nach dem Fr\xc3\xbchst\xc3\xbc\x63k");
         w.setDataSource("scale");
         // JSON inside a text value: it must come back as the same string and not as a nested
         // dictionary.
         w.setAppData("{\"a\":1}");
         w.setLatitude(std::string("-33.86"));
         w.setLongitude(std::string("151.2"));
         // An empty zip code is a value and must not come back as a missing one.
         w.setZipCode(std::string(""));
         w.setIsManual(true);
         w.setIsDeleted(true);
         w.setIsDiscarded(true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Weight sent;
    sent.setStartDate(1'700'000'000'123);
    // A default that a case may replace in fill(). The local date is therefore computed only after
    // fill() has run, from the zone that is finally in use.
    sent.setTimeZone("3600");
    c.fill(sent);
    sent.updateMeasurementLocalDate();
    // Goes through real JSON text rather than handing the dictionary over directly, so escaping
    // and number formatting are part of what is tested.
    auto text = platform::Json::serialize(Value(sent.uploadDictionary()));
    ASSERT_TRUE(text);
    auto parsed = platform::Json::parse(*text);
    ASSERT_TRUE(parsed && parsed->asDictionary()) << *text;
    const Weight back(*parsed->asDictionary());
    EXPECT_EQ(back.startDate(), sent.startDate());
    EXPECT_EQ(back.measurementLocalDate(), sent.measurementLocalDate());
    EXPECT_EQ(back.timeZone(), sent.timeZone());
    // Compared with EXPECT_EQ and not with a tolerance, as the doubles have to return bit for bit.
    EXPECT_EQ(back.measurement(), sent.measurement());
    EXPECT_EQ(back.weightInLbs(), sent.weightInLbs());
    EXPECT_EQ(back.bmi(), sent.bmi());
    EXPECT_EQ(back.restingMetabolism(), sent.restingMetabolism());
    EXPECT_EQ(back.bodyFatLevel(), sent.bodyFatLevel());
    EXPECT_EQ(back.visceralFatLevel(), sent.visceralFatLevel());
    EXPECT_EQ(back.bodyFatPercentage(), sent.bodyFatPercentage());
    EXPECT_EQ(back.skeletalMuscleLevel(), sent.skeletalMuscleLevel());
    EXPECT_EQ(back.visceralFatLevelClassification(), sent.visceralFatLevelClassification());
    EXPECT_EQ(back.skeletalMusclePercentage(), sent.skeletalMusclePercentage());
    EXPECT_EQ(back.userNumberInDevice(), sent.userNumberInDevice());
    EXPECT_EQ(back.sequenceNumber(), sent.sequenceNumber());
    EXPECT_EQ(back.createdDate(), sent.createdDate());
    EXPECT_EQ(back.deviceModel(), sent.deviceModel());
    EXPECT_EQ(back.deviceLocalName(), sent.deviceLocalName());
    EXPECT_EQ(back.deviceSerialID(), sent.deviceSerialID());
    EXPECT_EQ(back.notes(), sent.notes());
    EXPECT_EQ(back.dataSource(), sent.dataSource());
    EXPECT_EQ(back.appData(), sent.appData());
    EXPECT_EQ(back.latitude(), sent.latitude());
    EXPECT_EQ(back.longitude(), sent.longitude());
    EXPECT_EQ(back.zipCode(), sent.zipCode());
    EXPECT_EQ(back.isManual(), sent.isManual());
    EXPECT_EQ(back.isDeleted(), sent.isDeleted());
    EXPECT_EQ(back.isDiscarded(), sent.isDiscarded());
    EXPECT_EQ(back.syncTimestamp(), back.updatedTimestamp()) << "a cloud copy counts as uploaded";
  }
}

}  // namespace
}  // namespace apptest
