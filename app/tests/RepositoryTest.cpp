#include <algorithm>

#include "base/StartOfTomorrow.h"
#include "data/RealmProvider.h"
#include "data/RecordDBRepository.h"
#include "data/RepositoryPredicates.h"
#include "medication/ReminderDBRepository.h"
#include "medication/SymptomsDBRepository.h"
#include "platform/db/DbError.h"
#include "platform/foundation/TimeZone.h"
#include "tests/DataTestSupport.h"
#include "vitals/bloodpressure/BloodPressureAHNCDBRepository.h"
#include "vitals/weight/WeightDBRepository.h"
#include "vitals/weight/WeightNHDBRepository.h"

namespace apptest {
namespace {

using platform::Value;
using namespace vantaline;

class RepositoryTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    auto opened = RealmProvider::open();
    ASSERT_TRUE(opened);
    provider_ = *opened;
  }
  void TearDown() override {
    provider_.reset();
    DataTest::TearDown();
  }
  platform::db::Database& database() { return *provider_->database(); }

  // A stored record of kind T with its key field set to `key` and the given fields.
  template <typename T>
  void store(const char* keyField, int64_t key, const platform::Dictionary& fields) {
    T record;
    record.set(keyField, Value(key));
    for (const auto& [name, value] : fields)
      record.set(name, value);
    ASSERT_TRUE(database().write([&] { database().add(record); }));
  }

  template <typename Repo>
  std::vector<int64_t> pendingKeys(const Repo& repo,
                                   const char* keyField,
                                   int64_t since,
                                   int64_t limit = -1) {
    auto records = repo.fetchUnsyncedRecords(limit, since);
    EXPECT_TRUE(records);
    std::vector<int64_t> keys;
    if (records)
      for (const auto& r : *records)
        keys.push_back(r.value(keyField).longLongValue());
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  std::shared_ptr<RealmProvider> provider_;
};

TEST(RepositoryPredicateTest, TheTextsAreFixed) {
  const std::pair<platform::db::Predicate, const char*> cases[] = {
      {unsyncedRecordsPredicate(5),
       "updatedTimestamp > 5 AND (syncTimestamp < 5 OR syncTimestamp == 0)"},
      {unsyncedRecordsPredicate(-7),
       "updatedTimestamp > -7 AND (syncTimestamp < -7 OR syncTimestamp == 0)"},
      // The bounded ones also take the records an earlier run's bound held back.
      {unsyncedRecordsPredicate(1, 1700000000000),
       "((updatedTimestamp > 1 AND (syncTimestamp < 1 OR syncTimestamp == 0)) OR "
       "(updatedTimestamp <= 1 AND (syncTimestamp == 0 OR syncTimestamp < updatedTimestamp) AND "
       "measurementLocalDate > updatedTimestamp)) AND measurementLocalDate <= 1700000000000"},
      {unsyncedMeasuredRecordsPredicate(1, "measurementLocalDateFrom", 9),
       "((updatedTimestamp > 1 AND (syncTimestamp < 1 OR syncTimestamp == 0)) OR "
       "(updatedTimestamp <= 1 AND (syncTimestamp == 0 OR syncTimestamp < updatedTimestamp) AND "
       "measurementLocalDateFrom > updatedTimestamp)) AND measurementLocalDateFrom <= 9"},
      {historicUnsyncedRecordsPredicate(2, 3, true),
       "((updatedTimestamp > 2 AND (syncTimestamp < 2 OR syncTimestamp == 0)) OR "
       "(updatedTimestamp <= 2 AND (syncTimestamp == 0 OR syncTimestamp < updatedTimestamp) AND "
       "measurementLocalDate > updatedTimestamp)) AND measurementLocalDate <= 3 AND "
       "isHistoricData == true"},
      {historicUnsyncedRecordsPredicate(2, 3, false),
       "((updatedTimestamp > 2 AND (syncTimestamp < 2 OR syncTimestamp == 0)) OR "
       "(updatedTimestamp <= 2 AND (syncTimestamp == 0 OR syncTimestamp < updatedTimestamp) AND "
       "measurementLocalDate > updatedTimestamp)) AND measurementLocalDate <= 3 AND "
       "isHistoricData == false"},
      {healthAppPendingPredicate(-4),
       "isHealthAppSynced != true AND errorCode == 0 AND measurementLocalDate <= -4 AND "
       "isHistoricData != true AND errorCodeNightMode == 0"},
  };
  for (const auto& [predicate, text] : cases)
    EXPECT_EQ(predicate.description(), text);
}

// The edges of "changed after the last sync and not synchronised since" (since = 100).
TEST_F(RepositoryTest, PendingEdgesOfTheSyncPredicate) {
  struct Row {
    int64_t key;
    int64_t updated;
    int64_t sync;
    bool pending;
  };
  const Row rows[] = {
      {1, 101, 0, true},     // never synchronised, changed after since
      {2, 101, 100, false},  // synchronised exactly at since: the comparison is strict
      {3, 100, 0, false},    // changed exactly at since
      {4, 101, -1, true},    // a negative sync time is below any positive since
      {5, 101, 99, true},    // synchronised before since
      {6, 101, 150, false},  // synchronised after since
      {7, 50, 0, false},     // changed before since
  };
  std::vector<int64_t> expected;
  for (const Row& row : rows) {
    store<Symptoms>("createdDate", row.key,
                    {{"updatedTimestamp", Value(row.updated)}, {"syncTimestamp", Value(row.sync)}});
    if (row.pending)
      expected.push_back(row.key);
  }
  SymptomsDBRepository repository(provider_);
  EXPECT_EQ(pendingKeys(repository, "createdDate", 100), expected);

  // Limits: 0 gives an empty array (not none), a limit above the count gives all.
  auto none = repository.fetchUnsyncedRecords(0, 100);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(repository.fetchUnsyncedRecords(2, 100)->size(), 2u);
  EXPECT_EQ(repository.fetchUnsyncedRecords(50, 100)->size(), expected.size());

  // The result set is live: a later write shows in it.
  auto live = std::any_cast<platform::db::Results<Symptoms>>(*repository.fetchUnsyncedData(100));
  EXPECT_EQ(live.count(), expected.size());
  store<Symptoms>("createdDate", 8, {{"updatedTimestamp", Value(int64_t{200})}});
  EXPECT_EQ(live.count(), expected.size() + 1);
}

TEST_F(RepositoryTest, RemindersChangedAfterTAndNotSyncedSinceAreSelected) {
  struct Row {
    const char* id;
    int64_t updated;
    int64_t sync;
  };
  const Row rows[] = {
      {"never-synced", 101, 0},  // changed after T, never synchronised: selected
      {"synced-at-t", 101, 100},  {"changed-at-t", 100, 0},
      {"synced-before", 101, 99},  // synchronised before T: selected
      {"synced-after", 101, 150}, {"changed-before", 50, 0},
  };
  ASSERT_TRUE(database().write([&] {
    for (const Row& row : rows) {
      Reminder reminder;
      reminder.setId(row.id);
      reminder.setUpdatedTimestamp(row.updated);
      reminder.setSyncTimestamp(row.sync);
      database().add(reminder);
    }
  }));
  ReminderDBRepository repository(provider_);
  auto records = repository.fetchUnsyncedRecords(-1, 100);
  ASSERT_TRUE(records);
  std::vector<std::string> ids;
  for (const auto& r : *records)
    ids.push_back(r.id());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"never-synced", "synced-before"}));
}

