// The activity lists on the app's database: five years of device days and five years of days
// read from the health store (1,825 each, one a day), plus one device day at start 0, in an
// encrypted file of the app's layout. Measured, in ms per call: every day merged oldest first
// and newest first, and a week, a month and five years of the days of a range merged; beside
// each range, the two raw range queries the merge reads (device days and health-store days), so
// that the merge's cost over its reads is the ratio of the two figures. The history screen's model
// on the same ranges (a week, a month as custom periods, and every day): its load (the merge,
// the days with steps, most recent first, and its chart or first page), and the period chart
// built from the loaded days; each over BM_RawRange of its range gives its cost over the reads.
#include <benchmark/benchmark.h>

#include <string>

#include "data/DataManager.h"
#include "health/AppleHealthActivity.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/activity/ActivityHistoryViewModel.h"

namespace activity_data_bench {

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 1825;
const std::string kKeyHex(64, 'a');

int64_t& todayMs() {
  static int64_t today = 0;
  return today;
}

template <class T>
T measure(int64_t start, double value) {
  T made;
  made.setStartDate(start);
  made.setMeasurement(value);
  return made;
}

void prepare() {
  static const bool prepared = [] {
    const auto folder = platform::files::makeTemporaryDirectory("activity-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "activity.db";
    configuration.encryptionKey = platform::Data::fromString(kKeyHex);
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
    todayMs() = now - now % kDayMs;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      for (int day = 0; day < kDays; ++day) {
        const int64_t start = todayMs() - day * kDayMs;
        vantaline::Activity device;
        device.setStartDate(start);
        device.setSteps(measure<vantaline::ActivitySteps>(start, 3000 + day % 7000));
        device.setCalories(measure<vantaline::ActivityCalories>(start, 200));
        device.setDistance(measure<vantaline::ActivityDistance>(start, 2.5));
        database->add(device, platform::db::UpdatePolicy::all);
        vantaline::AppleHealthActivity health;
        health.setStartDate(start + 3600000);
        health.setSteps(
            measure<vantaline::AppleHealthActivitySteps>(start + 3600000, 2000 + day % 9000));
        database->add(health, platform::db::UpdatePolicy::all);
      }
      vantaline::Activity unreadable;
      unreadable.setSteps(measure<vantaline::ActivitySteps>(0, 10));
      database->add(unreadable, platform::db::UpdatePolicy::all);
    });
    if (!written)
      throw std::runtime_error("the bench's days were not written");
    return true;
  }();
  (void)prepared;
}

platform::Date daysAgo(int days) {
  return platform::Date(static_cast<double>(todayMs() - days * kDayMs) / 1000);
}

void BM_AllActivities(benchmark::State& state) {
  prepare();
  const bool ascending = state.range(0) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::ActivityDataManager::shared().allActivities(ascending));
}
BENCHMARK(BM_AllActivities)
    ->Name("ActivityDataBench/BM_AllActivities")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_MergedRange(benchmark::State& state) {
  prepare();
  const auto from = daysAgo(static_cast<int>(state.range(0)) - 1);
  const auto to = platform::Date(static_cast<double>(todayMs() + kDayMs - 1000) / 1000);
  for (auto _ : state)
    benchmark::DoNotOptimize(vantaline::ActivityDataManager::shared().activities(from, to, true));
}
BENCHMARK(BM_MergedRange)
    ->Name("ActivityDataBench/BM_MergedRange")
    ->Arg(7)
    ->Arg(31)
    ->Arg(kDays)
    ->Unit(benchmark::kMillisecond);

void BM_RawRange(benchmark::State& state) {
  prepare();
  const int64_t from = todayMs() - (state.range(0) - 1) * kDayMs;
  const int64_t to = todayMs() + kDayMs;
  for (auto _ : state) {
    auto database = *platform::db::Database::open();
    benchmark::DoNotOptimize(vantaline::Activity::activities(from, to, true, *database));
    benchmark::DoNotOptimize(
        vantaline::AppleHealthActivity::records(from, to, true, database.get()));
  }
}
BENCHMARK(BM_RawRange)
    ->Name("ActivityDataBench/BM_RawRange")
    ->Arg(7)
    ->Arg(31)
    ->Arg(kDays)
    ->Unit(benchmark::kMillisecond);

// The history model on the last `days` days: a custom period ending today, or every day.
void showRange(vantaline::ActivityHistoryViewModel& model, int days) {
  if (days >= kDays) {
    model.readingType = vantaline::ReadingFetchType::all;
    return;
  }
  model.readingType = vantaline::ReadingFetchType::custom;
  model.readingStartDate = daysAgo(days - 1);
  model.readingEndDate = platform::Date(static_cast<double>(todayMs() + kDayMs - 1000) / 1000);
}

void BM_HistoryLoad(benchmark::State& state) {
  prepare();
  vantaline::ActivityHistoryViewModel model;
  showRange(model, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    model.loadReadings();
    benchmark::DoNotOptimize(model.readingsDataSource.data());
  }
  state.counters["days"] = static_cast<double>(model.activities.size());
}
BENCHMARK(BM_HistoryLoad)
    ->Name("ActivityDataBench/BM_HistoryLoad")
    ->Arg(7)
    ->Arg(31)
    ->Arg(kDays)
    ->Unit(benchmark::kMillisecond);

void BM_PeriodChart(benchmark::State& state) {
  prepare();
  vantaline::ActivityHistoryViewModel model;
  showRange(model, static_cast<int>(state.range(0)));
  model.loadReadings();
  if (model.readingsDataSource.empty()) {
    state.SkipWithError("no day was loaded");
    return;
  }
  for (auto _ : state) {
    model.buildPeriodChart();
    benchmark::DoNotOptimize(model.barChartDataEntries.get());
  }
  state.counters["bars"] = static_cast<double>(model.graphHighLights.size());
}
BENCHMARK(BM_PeriodChart)
    ->Name("ActivityDataBench/BM_PeriodChart")
    ->Arg(7)
    ->Arg(31)
    ->Arg(kDays)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace activity_data_bench
