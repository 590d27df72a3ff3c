// The sleep history on ten years of nights (3,650) in an encrypted file of the app's layout.
// Measured, in ms per call: the compact screen's ten-year custom range (the model's load with
// its rows, bars and day sections, then the list's first frame asking every section's title and
// rows, and the graph's update); the extended history's first page (the nights read, the newest
// 50 taken and their rows and bars built) and one further page.
#include <benchmark/benchmark.h>

#include <string>

#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistoryViewModel.h"

namespace sleep_history_bench {

namespace {

// Builds one database of synthetic nights and times the sleep history's view model and graph
// against it. Every benchmark calls prepare() first; the first call fills the store and later
// calls reuse it. The compact benchmark builds a new model per iteration but keeps one graph,
// while the two extended ones start from firstPage(), which reads the nights, starts paging and
// builds the first rows.
constexpr int64_t kDayMs = 86'400'000;
constexpr int kNights = 3650;

// Gives 06:00 GMT of the previous day, so the newest night has ended whatever the hour of the run.
// At 03:00 on the 10th, the remainder step yields midnight of the 10th, and adding six hours less
// one day yields 06:00 on the 9th.
int64_t thisMorning() {
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
  return now - now % kDayMs + 6 * 3'600'000 - kDayMs;
}

void prepare() {
  // The static's initialiser runs once per process. If it throws, the static stays uninitialised
  // and the next prepare() runs the whole setup again.
  static const bool prepared = [] {
    const auto folder = platform::files::makeTemporaryDirectory("sleep-history-bench");
    platform::Sandbox::setRoot(folder);
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    vantaline::registerApplicationClassesAndRecords();
    vantaline::installApplicationServices();
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "sleep.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 's'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    // Must come before open(), which takes no argument and so relies on this default.
    platform::db::Configuration::setDefaultConfiguration(configuration);
    auto database = *platform::db::Database::open();
    auto written = database->writeSilently([&] {
      for (int i = 0; i < kNights; ++i) {
        vantaline::Sleep night;
        night.setEndDate(thisMorning() - i * kDayMs);
        night.setStartDate(night.endDate() - 8 * 3'600'000);
        // Runs from 360 to 479, staying below the 480 that the motion slots of the eight-hour
        // night span.
        night.setTotalSleepTime(360 + i % 120);
        night.setTimeZone("0");
        std::vector<std::vector<int64_t>> slots;
        // 96 slots of width 5 cover 0 to 480 without gaps: {0, 5, 0}, {5, 10, 1}, up to {475, 480,
        // 2}.
        for (int64_t slot = 0; slot < 96; ++slot)
          slots.push_back({slot * 5, slot * 5 + 5, slot % 3});
        night.setBodyMotionSlots(slots);
        night.updateMeasurementLocalDates();
        database->add(night, platform::db::UpdatePolicy::all);
      }
    });
    if (!written)
      throw std::runtime_error("the bench's nights were not written");
    return true;
  }();
  (void)prepared;
}

void BM_CompactTenYearCustomRange(benchmark::State& state) {
  prepare();
  auto graph = std::make_shared<vantaline::SleepHistoryGraphView>();
  graph->setUpChart();
  const platform::Date end = platform::Clock::now();
  // 3652 days reach past the oldest night at any time of day: that night starts at 22:00, 3651
  // days before today, and the range opens before that day has ended.
  const platform::Date start(end.timeIntervalSince1970 - 3652.0 * 86'400);
  size_t rows = 0;
  for (auto _ : state) {
    auto model = std::make_shared<vantaline::SleepHistoryViewModel>();
    model->readingFetchType = vantaline::ReadingFetchType::custom;
    model->readingStartDate = start;
    model->readingEndDate = end;
    model->loadReadings();
    // Reset per iteration, so the "nights" counter shows one load's rows and not the sum of three.
    rows = 0;
    // Asks for at least one section, even when the model has none.
    const int sections = std::max<int>(1, static_cast<int>(model->daySections().size()));
    for (int section = 0; section < sections; ++section) {
      benchmark::DoNotOptimize(model->sectionTitle(section));
      rows += model->sectionRows(section).size();
    }
    graph->viewModel = model;
    graph->update(model->barChartDataEntries, model->singleSleepViewModels, model->graphHighLights);
    benchmark::DoNotOptimize(graph->historyGraphView->data());
  }
  state.counters["nights"] = static_cast<double>(rows);
}
BENCHMARK(BM_CompactTenYearCustomRange)
    ->Name("SleepHistoryBench/BM_CompactTenYearCustomRange")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

std::shared_ptr<vantaline::SleepHistoryViewModel> firstPage() {
  auto model = std::make_shared<vantaline::SleepHistoryViewModel>();
  auto database = vantaline::Sleep::openDefaultDatabase("bench");
  // A failed read becomes an empty list, so it would show up as a very short time and not as an
  // error.
  model->dataEntries =
      vantaline::Sleep::fetchUpToToday(true, *database).value_or(std::vector<vantaline::Sleep>());
  // Paging starts from dataEntries, so the nights are assigned first, and the rows are built last.
  model->startPaging();
  model->buildSleepViewModels(true);
  return model;
}

void BM_ExtendedFirstPage(benchmark::State& state) {
  prepare();
  for (auto _ : state)
    benchmark::DoNotOptimize(firstPage()->singleSleepViewModels.size());
}
BENCHMARK(BM_ExtendedFirstPage)
    ->Name("SleepHistoryBench/BM_ExtendedFirstPage")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_ExtendedNextPage(benchmark::State& state) {
  prepare();
  auto model = firstPage();
  for (auto _ : state) {
    // The model moves on one page per iteration. Once the pages run out a new first page is made
    // with the timer paused, so only further pages are timed.
    if (!model->canLoadNextPage()) {
      state.PauseTiming();
      model = firstPage();
      state.ResumeTiming();
    }
    model->loadNextPage();
    model->buildSleepViewModels(true);
    benchmark::DoNotOptimize(model->barChartDataEntries->entryCount());
  }
}
BENCHMARK(BM_ExtendedNextPage)
    ->Name("SleepHistoryBench/BM_ExtendedNextPage")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

}  // namespace sleep_history_bench
