// The blood-pressure record's queries and writes: the newest valid and deleted readings, the
// duplicate look-ups, the combined monitor's readings, the ranges, the asynchronous fetch and
// save, notes, deletion, the health-store flag, and the upload repositories' selections.
#include "data/RealmProvider.h"
#include "tests/BloodPressureTestSupport.h"
#include "vitals/bloodpressure/BloodPressureAHDBRepository.h"
#include "vitals/bloodpressure/BloodPressureDBRepository.h"
#include "vitals/bloodpressure/BloodPressureNHDBRepository.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/PPWDBRepository.h"

namespace apptest {
namespace {

using platform::Value;
using namespace vantaline;

// The dates are local to Tokyo, with tokyoNov15(h) as hour h of that day. starts() reduces a
// result to its start times, so that selection and order are compared in one step.
class BloodPressureQueriesTest : public BloodPressureTest {
 protected:
  // Saves with saveAsync and waits for its answer.
  bool saveAsyncAndWait(const BloodPressure& r) {
    // The flags are shared with the callback, not captured by reference, so an answer that comes
    // after the wait has given up still writes to live memory.
    auto answered = std::make_shared<bool>(false);
    auto stored = std::make_shared<bool>(false);
    BloodPressure::saveAsync(r, [answered, stored](bool ok) {
      *stored = ok;
      *answered = true;
    });
    runUntilSet(answered);
    EXPECT_TRUE(*answered);
    return *stored;
  }
  std::vector<int64_t> starts(const std::vector<BloodPressure>& list) {
    std::vector<int64_t> out;
    for (const auto& r : list)
      out.push_back(r.startDate());
    return out;
  }
};

// Nothing found is an empty answer that has to be tested before it is dereferenced. The last
// look-up gets its time in seconds, whereas the periods are given in milliseconds.
TEST_F(BloodPressureQueriesTest, AnEmptyTableAnswersNone) {
  EXPECT_FALSE(BloodPressure::fetchLatestValidReading(*database_));
  EXPECT_FALSE(BloodPressure::fetchLatestDuetraReading(*database_));
  EXPECT_FALSE(BloodPressure::fetchReading("ecg", *database_));
  EXPECT_FALSE(BloodPressure::fetchDuetraReadings(*database_)) << "none, not an empty list";
  EXPECT_FALSE(BloodPressure::fetchReadings(0, kNowMs, true, *database_));
  EXPECT_FALSE(BloodPressure::fetchUnlinkedDuetraReadings(0, kNowMs, true, *database_));
  EXPECT_FALSE(BloodPressure::findReading(1700000000, false, *database_));
}

TEST_F(BloodPressureQueriesTest, TheNewestValidAndDeletedReadings) {
  storeReading(reading(tokyoNov15(8)));
  storeReading(reading(tokyoNov15(20)));
  storeReading(reading(tokyoNov15(8) + 7 * 86400000));  // next week
  // Later than the 20:00 reading but passed over for its error code, as the 22:00 one is for its
  // night-mode error and the one a week ahead for its date. That leaves 20:00 as the newest valid
  // reading.
  auto withError = reading(tokyoNov15(21));
  withError.setErrorCode(3);
  storeReading(withError);
  auto nightError = reading(tokyoNov15(22));
  nightError.setErrorCodeNightMode(1);
  storeReading(nightError);
  EXPECT_EQ(BloodPressure::fetchLatestValidReading(*database_)->startDate(), tokyoNov15(20));
  EXPECT_FALSE(BloodPressure::fetchLatestDeletedReading(*database_));

  auto modifier = BloodPressureSyncTimeModifierCase::make(database_);
  // Deleting only marks the row: it is still found in the table, with its health-store flag off,
  // and becomes the answer of the deleted look-up.
  ASSERT_TRUE(BloodPressure::markDeleted(*storedReading(tokyoNov15(8)), modifier, *database_));
  auto deleted = storedReading(tokyoNov15(8));
  EXPECT_TRUE(deleted->isDeleted());
  EXPECT_FALSE(deleted->isHealthAppSynced());
  EXPECT_EQ(BloodPressure::fetchLatestDeletedReading(*database_)->startDate(), tokyoNov15(8));

  auto noted = BloodPressure::updateNotes("after a walk", *storedReading(tokyoNov15(20)), modifier,
                                          *database_);
  ASSERT_TRUE(noted);
  EXPECT_EQ(storedReading(tokyoNov15(20))->notes(), "after a walk");
}

TEST_F(BloodPressureQueriesTest, DuplicateLookUps) {
  storeReading(reading(tokyoNov15(8)));
  // The two fetch() overloads read their number differently. With a database it is the local date,
  // the start plus Tokyo's nine hours; without one it is the start itself. A value meant for the
  // other overload would be nine hours off.
  const int64_t local = tokyoNov15(8) + kTokyoOffsetMs;
  EXPECT_EQ(BloodPressure::fetch(local, *database_)->startDate(), tokyoNov15(8));
  EXPECT_FALSE(BloodPressure::fetch(local + 1, *database_));
  EXPECT_TRUE(BloodPressure::findReading(tokyoNov15(8), true, *database_));
  // A time in whole seconds finds the reading of that second, but not exactly.
  EXPECT_TRUE(BloodPressure::findReading(tokyoNov15(8) / 1000, false, *database_));
  // Exact matching takes the number as it stands, in milliseconds, so a value in seconds, a
  // thousand times smaller, matches nothing.
  EXPECT_FALSE(BloodPressure::findReading(tokyoNov15(8) / 1000, true, *database_));
  EXPECT_EQ(BloodPressure::fetch(tokyoNov15(8))->startDate(), tokyoNov15(8));
  EXPECT_FALSE(BloodPressure::fetch(tokyoNov15(9)));
}

TEST_F(BloodPressureQueriesTest, TheCombinedMonitorsReadings) {
  // Either sign is enough for a match: this reading has a matching device name but an unrelated
  // model, and the next one is recognised by its model. The name with 00000999 is not matched.
  auto byName = reading(tokyoNov15(8));
  byName.setDeviceLocalName("blesmart_00000251ff");
  byName.setDeviceModel("anything");
  auto byModel = reading(tokyoNov15(9));
  byModel.setDeviceModel("RQ-4410T_E3");
  auto linked = reading(tokyoNov15(10));
  linked.setDeviceLocalName("blesmart_00000151aa");
  // The id makes this reading a linked one: it stays in the full list but drops out of the
  // unlinked ones, leaving 09:00 and 08:00.
  linked.setEkgID(std::string("ecg-1"));
  auto other = reading(tokyoNov15(11));
  other.setDeviceLocalName("blesmart_00000999aa");
  for (const auto& r : {byName, byModel, linked, other})
    storeReading(r);

  EXPECT_EQ(starts(*BloodPressure::fetchDuetraReadings(*database_)),
            (std::vector<int64_t>{tokyoNov15(8), tokyoNov15(9), tokyoNov15(10)}));
  EXPECT_EQ(starts(*BloodPressure::fetchUnlinkedDuetraReadings(tokyoNov15(0), tokyoNov15(23), false,
                                                               *database_)),
            (std::vector<int64_t>{tokyoNov15(9), tokyoNov15(8)}));
  EXPECT_EQ(BloodPressure::fetchLatestDuetraReading(*database_)->startDate(), tokyoNov15(10));
  EXPECT_EQ(BloodPressure::fetchReading("ecg-1", *database_)->startDate(), tokyoNov15(10));
  EXPECT_EQ(bp().fetchUnlinkedDuetraReadings(platform::Date(tokyoNov15(0) / 1000.0),
                                             platform::Date(tokyoNov15(23) / 1000.0), true)
                .size(),
            2u);
}

TEST_F(BloodPressureQueriesTest, ReadingsOfAPeriod) {
  auto night = reading(tokyoNov15(2));
  night.setErrorCodeNightMode(2);
  auto ppw = reading(tokyoNov15(12));
  ppw.setDeviceSeries("ppw");
  auto deleted = reading(tokyoNov15(13));
  deleted.setIsDeleted(true);
  // The last reading starts one millisecond before the period and has to stay out, like the
  // deleted one. The night reading is still returned by the record's own query, although it
  // carries a night-mode error.
  for (const auto& r : {reading(tokyoNov15(7)), night, ppw, deleted, reading(tokyoNov15(0) - 1)})
    storeReading(r);

  auto results = BloodPressure::fetchReadings(tokyoNov15(0), tokyoNov15(23), true, *database_);
  ASSERT_TRUE(results);
  EXPECT_EQ(starts(results->toVector()),
            (std::vector<int64_t>{tokyoNov15(2), tokyoNov15(7), tokyoNov15(12)}));
  // platform::Date counts seconds while the record's times are in milliseconds, hence the division
  // by 1000.0.
  const platform::Date from(tokyoNov15(0) / 1000.0), to(tokyoNov15(23) / 1000.0);
  // The third argument is the order, false for newest first. The fourth decides on readings with a
  // night-mode error: false leaves out the 02:00 one, true brings it back and makes three. With
  // the fifth set, only the ppw reading is left.
  EXPECT_EQ(starts(bp().fetchReadings(from, to, false, false)),
            (std::vector<int64_t>{tokyoNov15(12), tokyoNov15(7)}));
  EXPECT_EQ(bp().fetchReadings(from, to, true, true).size(), 3u);
  EXPECT_EQ(starts(bp().fetchReadings(from, to, true, false, true)),
            std::vector<int64_t>{tokyoNov15(12)});
  // From a loaded list, both bounds included.
  const auto list = results->toVector();
  const int64_t first = list.front().measurementLocalDate(),
                last = list.back().measurementLocalDate();
  EXPECT_EQ(BloodPressureDataManager::readings(list, first, last).size(), 3u);
  // Pulling both bounds in by one millisecond drops the first and the last reading and leaves the
  // one of 07:00.
  EXPECT_EQ(BloodPressureDataManager::readings(list, first + 1, last - 1).size(), 1u);
}

TEST_F(BloodPressureQueriesTest, SaveAsyncAppliesTheSyncTimeRule) {
  EXPECT_TRUE(saveAsyncAndWait(reading(tokyoNov15(8))));
  // A new reading gets its mark from the kind of user: -1 without the cloud, which the upload
  // condition syncTimestamp >= 0 rejects, and 0 for a cloud user, which it accepts. A reading
  // whose start is already stored keeps the mark it is saved with, 7 below.
  EXPECT_EQ(storedReading(tokyoNov15(8))->syncTimestamp(), -1) << "a non-cloud user's reading";

  auto replaced = reading(tokyoNov15(8), 130);
  replaced.setSyncTimestamp(7);
  EXPECT_TRUE(saveAsyncAndWait(replaced));
  EXPECT_EQ(storedReading(tokyoNov15(8))->systolic(), 130);
  EXPECT_EQ(storedReading(tokyoNov15(8))->syncTimestamp(), 7) << "stored already: kept";

  setCloudUser(true);
  EXPECT_TRUE(saveAsyncAndWait(reading(tokyoNov15(9))));
  EXPECT_EQ(storedReading(tokyoNov15(9))->syncTimestamp(), 0);
}

TEST_F(BloodPressureQueriesTest, TheHealthStoreFlag) {
  // Starts as true, so finding false afterwards proves that the callback ran before the call
  // returned. The capture by reference relies on that.
  bool early = true;
  BloodPressure::setHealthAppSyncedAsync(reading(tokyoNov15(8)), true,
                                         [&](bool stored) { early = stored; });
  EXPECT_FALSE(early) << "answered at once for a reading that is not stored";

  storeReading(reading(tokyoNov15(8)));
  auto answered = std::make_shared<bool>(false);
  auto stored = std::make_shared<bool>(false);
  BloodPressure::setHealthAppSyncedAsync(reading(tokyoNov15(8)), true, [=](bool ok) {
    *stored = ok;
    *answered = true;
  });
  runUntilSet(answered);
  EXPECT_TRUE(*stored);
  EXPECT_TRUE(storedReading(tokyoNov15(8))->isHealthAppSynced());
}

TEST_F(BloodPressureQueriesTest, ValidReadingsAsDetachedCopiesOnTheMainQueue) {
  auto head = reading(tokyoNov15(8));
  // The nested list and the consumed entry are there to check that the copies carry their contents
  // too, not just the top-level values.
  head.setQuorel({BloodPressureWithQuorel::copying(head)});
  head.setConsumed({"coffee"});
  storeReading(head);
  storeReading(reading(tokyoNov15(9)));
  auto withError = reading(tokyoNov15(10));
  withError.setErrorCode(1);
  storeReading(withError);

  auto delivered = std::make_shared<std::optional<std::vector<BloodPressure>>>();
  bool onMain = false;
  BloodPressure::fetchValidReadingsAsync(false, [&, delivered](std::vector<BloodPressure> list) {
    onMain = platform::RunLoop::isMainThread();
    *delivered = std::move(list);
  });
  clock_->clock().runUntil([delivered] { return delivered->has_value(); }, 60.0);
  ASSERT_TRUE(delivered->has_value());
  EXPECT_TRUE(onMain);
  const auto& list = **delivered;
  EXPECT_EQ(starts(list), (std::vector<int64_t>{tokyoNov15(9), tokyoNov15(8)}));
  // The table is emptied before the copies are examined, because a result still tied to the
  // database would lose its rows here. list[1] is the 08:00 reading, as the newest comes first.
  ASSERT_TRUE(database_->write([&] { database_->removeAll("BloodPressure"); }));
  EXPECT_FALSE(list[1].isManaged());
  EXPECT_EQ(list[1].quorel().size(), 1u);
  EXPECT_EQ(list[1].normalConsumed().size(), 1u);
}

TEST_F(BloodPressureQueriesTest, UploadRepositoriesSelect) {
  const int64_t tomorrow = 1700060400000;
  auto provider = std::make_shared<RealmProvider>(database_);
  EXPECT_EQ(BloodPressureNHDBRepository(provider, tomorrow).predicateText(),
            "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND measurementLocalDate <= "
            "1700060400000 AND isHistoricData == false AND isHealthAppHistoricData != true");
  EXPECT_EQ(BloodPressureDBRepository(provider, tomorrow).predicateText(),
            "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND measurementLocalDate <= "
            "1700060400000 AND isHistoricData == true AND isHealthAppHistoricData != true");
  EXPECT_EQ(BloodPressureAHDBRepository(provider, tomorrow).predicateText(),
            "updatedTimestamp > syncTimestamp AND syncTimestamp >= 0 AND "
            "isHealthAppHistoricData == true AND measurementLocalDate <= 1700060400000");
  EXPECT_EQ(PPWDBRepository(provider, tomorrow).predicateText(), "date <= 1700060400000");
  // Built now: tomorrow's midnight in Tokyo, counted as measurementLocalDate counts.
  EXPECT_EQ(BloodPressureNHDBRepository(provider).tomorrowTime, 1700092800000);

  // At most one repository takes each row. Updated 2000 against synced 1000 is a change to upload,
  // 2000 against 2000 is not, and -1 fails syncTimestamp >= 0. The health-store row is historic as
  // well, so only the != true clause keeps it out of the DB selection. The last row lies beyond
  // the limit.
  struct Row {
    const char* name;
    int64_t start;
    int64_t updated, synced;
    bool historic, healthAppHistoric;
    const char* selectedBy;  // "NH", "DB", "AH" or ""
  };
  const Row rows[] = {
      {"changed", tokyoNov15(1), 2000, 1000, false, false, "NH"},
      {"uploaded", tokyoNov15(2), 2000, 2000, false, false, ""},
      {"kept out", tokyoNov15(3), 2000, -1, false, false, ""},
      {"historic", tokyoNov15(4), 2000, 0, true, false, "DB"},
      {"health store", tokyoNov15(5), 2000, 0, true, true, "AH"},
      {"after tomorrow", tokyoNov15(5) + 2 * 86400000, 2000, 0, false, false, ""},
  };
  for (const auto& row : rows) {
    auto r = reading(row.start);
    r.setUpdatedTimestamp(row.updated);
    r.setSyncTimestamp(row.synced);
    r.setIsHistoricData(row.historic);
    r.setIsHealthAppHistoricData(row.healthAppHistoric);
    storeReading(r);
  }
  auto selected = [&](const RecordRepository<BloodPressure>& repo) {
    return starts(*repo.fetchUnsyncedRecords(-1, 0));
  };
  // Every row is checked against all three repositories, so a row taken by two fails just as one
  // taken by none.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto in = [&](const std::vector<int64_t>& list) {
      return std::find(list.begin(), list.end(), row.start) != list.end();
    };
    EXPECT_EQ(in(selected(BloodPressureNHDBRepository(provider))),
              std::string(row.selectedBy) == "NH");
    EXPECT_EQ(in(selected(BloodPressureDBRepository(provider))),
              std::string(row.selectedBy) == "DB");
    EXPECT_EQ(in(selected(BloodPressureAHDBRepository(provider))),
              std::string(row.selectedBy) == "AH");
  }
  // Without a provider the answer is none, as for an empty table.
  EXPECT_FALSE(BloodPressureNHDBRepository(nullptr).fetchUnsyncedData(0));
}

}  // namespace
}  // namespace apptest
