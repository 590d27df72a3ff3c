// Nights on the app's database: ten years of nights (3,650, each with 150 body-motion slots) in
// an encrypted file of the app's layout. Measured, in ms per call: the nights of a week, a month
// and ten years (period query), the nights up to today, the cloud dictionaries of the next 100
// nights to upload, the details model of one night, and 1,000 date texts of night ends. The raw
// prepared-statement range query on the same file is the yardstick of the period queries:
// rows_per_s gives the ratio.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "ui/HistoryDates.h"
#include "user/UserProfileManager.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDataManager.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace sleep_data_bench {

namespace {

using vantaline::Sleep;

constexpr int64_t kDayMs = 86400000;
constexpr int kNights = 3650;
constexpr int kSlots = 150;
// Has to stay 64 hex digits: BM_RawRangeQuery puts the text into an x'...' literal, where it
// stands for 32 bytes, and the same string is the key of the app's configuration.
const std::string kKeyHex(64, 'd');

// The path lets the raw query open the same file, and the stored time keeps the query periods tied
// to the moment the nights were made from.
struct Fixture {
  std::filesystem::path file;
  int64_t nowMs = 0;
};

const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const auto folder = platform::files::makeTemporaryDirectory("sleep-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    f.file = folder / "nights.db";
    platform::db::Configuration configuration;
    configuration.fileURL = f.file;
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::UserProfileManager::setCurrentUserEmail("bench@example.com");

    f.nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // The remainder is the time since midnight UTC, which is also local midnight because the
    // default zone is GMT.
    const int64_t today = f.nowMs - f.nowMs % kDayMs;
    std::vector<std::vector<int64_t>> slots;
    for (int i = 0; i < kSlots; ++i)
      slots.push_back({i * 5, 5, i % 3});
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      // Stored oldest first. The last one, night = 1, starts at 22:00 two days ago and ends at
      // 07:00 yesterday, so no night touches today.
      for (int night = kNights; night >= 1; --night) {
        Sleep n;
        n.setStartDate(today - night * kDayMs - 2 * 3600000);  // 22:00 the day before
        n.setEndDate(n.startDate() + 9 * 3600000);
        // Must not be 0, because the raw query leaves out nights whose total is 0.
        n.setTotalSleepTime(480);
        n.setTimeZone("0");
        n.updateMeasurementLocalDates();
        n.setBodyMotionSlots(slots);
        n.setDeviceLocalName("dusklet_01");
        n.setUpdatedTimestamp(f.nowMs - 1000);
        database->add(n);
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return f;
  }();
  return made;
}

std::shared_ptr<platform::db::Database> database() {
  // Builds the file and sets the default configuration, which the open on the next line depends
  // on. The handle is then kept for the whole run, so opening it is paid once.
  fixture();
  static auto handle = *platform::db::Database::open();
  return handle;
}

void countRows(benchmark::State& state, size_t rows) {
  state.counters["rows"] = static_cast<double>(rows);
  // The flag multiplies the rows of one pass by the iterations and divides by the time: 30 rows
  // over 100 passes in 0.5 s give 6,000 rows per second.
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PeriodNights(benchmark::State& state) {
  auto db = database();
  const int64_t to = fixture().nowMs;
  const int64_t from = to - state.range(0) * kDayMs;
  size_t rows = 0;
  for (auto _ : state) {
    auto list = Sleep::fetch(from, to, false, *db);
    // Assigned, not added up, so the counter holds one pass's rows. A failed fetch shows as 0
    // rows.
    rows = list ? list->size() : 0;
    benchmark::DoNotOptimize(list);
  }
  countRows(state, rows);
}
BENCHMARK(BM_PeriodNights)
    ->Name("SleepDataBench/BM_PeriodNights")
    ->Arg(7)
    ->Arg(30)
    ->Arg(3650)
    ->Unit(benchmark::kMillisecond);

void BM_RawRangeQuery(benchmark::State& state) {
  const auto& f = fixture();
  database();
  sqlite3* handle = nullptr;
  // A separate read-only connection. NOMUTEX turns off SQLite's locking inside the connection,
  // which is allowed because only this thread uses it.
  sqlite3_open_v2(f.file.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  const std::string pragma = "PRAGMA key = \"x'" + kKeyHex + "'\"";
  // The key comes before the other statements, since the encrypted pages cannot be read without
  // it.
  sqlite3_exec(handle, pragma.c_str(), nullptr, nullptr, nullptr);
  // A negative size is in KiB, so the page cache may grow to 16 MiB.
  sqlite3_exec(handle, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  // A night belongs to the period by its end (?3), while its start may lie up to a day earlier
  // (?1). One that begins at 22:00 before the period and ends inside it is therefore found.
  sqlite3_prepare_v2(handle,
                     "SELECT * FROM \"Sleep\" WHERE measurementLocalDateFrom >= ?1 AND "
                     "measurementLocalDateTo <= ?2 AND measurementLocalDateTo >= ?3 AND "
                     "totalSleepTime != 0 ORDER BY measurementLocalDateFrom DESC",
                     -1, &statement, nullptr);
  const int64_t from = f.nowMs - state.range(0) * kDayMs;
  size_t rows = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(statement, 1, from - kDayMs);
    sqlite3_bind_int64(statement, 2, f.nowMs);
    sqlite3_bind_int64(statement, 3, from);
    rows = 0;
    int64_t sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      ++rows;
      // Every column is touched, integers by value and the others by length, so the yardstick
      // includes column access and not just stepping. The sum gives the compiler a result it has
      // to keep.
      for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c)
        sum += sqlite3_column_type(statement, c) == SQLITE_INTEGER
                   ? sqlite3_column_int64(statement, c)
                   : sqlite3_column_bytes(statement, c);
    }
    // Without the reset, the binds of the next pass would be refused, because the statement has
    // already been stepped.
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(sum);
  }
  countRows(state, rows);
  // Finalised first, because sqlite3_close refuses to close a connection that still has
  // statements.
  sqlite3_finalize(statement);
  sqlite3_close(handle);
}
// The same three periods as BM_PeriodNights, so the rates can be compared pair by pair.
BENCHMARK(BM_RawRangeQuery)
    ->Name("SleepDataBench/BM_RawRangeQuery")
    ->Arg(7)
    ->Arg(30)
    ->Arg(3650)
    ->Unit(benchmark::kMillisecond);

void BM_FetchUpToToday(benchmark::State& state) {
  auto db = database();
  size_t rows = 0;
  for (auto _ : state) {
    auto list = Sleep::fetchUpToToday(true, *db);
    rows = list ? list->size() : 0;
    benchmark::DoNotOptimize(list);
  }
  countRows(state, rows);
}
BENCHMARK(BM_FetchUpToToday)
    ->Name("SleepDataBench/BM_FetchUpToToday")
    ->Unit(benchmark::kMillisecond);

void BM_UnsyncedDictionaries100(benchmark::State& state) {
  // Called for its effect only: the manager is given no handle, so the data and default
  // configuration must exist before it is asked.
  database();
  size_t rows = 0;
  for (auto _ : state) {
    auto batch = vantaline::SleepDataManager::shared().unsyncedSleepRecordDictionaries(100);
    rows = batch.size();
    benchmark::DoNotOptimize(batch);
  }
  countRows(state, rows);
}
BENCHMARK(BM_UnsyncedDictionaries100)
    ->Name("SleepDataBench/BM_UnsyncedDictionaries100")
    ->Unit(benchmark::kMillisecond);

void BM_DetailsOfOneNight(benchmark::State& state) {
  auto db = database();
  // The night is read once before the loop, so only building the model is timed. A failed or empty
  // read skips the benchmark.
  const auto night = Sleep::fetchLatest(*db);
  if (!night) {
    state.SkipWithError("no night stored");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::SleepDetailsViewModel(*night));
}
BENCHMARK(BM_DetailsOfOneNight)
    ->Name("SleepDataBench/BM_DetailsOfOneNight")
    ->Unit(benchmark::kMillisecond);

void BM_FormatDate1000(benchmark::State& state) {
  const int64_t now = fixture().nowMs;
  // The dates go back one day at a time to 999 days before now, divided by 1000.0 because Date
  // takes seconds. With 1,000 texts per pass, 1 ms per call means 1 µs per text.
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i)
      benchmark::DoNotOptimize(
          vantaline::formatDate(platform::Date((now - i * kDayMs) / 1000.0), 3600, "en-US", false));
}
BENCHMARK(BM_FormatDate1000)
    ->Name("SleepDataBench/BM_FormatDate1000")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sleep_data_bench
