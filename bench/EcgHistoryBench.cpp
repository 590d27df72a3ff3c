// The ECG history list on the app's database: 3,000 readings of the combined monitor (half of
// them taken with a recording) and 1,500 recordings (1,500 linked, so one row each, with every
// fifth starred, guest, possible AFib or reviewed). Measured, in ms per call: loading the
// combined list without filter, and rebuilding it for each filter option of the bundle's kinds.
// Each figure is also given as the user counter "cpu_ms": the thread's CPU milliseconds per call.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/HistoryEKGViewModel.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "shell/AppHistoryEKGServices.h"
#include "shell/AppRecords.h"

namespace ecg_history_bench {

namespace {

constexpr int kReadings = 3000;
constexpr int kRecordings = 1500;
const std::string kKeyHex(64, 'e');

void makeFixture() {
  static const bool made = [] {
    const auto folder = platform::files::makeTemporaryDirectory("ecg-history-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "ecg-history.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::HistoryEKGServices::install(std::make_shared<vantaline::AppHistoryEKGServices>());

    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      for (int i = 0; i < kReadings; ++i) {
        const int64_t start = now - static_cast<int64_t>(i + 1) * 3600000;
        vantaline::BloodPressure reading;
        reading.setStartDate(start);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(118 + i % 20);
        reading.setDiastolic(76 + i % 10);
        reading.setDeviceModel("RQ-4410T_E3");
        reading.setDeviceLocalName(i % 2 ? "Nodarvix_00000151D1" : "Nodarvix_00000251D1");
        if (i % 2 == 0)
          reading.setEkgID("ecg-" + std::to_string(i / 2));
        database->add(reading);
      }
      for (int i = 0; i < kRecordings; ++i) {
        const int64_t measured = now - static_cast<int64_t>(2 * i + 1) * 3600000;
        vantaline::EKGRecord record;
        record.setUuid("ecg-" + std::to_string(i));
        vantaline::EKGDevice device;
        device.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
        record.setDevice(device);
        record.setTimeZone("0");
        record.setMeasurementDate(measured);
        record.setMeasurementLocalDate(measured);
        record.setDuration(30000);
        record.setStarredByUser(i % 5 == 0);
        record.setIsGuestUser(i % 5 == 1);
        vantaline::EKGEvaluation evaluation;
        evaluation.setPaiVersion("1");
        evaluation.setPaiResult(i % 5 == 2 ? "afib" : "normal");
        evaluation.setAverageHeartRate(70);
        record.setEvaluationResult(evaluation);
        database->add(record);
      }
    });
    if (!written)
      throw std::runtime_error(written.error().description());
    return true;
  }();
  (void)made;
}

// The CPU time of the calling thread, in milliseconds.
double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Sets "cpu_ms" to the CPU milliseconds per iteration since `start`.
void reportMilliseconds(benchmark::State& state, double start) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = iterations > 0 ? (threadCpuMilliseconds() - start) / iterations : 0.0;
}

void BM_LoadCombinedHistory(benchmark::State& state) {
  makeFixture();
  size_t rows = 0;
  const double start = threadCpuMilliseconds();
  for (auto _ : state) {
    vantaline::HistoryEKGViewModel model;
    model.loadReadings();
    rows = model.ekgAndBpReadingsList.size();
    benchmark::DoNotOptimize(model.ekgAndBpReadingsList.data());
  }
  reportMilliseconds(state, start);
  state.counters["rows"] = static_cast<double>(rows);
}

// The filter options of the bundle's kinds, by the benchmark's argument.
const std::vector<vantaline::EKGFilterOption>& options() {
  static const std::vector<vantaline::EKGFilterOption> all{
      {"All", "None", 0},      {"Starred", "Favorite", 1}, {"Possible AFib", "EKGType", 2},
      {"Mine", "UserType", 4}, {"Guest", "UserType", 5},   {"Reviewed", "AnalysisReport", 6}};
  return all;
}

void BM_FetchFilteredReadings(benchmark::State& state) {
  makeFixture();
  const auto& option = options()[static_cast<size_t>(state.range(0))];
  state.SetLabel(option.optionType + " " + std::to_string(option.optionid));
  size_t rows = 0;
  const double start = threadCpuMilliseconds();
  for (auto _ : state) {
    vantaline::HistoryEKGViewModel model;
    model.selectedFilterOption = option;
    model.fetchFilteredReadings();
    rows = model.ekgAndBpReadingsList.size();
    benchmark::DoNotOptimize(model.ekgAndBpReadingsList.data());
  }
  reportMilliseconds(state, start);
  state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_LoadCombinedHistory)
    ->Name("EcgHistoryBench/BM_LoadCombinedHistory")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchFilteredReadings)
    ->Name("EcgHistoryBench/BM_FetchFilteredReadings")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond);

}  // namespace ecg_history_bench
