// Compressed blood-pressure history view model on 9,000 readings (five a day for 1,800 days, every
// tenth a Quorel reading of three measurements, every fifth reading of the night nocturnal),
// handed to the model in memory as one loaded period. Measured, in ms per call: the data source
// of each period type (the hour axis of `all` over five years included), the chart entries of
// each series on the yearly axis, the period keys of the hour axis, and one page load.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace bp_compressed_history_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::DataSetType;
using vantaline::HistoryBloodPressureCompressedViewModel;
using vantaline::ReadingFetchType;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;

// The first call does all the setup and builds the list inside the static's initialiser; later
// calls return the same list. Benchmarks reach it through loadedModel() before their timed loops,
// so this one-off cost stays out of the figures.
const std::vector<BloodPressure>& allReadings() {
  static const std::vector<BloodPressure> list = [] {
    const auto folder = platform::files::makeTemporaryDirectory("bp-compressed-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // The readings are never written to this database; they stay in the returned vector.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Cuts the time back to 00:00 UTC, so the hours below count from UTC midnight, not from
    // midnight in Berlin.
    const int64_t today = nowMs - nowMs % kDayMs;
    const int hours[kPerDay] = {2, 9, 13, 18, 22};
    std::vector<BloodPressure> out;
    int index = 0;
    // Runs from the oldest day to yesterday, and the hours ascend too, so the list is ordered by
    // start date and today has no readings.
    for (int day = kDays; day >= 1; --day) {
      const int64_t midnight = today - day * kDayMs;
      for (int hour : hours) {
        BloodPressure r;
        r.setStartDate(midnight + hour * 3'600'000);
        r.setTimeZone("3600");
        r.updateMeasurementLocalDate();
        // The values cycle with index: at 45, systolic is 110 + 5 = 115, diastolic 70 + 5 = 75 and
        // pulse 60 + 15 = 75.
        r.setSystolic(110 + index % 40);
        r.setDiastolic(70 + index % 20);
        r.setPulse(60 + index % 30);
        r.setMeasurementMode(hour == 2 && day % 5 == 0 ? 3 : 1);
        // With five readings a day, index is a multiple of ten only at hour 2 of even-numbered
        // days. Days divisible by ten are therefore both Quorel and mode 3.
        if (index % 10 == 0) {
          std::vector<vantaline::BloodPressureWithQuorel> members(3);
          for (int i = 0; i < 3; ++i) {
            // Members start one minute apart and are numbered from 1; a reading of 110 gets
            // systolic values 110, 111 and 112.
            members[i].setStartDate(r.startDate() + i * 60'000);
            members[i].setConsecutiveMeasurement(i + 1);
            members[i].setSystolic(r.systolic() + i);
            members[i].setDiastolic(r.diastolic());
          }
          r.setQuorel(members);
        }
        out.push_back(r);
        // A second reading in the same night hour opens that hour up on the hour axis.
        if (hour == 2 && day % 5 == 0) {
          // The copy keeps the values, the mode and any Quorel members; only its start moves, to
          // 02:20, so the local date is updated again. It does not advance index, so the cycles
          // above stay in step, and it adds 360 entries to the 9,000.
          BloodPressure second = r;
          second.setStartDate(r.startDate() + 20 * 60'000);
          second.updateMeasurementLocalDate();
          out.push_back(second);
        }
        ++index;
      }
    }
    return out;
  }();
  return list;
}

std::shared_ptr<HistoryBloodPressureCompressedViewModel> loadedModel(ReadingFetchType type) {
  const auto& list = allReadings();
  auto model = HistoryBloodPressureCompressedViewModel::create();
  model->fetchType = type;
  model->readings = list;
  return model;
}

void BM_BuildDataSource(benchmark::State& state) {
  // The argument is the raw enum value, so renumbering ReadingFetchType would change which periods
  // are measured.
  const auto type = static_cast<ReadingFetchType>(state.range(0));
  auto model = loadedModel(type);
  for (auto _ : state) {
    model->buildDataSource(vantaline::GraphType::bloodPressure);
    benchmark::DoNotOptimize(model->dataSourceArray.size());
  }
  // Read after the loop, so it reports the size left by the last build.
  state.counters["positions"] = static_cast<double>(model->dataSourceArray.size());
}
BENCHMARK(BM_BuildDataSource)
    ->Name("BpCompressedHistoryBench/BM_BuildDataSource")
    ->ArgName("fetchType")
    ->DenseRange(2, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_BuildChartEntries(benchmark::State& state) {
  auto model = loadedModel(ReadingFetchType::yearly);
  // Built once outside the loop, so only the entries are timed.
  model->buildDataSource(vantaline::GraphType::bloodPressure);
  const auto series = static_cast<DataSetType>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(model->buildChartEntries(series).size());
}
BENCHMARK(BM_BuildChartEntries)
    ->Name("BpCompressedHistoryBench/BM_BuildChartEntries")
    ->ArgName("series")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Works straight from the loaded readings, with no data source built first.
void BM_ReadingDateKeys(benchmark::State& state) {
  auto model = loadedModel(ReadingFetchType::all);
  for (auto _ : state)
    benchmark::DoNotOptimize(model->readingDateKeys(false).size());
}
BENCHMARK(BM_ReadingDateKeys)
    ->Name("BpCompressedHistoryBench/BM_ReadingDateKeys")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LoadNextPage(benchmark::State& state) {
  auto model = loadedModel(ReadingFetchType::weekly);
  // Paging is reset once, not per iteration, so each call continues from the state the previous
  // one left.
  model->resetPaging();
  for (auto _ : state)
    model->loadNextPage();
  state.counters["pageSize"] = static_cast<double>(model->pageSize());
}
BENCHMARK(BM_LoadNextPage)
    ->Name("BpCompressedHistoryBench/BM_LoadNextPage")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

}  // namespace bp_compressed_history_bench
