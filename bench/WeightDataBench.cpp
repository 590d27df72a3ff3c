// Weight data on the app's database: five years of readings (five a day, 9,125 in all) in an
// encrypted file of the app's layout. Measured, in ms per call: the readings of a week, a month, a
// year and five years (fetchReadings), the latest kept reading, a transfer of 100 readings through
// the automatic filter (written and committed), the graph window over a ten-year gap, the lookup
// of a start within a second, and the next upload batch of 100. The raw prepared-statement range
// query on the same file is the yardstick of the range fetches: rows_per_s gives the ratio.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace weight_data_bench {

namespace {

using vantaline::Weight;
using vantaline::WeightDataManager;

constexpr int64_t kDayMs = 86400000;
// 1,825 days of five readings give the 9,125 rows. The longest range argument below, 1826, is one
// day more, so that range reaches back past the oldest reading at whatever hour the benchmark
// runs.
constexpr int kDays = 1825;
constexpr int kPerDay = 5;
const std::string kKeyHex(64, 'c');

// What the benchmarks need to know of the one stored data set: the file, for a second connection,
// the upper end of the ranges, and the oldest reading's start. Both times are milliseconds since
// 1970.
struct Fixture {
  std::filesystem::path file;
  int64_t nowMs = 0;
  int64_t firstStart = 0;
};

// Made on the first call and shared through the static. The sandbox root, time zone and default
// configuration are set before Database::open(), which gets no arguments and so depends on that
// default. If the write fails, the exception leaves the static unmade and a later call starts
// again.
const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const auto folder = platform::files::makeTemporaryDirectory("weight-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    f.file = folder / "readings.db";
    platform::db::Configuration configuration;
    configuration.fileURL = f.file;
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail("bench@example.com");

    f.nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Cut down to midnight UTC, which is local midnight too because the default zone was set to
    // GMT.
    const int64_t today = f.nowMs - f.nowMs % kDayMs;
    const int hours[kPerDay] = {7, 10, 13, 18, 22};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      vantaline::UserProfile profile;
      profile.setEmailAddress("bench@example.com");
      profile.setWeightUnit("kg");
      profile.setWeightRange(5);
      profile.setIsWeightFilteringActive(true);
      database->add(profile);
      int index = 0;
      // Goes from the oldest day to yesterday and stores nothing for today, so the last start is
      // yesterday at 22:00 and every stored start lies before nowMs.
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          Weight w;
          w.setStartDate(today - day * kDayMs + hour * 3600000);
          w.setTimeZone("0");
          // Comes after the start date and time zone are set, since the local date depends on
          // them. The raw query selects and sorts by this column, and with a zero offset it
          // compares directly with nowMs.
          w.updateMeasurementLocalDate();
          // Climbs from 70.0 to 73.9 and starts over after 40 readings, that is every eight days.
          w.setMeasurement(70 + (index % 40) * 0.1);
          w.setDeviceLocalName("vsc-400_a1");
          w.setUpdatedTimestamp(f.nowMs - 1000);
          database->add(w);
          if (index == 0)
            f.firstStart = w.startDate();
          ++index;
        }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return f;
  }();
  return made;
}

// fixture() has to run first, because open() needs the default configuration it sets. The handle
// is kept in a static, so opening the encrypted file is not part of the timed loops.
std::shared_ptr<platform::db::Database> database() {
  fixture();
  static auto handle = *platform::db::Database::open();
  return handle;
}

