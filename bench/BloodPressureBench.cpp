// Blood-pressure data on the app's database: five years of readings (five a day, 9,125 in all, a
// tenth of them Quorel heads of three measurements, every fourth with diary entries) in an
// encrypted file of the app's layout. Measured: the readings of a week, a month, a year and five
// years (fetchReadings), every valid reading as detached copies (fetchValidReadingsAsync), the
// next upload batch of 100 as upload dictionaries, the average of 30 days, and a transfer of 100
// new readings into the file (written and committed), and per reading of the whole history its
// morning and evening windows and its category text. The raw prepared-statement range query on
// the same file (every column of every row read, with the page cache of the app's handles) is the
// yardstick of the range fetches; rows_per_s gives the ratio in one run.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/DeviceTimestampFormatter.h"
#include "data/DataManager.h"
#include "data/TransferWriter.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace blood_pressure_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::BloodPressureDataManager;

constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 1825;
constexpr int kPerDay = 5;
const std::string kKeyHex(64, 'b');

struct Fixture {
  std::filesystem::path file;
  int64_t nowMs = 0;
};

// Builds the file once: readings at 07:00, 10:00, 13:00, 18:00 and 22:00 of each of the last
// 1,825 days (Tokyo time), stored as a cloud user's readings waiting for upload.
const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    const auto folder = platform::files::makeTemporaryDirectory("bloodpressure-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    f.file = folder / "readings.db";
    platform::db::Configuration configuration;
    configuration.fileURL = f.file;
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    cloud->isRegionCloudCapable = true;
    cloud->cloudUserFromProfile = true;

    f.nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t today = f.nowMs - f.nowMs % kDayMs - 9 * 3600000;  // Tokyo midnight, about
    const int hours[kPerDay] = {7, 10, 13, 18, 22};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      int index = 0;
      for (int day = kDays; day >= 1; --day) {
        for (int hour : hours) {
          BloodPressure r;
          r.setStartDate(today - day * kDayMs + hour * 3600000);
          r.setTimeZone("32400");
          r.updateMeasurementLocalDate();
          r.setSystolic(110 + index % 40);
          r.setDiastolic(70 + index % 20);
          r.setPulse(60 + index % 30);
          r.setDeviceLocalName("blesmart_00000151a1b2");
          r.setDeviceModel("Duetra");
          r.setUpdatedTimestamp(f.nowMs - 1000);
          if (index % 4 == 0) {
            r.setConsumed({"coffee", "salt", "Green tea_MANUAL_1699999000000"});
            r.setSymptoms({"dizzy"});
          }
          if (index % 10 == 0) {
            std::vector<vantaline::BloodPressureWithQuorel> members;
            for (int n = 1; n <= 3; ++n) {
              auto m = vantaline::BloodPressureWithQuorel::copying(r);
              m.setConsecutiveMeasurement(n);
              m.setStartDate(r.startDate() - (3 - n) * 60000);
              members.push_back(m);
            }
            r.setQuorel(members);
          }
          database->add(r);
          ++index;
        }
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return f;
  }();
  return made;
}

BloodPressureDataManager& manager() {
  fixture();
  return BloodPressureDataManager::shared();
}

platform::Date daysAgo(int64_t days) {
  return platform::Date(static_cast<double>(fixture().nowMs - days * kDayMs) / 1000.0);
}