TEST_F(RepositoryTest, MeasuredAfterTomorrowIsLeftOut) {
  RecordDBRepository repository(provider_);
  EXPECT_EQ(repository.tomorrowTime, startOfTomorrowMilliseconds());
  repository.tomorrowTime = 5000;
  store<Record>("startDate", 1,
                {{"updatedTimestamp", Value(int64_t{10})},
                 {"syncTimestamp", Value(int64_t{0})},
                 {"measurementLocalDate", Value(int64_t{5000})}});
  store<Record>("startDate", 2,
                {{"updatedTimestamp", Value(int64_t{10})},
                 {"syncTimestamp", Value(int64_t{0})},
                 {"measurementLocalDate", Value(int64_t{5001})}});
  EXPECT_EQ(pendingKeys(repository, "startDate", 1), std::vector<int64_t>{1});
}

// A record an earlier run held back because it was measured after that run's bound waits until
// its day has come, although the run's stored time (since = 100) passed its change; nothing that
// went up since its change, nor a record measured before it was stored, joins it.
TEST_F(RepositoryTest, ARecordHeldBackByAnEarlierBoundWaitsUntilItsDay) {
  struct Row {
    int64_t key;
    int64_t updated;
    int64_t sync;
    int64_t measured;
    bool pending;
  };
  const Row rows[] = {
      {1, 50, 0, 4000, true},    // held back, its day has come
      {2, 50, 0, 6000, false},   // held back, still after the bound
      {3, 50, 50, 4000, false},  // uploaded (or taken from the cloud) after its change
      {4, 50, 80, 4000, false},  // uploaded later
      {5, 50, 40, 4000, true},   // changed after its upload, held back since
      {6, 50, 0, 40, false},     // measured before it was stored: never held back
      {7, 101, 0, 40, true},     // changed after since
      {8, 100, 0, 5000, true},   // changed exactly at since, held back until the bound itself
  };
  std::vector<int64_t> expected;
  for (const Row& row : rows) {
    store<Record>("startDate", row.key,
                  {{"updatedTimestamp", Value(row.updated)},
                   {"syncTimestamp", Value(row.sync)},
                   {"measurementLocalDate", Value(row.measured)}});
    if (row.pending)
      expected.push_back(row.key);
  }
  RecordDBRepository repository(provider_);
  repository.tomorrowTime = 5000;
  EXPECT_EQ(pendingKeys(repository, "startDate", 100), expected);
}