void countRows(benchmark::State& state, size_t rows) {
  state.counters["rows"] = static_cast<double>(rows);
  // Expects the rows of a single call: the flag multiplies them by the iterations and divides by
  // the time. 33 rows a call and 1,000 iterations in 0.5 s give 66,000 rows per second.
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FetchReadings(benchmark::State& state) {
  auto db = database();
  const int64_t to = fixture().nowMs;
  // The range starts at the current time of day, not at midnight, so the count shifts with the
  // hour. At 12:00 UTC a range of 7 days misses the 07:00 and 10:00 readings of its oldest day: 3
  // + 6 * 5 = 33 rows.
  const int64_t from = to - state.range(0) * kDayMs;
  size_t rows = 0;
  for (auto _ : state) {
    auto list = WeightDataManager::shared().fetchReadings(from, to, false, *db);
    rows = list ? list->size() : 0;
    benchmark::DoNotOptimize(list);
  }
  countRows(state, rows);
}
BENCHMARK(BM_FetchReadings)
    ->Name("WeightDataBench/BM_FetchReadings")
    ->Arg(7)
    ->Arg(30)
    ->Arg(365)
    ->Arg(1826)
    ->Unit(benchmark::kMillisecond);

void BM_RawRangeQuery(benchmark::State& state) {
  const auto& f = fixture();
  database();
  sqlite3* handle = nullptr;
  sqlite3_open_v2(f.file.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // The 64 hex digits inside x'...' are taken as a raw 32-byte key. It must be given before
  // anything is read from the file, otherwise the pages cannot be decrypted and the statement
  // below cannot be prepared.
  const std::string pragma = "PRAGMA key = \"x'" + kKeyHex + "'\"";
  sqlite3_exec(handle, pragma.c_str(), nullptr, nullptr, nullptr);
  // A negative size counts KiB, not pages: 16,384 KiB is a 16 MiB page cache.
  sqlite3_exec(handle, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(handle,
                     "SELECT * FROM \"Weight\" WHERE measurementLocalDate >= ?1 AND "
                     "measurementLocalDate <= ?2 AND isDeleted = 0 AND isDiscarded = 0 "
                     "ORDER BY measurementLocalDate DESC",
                     -1, &statement, nullptr);
  const int64_t from = f.nowMs - state.range(0) * kDayMs;
  size_t rows = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(statement, 1, from);
    sqlite3_bind_int64(statement, 2, f.nowMs);
    rows = 0;
    int64_t sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      ++rows;
      // Reads every column, so the yardstick includes getting at the values and not just stepping
      // over rows. Text adds its length in bytes; other types go through the integer conversion,
      // where NULL gives 0.
      for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c)
        sum += sqlite3_column_type(statement, c) == SQLITE_TEXT
                   ? sqlite3_column_bytes(statement, c)
                   : sqlite3_column_int64(statement, c);
    }
    // Needed before the next pass binds its range: SQLite refuses to bind to a statement that has
    // been stepped and not reset.
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(sum);
  }
  countRows(state, rows);
  // The statement goes before the connection, since sqlite3_close returns SQLITE_BUSY while one is
  // left.
  sqlite3_finalize(statement);
  sqlite3_close(handle);
}
BENCHMARK(BM_RawRangeQuery)
    ->Name("WeightDataBench/BM_RawRangeQuery")
    ->Arg(7)
    ->Arg(30)
    ->Arg(365)
    ->Arg(1826)
    ->Unit(benchmark::kMillisecond);

void BM_LatestReading(benchmark::State& state) {
  auto db = database();
  for (auto _ : state)
    benchmark::DoNotOptimize(WeightDataManager::shared().fetchLatestReading(false, *db));
}
BENCHMARK(BM_LatestReading)
    ->Name("WeightDataBench/BM_LatestReading")
    ->Unit(benchmark::kMillisecond);

void BM_FilteredTransfer100(benchmark::State& state) {
  auto db = database();
  // Starts twelve hours back; readings are 1 ms apart and batches 100 ms, so no start repeats
  // within one run of the loop, and 432,000 batches would be needed to reach nowMs. The stored
  // rows stay in the file for whatever runs later; the range fetches are registered earlier.
  int64_t next = fixture().nowMs - kDayMs / 2;
  for (auto _ : state) {
    std::vector<Weight> readings;
    for (int i = 0; i < 100; ++i) {
      Weight w;
      w.setStartDate(next + i);
      w.setTimeZone("0");
      w.updateMeasurementLocalDate();
      w.setMeasurement(71 + (i % 20) * 0.5);
      readings.push_back(w);
    }
    next += 100;
    auto stored = WeightDataManager::writeTransferred(*db, readings, false, true);
    benchmark::DoNotOptimize(stored);
  }
}
BENCHMARK(BM_FilteredTransfer100)
    ->Name("WeightDataBench/BM_FilteredTransfer100")
    ->Unit(benchmark::kMillisecond);

void BM_GraphReadingsTenYearGap(benchmark::State& state) {
  const int64_t year = 365 * kDayMs;
  // Newest first, ten years of 365 days apart. The 1 ms window at year five holds neither reading,
  // so the whole gap lies around it. Only this list is used, no database.
  std::vector<Weight> list(2);
  list[0].setMeasurementLocalDate(10 * year);
  list[1].setMeasurementLocalDate(0);
  for (auto _ : state)
    benchmark::DoNotOptimize(WeightDataManager::graphReadings(5 * year, 5 * year + 1, list));
}
BENCHMARK(BM_GraphReadingsTenYearGap)
    ->Name("WeightDataBench/BM_GraphReadingsTenYearGap")
    ->Unit(benchmark::kMillisecond);

void BM_InexactStartLookup(benchmark::State& state) {
  auto db = database();
  // The first start falls on a full hour, so the division loses nothing. This lookup takes
  // seconds, unlike the millisecond ranges above.
  const int64_t seconds = fixture().firstStart / 1000;
  for (auto _ : state)
    benchmark::DoNotOptimize(WeightDataManager::shared().fetchReading(seconds, false, *db));
}
BENCHMARK(BM_InexactStartLookup)
    ->Name("WeightDataBench/BM_InexactStartLookup")
    ->Unit(benchmark::kMillisecond);

void BM_FetchUnsyncedReadings100(benchmark::State& state) {
  // Called for its effect: fetchUnsyncedReadings is given no database, so the default
  // configuration and the stored readings must already be in place.
  database();
  size_t rows = 0;
  for (auto _ : state) {
    auto batch = WeightDataManager::shared().fetchUnsyncedReadings(100, false);
    rows = batch.size();
    benchmark::DoNotOptimize(batch);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FetchUnsyncedReadings100)
    ->Name("WeightDataBench/BM_FetchUnsyncedReadings100")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace weight_data_bench
