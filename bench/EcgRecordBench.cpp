// ECG recordings on the app's database: 1,500 recordings (one every eight hours over 500 days;
// single-lead, six-lead and combined-monitor recorders, some starred, guests', with over-reads,
// "afib" or "normal") in an encrypted file of the app's layout, half of them waiting for upload.
// Measured: the history's filtered query per filter, the latest recording of each device group,
// the next upload batch of 100 (as sync dictionaries), and one trace image of a synthesised
// ten-second recording (drawn, encoded and written).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RitmovaKitLite.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "shell/AppRecords.h"
#include "tests/EcgTestSupport.h"

namespace ecg_record_bench {

namespace {

using vantaline::EKGRecord;

constexpr int kRecordings = 1500;
// 28,800,000 ms. It is 64-bit because the oldest recording lies 1500 steps back, 43,200,000,000
// ms, which is beyond 32 bits.
constexpr int64_t kEightHours = 8 * 3600000;
const std::string kKeyHex(64, 'e');

struct Fixture {
  std::filesystem::path folder;
  int64_t nowMs = 0;
  EKGRecord traced;
};

// Built on the first call and then shared, so every benchmark reads the same rows and the set-up
// stays outside the timed loops. It also sets the process-wide sandbox root and default database
// configuration, which is why each benchmark calls it before touching the database, even when it
// ignores the result.
const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    f.folder = platform::files::makeTemporaryDirectory("ecg-record-bench");
    platform::Sandbox::setRoot(f.folder);
    platform::db::Configuration configuration;
    configuration.fileURL = f.folder / "recordings.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // Has to come before the open below, which takes no arguments and so has no other source for
    // the path, key and schema.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    cloud->isRegionCloudCapable = true;
    cloud->cloudUserFromProfile = true;
    // The cast drops the fraction first, so the time is a whole second expressed in milliseconds.
    f.nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const char* types[] = {vantaline::KVQDeviceTypeMobile, vantaline::KVQDeviceTypeQuillon,
                           vantaline::KVQDeviceTypeTessaroOne};
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      for (int i = 0; i < kRecordings; ++i) {
        EKGRecord r;
        r.setUuid("bench-" + std::to_string(i));
        // The i + 1 puts the newest recording eight hours ago rather than at the present moment,
        // and the oldest exactly 500 days back.
        r.setMeasurementDate(f.nowMs - int64_t{i + 1} * kEightHours);
        r.setMeasurementLocalDate(r.measurementDate());
        r.setTimeZone("0");
        vantaline::EKGDevice device;
        device.setDeviceType(types[i % 3]);
        r.setDevice(device);
        vantaline::EKGRecordingConfig config;
        config.setDeviceType(types[i % 3]);
        r.setConfig(config);
        vantaline::EKGEvaluation evaluation;
        // The cycles 3, 4, 5, 7 and 11 share no factor, so any two traits also occur together. Of
        // 1500 rows, 375 are "afib", 300 starred, 215 guests' and 137 have an over-read.
        evaluation.setPaiResult(i % 4 == 0 ? "afib" : "normal");
        evaluation.setAverageHeartRate(60 + i % 40);
        r.setEvaluationResult(evaluation);
        r.setStarredByUser(i % 5 == 0);
        r.setIsGuestUser(i % 7 == 0);
        if (i % 11 == 0)
          r.setOverReads({vantaline::EKGOverReads()});
        r.setUpdatedTimestamp(f.nowMs);
        // Zero marks a row as waiting for upload, which gives 750 of them. Every "afib" row has an
        // even index, so all of those are among the waiting ones.
        r.setSyncTimestamp(i % 2 == 0 ? 0 : f.nowMs);
        database->add(r, platform::db::UpdatePolicy::all);
      }
    });
    // Stops the whole run, because timings over an empty database would mean nothing.
    if (!written)
      std::abort();
    // This record is never added to the database; it goes straight to the trace image benchmark
    // and so does not change the row counts.
    f.traced.setUuid("traced");
    f.traced.setOriginalPath(apptest::writeSyntheticRecording(f.folder / "traced.jkw"));
    vantaline::EKGRecordingConfig config;
    config.setDeviceType(vantaline::KVQDeviceTypeMobile);
    config.setFilterType(2);
    f.traced.setConfig(config);
    return f;
  }();
  return made;
}

// Filters: 0 none, 1 starred, 2 guests, 3 "AFIB", 4 over-reads, 5 a year of dates.
void BM_FilteredRecords(benchmark::State& state) {
  const Fixture& f = fixture();
  auto database = *platform::db::Database::open();
  const int filter = static_cast<int>(state.range(0));
  size_t rows = 0;
  for (auto _ : state) {
    // An empty optional leaves that criterion out, so filter 0 passes none. The year in filter 5
    // reaches back over 1,095 recording dates, the oldest exactly on its lower bound. The LL
    // suffix matters: 365 days in milliseconds do not fit in 32 bits.
    auto found = EKGRecord::filteredRecords(
        false, filter == 5 ? std::optional<int64_t>(f.nowMs - 365 * 86400000LL) : std::nullopt,
        filter == 5 ? std::optional<int64_t>(f.nowMs) : std::nullopt,
        filter == 1 ? std::optional<bool>(true) : std::nullopt,
        filter == 2 ? std::optional<bool>(true) : std::nullopt,
        filter == 3 ? std::optional<std::string>("AFIB") : std::nullopt,
        filter == 4 ? std::optional<bool>(true) : std::nullopt, false, *database);
    // A failed query is counted as 0 rows instead of ending the run, so check this counter before
    // comparing times.
    rows = found ? found->size() : 0;
    benchmark::DoNotOptimize(found);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FilteredRecords)
    ->Name("EcgRecordBench/BM_FilteredRecords")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond);

// 0: the stand-alone recorders, 1: the combined monitor's.
void BM_LatestRecord(benchmark::State& state) {
  fixture();
  auto database = *platform::db::Database::open();
  for (auto _ : state)
    benchmark::DoNotOptimize(EKGRecord::latestRecord(state.range(0) == 1, *database));
}
BENCHMARK(BM_LatestRecord)
    ->Name("EcgRecordBench/BM_LatestRecord")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Takes no database argument, so the fixture must have set the default configuration first. The
// loop itself marks nothing as sent.
void BM_RecordsForUpload(benchmark::State& state) {
  fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::EKGDataManager::shared().recordsForUpload(100));
}
BENCHMARK(BM_RecordsForUpload)
    ->Name("EcgRecordBench/BM_RecordsForUpload")
    ->Unit(benchmark::kMillisecond);

void BM_TraceImage(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::EKGDataManager::shared().makeTraceImage(f.traced));
}
BENCHMARK(BM_TraceImage)->Name("EcgRecordBench/BM_TraceImage")->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ecg_record_bench
