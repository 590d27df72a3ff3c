// The activity history screens' graphs on five years of device days and five years of
// health-store days (1,825 each) in an encrypted file of the app's layout, in an EXTENDED region's
// form (the whole history, paged 50 days at a time). Measured, in ms per call: the extended
// history up to its first frame (the model's load, its period chart and the extended graph's
// update); one more page when the oldest bars are reached (the page, the chart rebuilt and the
// graph updated); and one frame of the compact graph whose highest day walks 60,000 steps (its
// update and every left-axis label formatted, as a draw asks for them).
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
#include "vitals/activity/ActivityHistoryGraphs.h"
#include "vitals/activity/ActivityHistoryViewModel.h"

namespace activity_history_bench {

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int kDays = 1825;

template <class T>
T measure(int64_t start, double value) {
  T made;
  made.setStartDate(start);
  made.setMeasurement(value);
  return made;
}

void prepare() {
  static const bool prepared = [] {
    const auto folder = platform::files::makeTemporaryDirectory("activity-history-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "activity.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'h'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
    const int64_t today = now - now % kDayMs;
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      for (int day = 0; day < kDays; ++day) {
        const int64_t start = today - day * kDayMs;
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
    });
    if (!written)
      throw std::runtime_error("the bench's days were not written");
    return true;
  }();
  (void)prepared;
}

std::shared_ptr<vantaline::ActivityHistoryViewModel> wholeHistory() {
  auto model = std::make_shared<vantaline::ActivityHistoryViewModel>();
  model->readingType = vantaline::ReadingFetchType::all;
  model->readingStartDate.reset();
  model->readingEndDate.reset();
  model->loadReadings();
  model->startPaging();
  return model;
}

void BM_ExtendedHistoryFirstFrame(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    auto model = wholeHistory();
    model->buildPeriodChart();
    auto graph = vantaline::HistoryActivityExtendedGraphView::create();
    graph->update(model);
    benchmark::DoNotOptimize(graph->activityGraphView->data());
  }
}
BENCHMARK(BM_ExtendedHistoryFirstFrame)
    ->Name("ActivityHistoryBench/BM_ExtendedHistoryFirstFrame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PageAtTheLeftEnd(benchmark::State& state) {
  prepare();
  auto model = wholeHistory();
  model->buildPeriodChart();
  auto graph = vantaline::HistoryActivityExtendedGraphView::create();
  graph->update(model);
  for (auto _ : state) {
    if (model->readingsDataSource.size() >= model->activityReadingList.size()) {
      state.PauseTiming();
      model->startPaging();
      state.ResumeTiming();
    }
    graph->activityGraphView->moveViewToX(0);
    graph->chartTranslated(*graph->activityGraphView, 0, 0);
  }
  state.counters["days"] = static_cast<double>(model->activityReadingList.size());
}
BENCHMARK(BM_PageAtTheLeftEnd)
    ->Name("ActivityHistoryBench/BM_PageAtTheLeftEnd")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_CompactGraphFrameAt60000Steps(benchmark::State& state) {
  prepare();
  auto model = std::make_shared<vantaline::ActivityHistoryViewModel>();
  model->activities.clear();
  for (int i = 0; i < 7; ++i) {
    vantaline::Activity day;
    day.setSteps(measure<vantaline::ActivitySteps>(i * kDayMs, i == 3 ? 60000 : 8000));
    model->activities.push_back(
        std::make_shared<vantaline::HistoryActivityData>(vantaline::ActivityReading(day)));
  }
  model->userGoals = 10000;
  model->buildGoalChart();
  auto graph = std::make_shared<vantaline::ActivityHistoryGraphView>();
  graph->setUpChart();
  for (auto _ : state) {
    graph->update(model);
    auto& axis = *graph->activityGraphView->leftAxis();
    axis.calculate(0, axis.axisMaximum());
    axis.computeEntries(axis.axisMinimum(), axis.axisMaximum());
    size_t shown = 0;
    for (double value : axis.entries())
      shown += !axis.valueFormatter()->stringForValue(value, axis).empty();
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_CompactGraphFrameAt60000Steps)
    ->Name("ActivityHistoryBench/BM_CompactGraphFrameAt60000Steps")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace activity_history_bench
