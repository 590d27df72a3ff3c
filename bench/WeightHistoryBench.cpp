// Weight history on 9,000 readings (five a day for 1,800 days) stored in an encrypted database.
// Measured, in ms per call: the extended history's full reload from the database; its data
// source and weight chart entries per period type (what the graph draws first); paging from the
// newest page to the oldest with the list rebuilt after each page; the compact history's week and
// month loads.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/DataManager.h"
#include "data/Weight.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "vitals/weight/HistoryWeightCompressedViewModel.h"
#include "vitals/weight/HistoryWeightViewModel.h"

namespace weight_history_bench {

namespace {

using vantaline::HistoryWeightCompressedViewModel;
using vantaline::ReadingFetchType;

constexpr int64_t kDayMs = 86'400'000;
constexpr int kDays = 1800;
constexpr int kPerDay = 5;

// Fills the database on the first call only; later calls find the static made, whatever the first
// one returned. The default configuration is set before open(), which takes its file, key and
// schema from there.
void storeReadings() {
  static const bool stored = [] {
    const auto folder = platform::files::makeTemporaryDirectory("weight-history-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'w'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    // The region is held by a shared manager, so this choice stays in force for every benchmark
    // that runs afterwards.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    const int64_t nowMs = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t today = nowMs - nowMs % kDayMs;
    // UTC hours. The stored offset of 3,600 s adds one hour, so the latest reading is at 23:00 and
    // all five stay on one local day.
    const int hours[kPerDay] = {6, 9, 13, 18, 22};
    auto database = platform::db::Database::open();
    if (!database)
      return false;
    int index = 0;
    auto written = (*database)->write([&] {
      for (int day = kDays; day >= 1; --day)
        for (int hour : hours) {
          vantaline::Weight w;
          w.setStartDate(today - day * kDayMs + hour * 3'600'000);
          w.setTimeZone("3600");
          w.updateMeasurementLocalDate();
          // Climbs from 68.0 to 71.9 and starts over after 40 readings, every eight days.
          w.setMeasurement(68 + (index % 40) * 0.1);
          w.setBodyFatPercentage(20 + index % 7);
          // The cycle of five matches the five readings a day, so each hour keeps its value: 30 at
          // 06:00 UTC, 34 at 22:00 UTC, on every day.
          w.setSkeletalMusclePercentage(30 + index % 5);
          (*database)->add(w, platform::db::UpdatePolicy::all);
          ++index;
        }
    });
    return static_cast<bool>(written);
  }();
  (void)stored;
}

// Each pass reads from the database again on the same model. The counter takes weightDataReadings,
// the full set, while readingsArr holds just the pages loaded so far.
void BM_ExtendedReload(benchmark::State& state) {
  storeReadings();
  auto model = std::make_shared<HistoryWeightCompressedViewModel>();
  for (auto _ : state) {
    model->reloadReadings();
    benchmark::DoNotOptimize(model->readingsArr.size());
  }
  state.counters["readings"] = static_cast<double>(model->weightDataReadings.size());
}
BENCHMARK(BM_ExtendedReload)
    ->Name("WeightHistoryBench/BM_ExtendedReload")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// What the graph draws first for a period type: the positions and the weight entries of the
// first page.
void BM_FirstDrawing(benchmark::State& state) {
  storeReadings();
  auto model = std::make_shared<HistoryWeightCompressedViewModel>();
  // Set before the reload, so that the readings are loaded with the period type already chosen.
  model->readingType = static_cast<ReadingFetchType>(state.range(0));
  model->reloadReadings();
  for (auto _ : state) {
    // The positions come first and the entries after them, in the same order as in the graph
    // benchmark; here both are timed together, while the reload above is not.
    model->buildDataSource(false);
    benchmark::DoNotOptimize(model->chartEntries(vantaline::WeightDataSetType::weight).size());
  }
  state.counters["positions"] = static_cast<double>(model->dataSourceArray.size());
}
BENCHMARK(BM_FirstDrawing)
    ->Name("WeightHistoryBench/BM_FirstDrawing")
    ->ArgName("fetchType")
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Times a whole walk through the pages. The list is rebuilt after each page, so the rebuilds work
// on ever more readings and the later pages weigh more in the total.
void BM_PagingToTheOldest(benchmark::State& state) {
  storeReadings();
  auto model = std::make_shared<HistoryWeightCompressedViewModel>();
  model->readingType = ReadingFetchType::weekly;
  model->reloadReadings();
  int pages = 0;
  for (auto _ : state) {
    // Every pass must go back to the first page. Without this the second pass would find all
    // readings loaded, skip the loop and measure nothing.
    model->resetPagination();
    // The page left by the reset counts as the first, so a history that fits on one page reports
    // 1.
    pages = 1;
    // Ends once the loaded part is as long as the full set. This depends on paginateReadings()
    // adding at least one reading per call while some are left.
    while (model->readingsArr.size() < model->weightDataReadings.size()) {
      model->paginateReadings();
      model->rebuildHistoryList();
      ++pages;
    }
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PagingToTheOldest)
    ->Name("WeightHistoryBench/BM_PagingToTheOldest")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_CompactPeriod(benchmark::State& state) {
  storeReadings();
  vantaline::HistoryWeightViewModel model;
  const auto type = static_cast<ReadingFetchType>(state.range(0));
  model.readingType = type;
  // The dates of the period are worked out once, before the loop, so the timed part is only the
  // load for a fixed range.
  model.setPeriodDates(type);
  for (auto _ : state) {
    model.loadReadings();
    benchmark::DoNotOptimize(model.weightReadings.size());
  }
}
BENCHMARK(BM_CompactPeriod)
    ->Name("WeightHistoryBench/BM_CompactPeriod")
    ->ArgName("fetchType")
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

}  // namespace weight_history_bench