TEST_F(RepositoryTest, HistoricAndNonHistoricRepositoriesSplitTheReadings) {
  for (int64_t key : {1, 2})
    store<Weight>("startDate", key,
                  {{"updatedTimestamp", Value(int64_t{10})},
                   {"measurementLocalDate", Value(int64_t{5})},
                   {"isHistoricData", Value(key == 1)}});
  EXPECT_EQ(pendingKeys(WeightDBRepository(provider_), "startDate", 1), std::vector<int64_t>{1});
  EXPECT_EQ(pendingKeys(WeightNHDBRepository(provider_), "startDate", 1), std::vector<int64_t>{2});
  // Held back by an earlier run (measured after its change, changed before since = 20), each
  // waits in its own repository.
  const int64_t measured = startOfTomorrowMilliseconds() - 1;
  for (int64_t key : {3, 4})
    store<Weight>("startDate", key,
                  {{"updatedTimestamp", Value(int64_t{10})},
                   {"measurementLocalDate", Value(measured)},
                   {"isHistoricData", Value(key == 3)}});
  EXPECT_EQ(pendingKeys(WeightDBRepository(provider_), "startDate", 20), std::vector<int64_t>{3});
  EXPECT_EQ(pendingKeys(WeightNHDBRepository(provider_), "startDate", 20), std::vector<int64_t>{4});
}

TEST_F(RepositoryTest, HealthAppPendingIgnoresSinceAndKeepsItsDayBound) {
  struct Row {
    int64_t key;
    platform::Dictionary fields;
    bool pending;
  };
  const Row rows[] = {
      {1, {}, true},
      {2, {{"isHealthAppSynced", Value(true)}}, false},
      {3, {{"errorCode", Value(int64_t{4})}}, false},
      {4, {{"errorCodeNightMode", Value(int64_t{1})}}, false},
      {5, {{"isHistoricData", Value(true)}}, false},
      {6, {{"measurementLocalDate", Value(int64_t{1} << 60)}}, false},
  };
  for (const Row& row : rows)
    store<BloodPressure>("startDate", row.key, row.fields);
  BloodPressureAHNCDBRepository repository(provider_);
  const int64_t frozen = repository.tomorrowTime;
  for (int64_t since : {int64_t{-5}, int64_t{0}, int64_t{1} << 62})
    EXPECT_EQ(pendingKeys(repository, "startDate", since), std::vector<int64_t>{1}) << since;

  // The bound is the start of tomorrow when the repository was made, and stays so.
  (*clock_)->setWallTime(platform::Clock::now().addingTimeInterval(3 * 86400));
  EXPECT_EQ(repository.tomorrowTime, frozen);
  EXPECT_NE(BloodPressureAHNCDBRepository(provider_).tomorrowTime, frozen);
}

TEST_F(RepositoryTest, AnAnswerOfAnotherKindGivesNone) {
  struct Odd : RecordRepository<Symptoms> {
    using RecordRepository::RecordRepository;
    platform::Result<std::any> fetchUnsyncedData(int64_t) const override { return std::any(42); }
  };
  struct Failing : RecordRepository<Symptoms> {
    using RecordRepository::RecordRepository;
    platform::Result<std::any> fetchUnsyncedData(int64_t) const override {
      return platform::fail("test", 1, "failed");
    }
  };
  EXPECT_FALSE(Odd(provider_).fetchUnsyncedRecords(-1, 0));
  EXPECT_FALSE(Failing(provider_).fetchUnsyncedRecords(-1, 0));
}

// A database that cannot be opened is an error the caller gets, not a stop of the app.
TEST_F(RepositoryTest, AProviderThatCannotOpenReportsTheError) {
  provider_.reset();
  platform::testing::resetAll();
  ASSERT_TRUE(platform::files::writeFileAtomically(defaultFile(), platform::Data(4096, 9)));
  auto configuration = manager().defaultConfiguration();
  platform::db::Configuration::setDefaultConfiguration(configuration);
  auto opened = RealmProvider::open();
  ASSERT_FALSE(opened);
  EXPECT_TRUE(platform::db::isUnusableFile(opened.error()));
  EXPECT_TRUE(fs::exists(defaultFile()));
}

TEST(StartOfTomorrowTest, LocalMidnightOfTheNextDay) {
  platform::testing::VirtualClockScope clock(platform::Date(1700000000.0));  // 2023-11-14 22:13 Z
  const std::pair<const char*, int64_t> cases[] = {
      {"UTC", 1700006400000},               // 2023-11-15 00:00 Z
      {"America/New_York", 1700024400000},  // 17:13 local: midnight of 15 Nov at 05:00 Z
      {"Asia/Tokyo", 1700060400000},        // 07:13 local on the 15th, shifted by +9 h: day 15
  };
  for (const auto& [zone, expected] : cases) {
    platform::TimeZone::setDefault(platform::TimeZone::create(zone));
    EXPECT_EQ(startOfTomorrowMilliseconds(), expected) << zone;
  }
  platform::TimeZone::setDefault(std::nullopt);
}

}  // namespace
}  // namespace apptest