// The rows of one iteration ("rows") and the rows read per second ("rows_per_s", shown as k/s:
// rows per millisecond), the figure the range fetches are compared by.
void countRows(benchmark::State& state, size_t rows) {
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FetchReadings(benchmark::State& state) {
  auto& bp = manager();
  const auto from = daysAgo(state.range(0));
  const auto to = daysAgo(0);
  size_t rows = 0;
  auto keep = state.range(1) ? *platform::db::Database::open() : nullptr;
  for (auto _ : state) {
    auto list = bp.fetchReadings(from, to, false, false);
    rows = list.size();
    benchmark::DoNotOptimize(list);
  }
  countRows(state, rows);
}
BENCHMARK(BM_FetchReadings)
    ->Name("BloodPressureBench/BM_FetchReadings")
    ->ArgsProduct({{7, 30, 365, 1826}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same ranges read with one prepared statement on the engine, every column of every row.
void BM_RawRangeQuery(benchmark::State& state) {
  const auto& f = fixture();
  sqlite3* handle = nullptr;
  sqlite3_open_v2(f.file.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  const std::string pragma = "PRAGMA key = \"x'" + kKeyHex + "'\"";
  sqlite3_exec(handle, pragma.c_str(), nullptr, nullptr, nullptr);
  // The page cache of the app's handles.
  sqlite3_exec(handle, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(handle,
                     "SELECT * FROM \"BloodPressure\" WHERE measurementLocalDate >= ?1 AND "
                     "measurementLocalDate <= ?2 AND isDeleted = 0 AND errorCode = 0 AND "
                     "errorCodeNightMode = 0 ORDER BY measurementLocalDate DESC",
                     -1, &statement, nullptr);
  const int64_t from = f.nowMs - state.range(0) * kDayMs + 9 * 3600000;
  const int64_t to = f.nowMs + 9 * 3600000;
  size_t rows = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(statement, 1, from);
    sqlite3_bind_int64(statement, 2, to);
    rows = 0;
    int64_t sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      ++rows;
      for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
          sum += sqlite3_column_bytes(statement, c) + *sqlite3_column_text(statement, c);
        else
          sum += sqlite3_column_int64(statement, c);
      }
    }
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(sum);
  }
  countRows(state, rows);
  sqlite3_finalize(statement);
  sqlite3_close(handle);
}
BENCHMARK(BM_RawRangeQuery)
    ->Name("BloodPressureBench/BM_RawRangeQuery")
    ->Arg(7)
    ->Arg(30)
    ->Arg(365)
    ->Arg(1826)
    ->Unit(benchmark::kMillisecond);

void BM_FetchValidReadingsAsync(benchmark::State& state) {
  manager();
  size_t rows = 0;
  for (auto _ : state) {
    bool delivered = false;
    BloodPressure::fetchValidReadingsAsync(false, [&](std::vector<BloodPressure> list) {
      rows = list.size();
      delivered = true;
    });
    platform::RunLoop::main().runUntil([&] { return delivered; }, std::chrono::seconds(60));
  }
  countRows(state, rows);
}
// The work runs on the transfer queue: measured in real time.
BENCHMARK(BM_FetchValidReadingsAsync)
    ->Name("BloodPressureBench/BM_FetchValidReadingsAsync")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_FetchUnsyncedReadings100(benchmark::State& state) {
  auto& bp = manager();
  size_t rows = 0;
  for (auto _ : state) {
    auto batch = bp.fetchUnsyncedReadings(100, false, false);
    rows = batch.size();
    benchmark::DoNotOptimize(batch);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FetchUnsyncedReadings100)
    ->Name("BloodPressureBench/BM_FetchUnsyncedReadings100")
    ->Unit(benchmark::kMillisecond);

void BM_AverageOfRange30Days(benchmark::State& state) {
  auto& bp = manager();
  double systolic = 0;
  for (auto _ : state) {
    auto average = bp.averageOfRange(daysAgo(30), daysAgo(0));
    systolic = average.systolic;
    benchmark::DoNotOptimize(average);
  }
  state.counters["systolic"] = systolic;
}
BENCHMARK(BM_AverageOfRange30Days)
    ->Name("BloodPressureBench/BM_AverageOfRange30Days")
    ->Unit(benchmark::kMillisecond);

// 100 new readings of a transfer (built, grouped, checked for duplicates and written in one
// transaction); they are removed again outside the measurement.
void BM_Transfer100(benchmark::State& state) {
  auto& bp = manager();
  const auto formatter = vantaline::deviceTimestampFormatter();
  int64_t next = fixture().nowMs - 20 * 3600000;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<vantaline::BloodPressureVitalDataModel> models;
    std::vector<int64_t> starts;
    for (int i = 0; i < 100; ++i) {
      vantaline::BloodPressureVitalDataModel m;
      next += 1000;
      m.startDate = formatter->string(platform::Date(static_cast<double>(next) / 1000.0));
      m.systolicBloodPressure = vantaline::DataMeasurement{int64_t{120}, int64_t{0}, {}, {}};
      m.diastolicBloodPressure = vantaline::DataMeasurement{int64_t{80}, int64_t{0}, {}, {}};
      models.push_back(m);
      starts.push_back(next);
    }
    state.ResumeTiming();
    platform::DispatchSemaphore done(0);
    bool wrote = false;
    bp.saveTransferredReadings(models, std::nullopt, false, [&](platform::Result<bool> answer) {
      wrote = answer && *answer;
      done.signal();
    });
    done.wait();
    state.PauseTiming();
    if (!wrote)
      state.SkipWithError("the transfer wrote nothing");
    auto database = *platform::db::Database::open();
    (void)database->writeSilently([&] {
      for (int64_t start : starts)
        if (auto stored = database->object<BloodPressure>(platform::Value(start)))
          database->remove(*stored);
    });
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Transfer100)->Name("BloodPressureBench/BM_Transfer100")->Unit(benchmark::kMillisecond);

// Every reading of the file, read once.
const std::vector<BloodPressure>& history() {
  static const std::vector<BloodPressure> readings =
      manager().fetchReadings(daysAgo(kDays + 1), daysAgo(0), false, false);
  return readings;
}

// The time per reading ("per_reading", in seconds) of a pass over the whole history.
void countPerReading(benchmark::State& state, size_t readings, size_t hits) {
  state.counters["readings"] = static_cast<double>(readings);
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["per_reading"] = benchmark::Counter(
      static_cast<double>(readings),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// isMorningReading and isEveningReading of every reading; argument 0: signed out (the default
// windows), 1: a signed-in user with a stored time preference. The thread keeps its database
// handle open, as the main thread of the app does.
void BM_MorningEveningWindows(benchmark::State& state) {
  auto& bp = manager();
  const auto& readings = history();
  auto keep = *platform::db::Database::open();
  const std::string email = "bench@example.com";
  if (state.range(0)) {
    vantaline::UserTimePref pref;
    pref.setMorningStartHours(6);
    pref.setMorningEndHours(9);
    pref.setMorningEndMinutes(30);
    pref.setEveningStartHours(21);
    pref.setEveningEndHours(2);
    if (!pref.save(email))
      state.SkipWithError("the time preference was not stored");
  }
  vantaline::UserProfileManager::setCurrentUserEmail(state.range(0) ? email : "");
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& r : readings)
      hits += static_cast<size_t>(bp.isMorningReading(r)) + bp.isEveningReading(r);
  }
  countPerReading(state, readings.size(), hits);
}
BENCHMARK(BM_MorningEveningWindows)
    ->Name("BloodPressureBench/BM_MorningEveningWindows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// categoryText of every reading under the shipped region files: 0 "ESH" (DE), 1 "AHA" (US),
// 2 "JSH" (JP).
void BM_CategoryText(benchmark::State& state) {
  auto& bp = manager();
  const auto& readings = history();
  static const char* const kCountries[] = {"DE", "US", "JP"};
  vantaline::RegionSettingsManager::shared().loadRegionSettings(kCountries[state.range(0)]);
  size_t named = 0;
  for (auto _ : state) {
    named = 0;
    for (const auto& r : readings)
      named += !bp.categoryText(r).empty();
  }
  if (named != readings.size())
    state.SkipWithError("a reading was not named");
  countPerReading(state, readings.size(), named);
}
BENCHMARK(BM_CategoryText)
    ->Name("BloodPressureBench/BM_CategoryText")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace blood_pressure_bench
