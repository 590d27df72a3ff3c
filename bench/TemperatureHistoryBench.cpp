// The temperature history graph over 9,000 readings (four a day for 2,250 days, Tokyo time), in
// ms per step: opening the graph to its first frame (slots, points, axes, the y range of the
// window and one drawing of the chart) for the day and week views, one drag step (a move by one
// slot, the window's dates and the y range recomputed for the readings in view), a page added at
// the left end with the rebuild that keeps the readings in view, and a unit toggle with the
// rebuild at the same position.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/DataManager.h"
#include "history/HistoryClasses.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/BitmapContext.h"
#include "shell/AppRecords.h"
#include "vitals/temperature/HistoryTemperatureCompressedGraphView.h"

namespace temperature_history_bench {

namespace {

using vantaline::HistoryTemperatureCompressedGraphView;
using vantaline::HistoryTemperatureViewModel;
using vantaline::ReadingFetchType;
using vantaline::Temperature;

constexpr int64_t kDayMs = 86400000;

const std::vector<Temperature>& readings() {
  static const std::vector<Temperature> made = [] {
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    vantaline::registerHistoryClasses();
    // An empty database of the app's layout: the graph's view model asks it for the latest
    // reading.
    const auto folder = platform::files::makeTemporaryDirectory("temperature-history-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 't'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    std::vector<Temperature> list;
    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t today = now - now % kDayMs;
    int index = 0;
    for (int day = 2250; day >= 1; --day)
      for (int hour : {1, 7, 13, 19}) {
        Temperature r;
        r.setStartDate(today - day * kDayMs + hour * 3600000);
        r.setTimeZone("32400");
        r.setMeasurementLocalDate(r.startDate() + 32400 * 1000LL);
        r.setTemperatureInCelsius(35.8 + (index % 25) / 10.0);
        r.setLevelKey(-1);
        list.push_back(r);
        ++index;
      }
    return list;
  }();
  return made;
}

// A view model of the period as a fetch leaves it: the first page loaded.
std::shared_ptr<HistoryTemperatureViewModel> fetched(ReadingFetchType period) {
  const auto& all = readings();  // sets the database up before the model reads it
  auto model = HistoryTemperatureViewModel::create();
  model->fetchType = period;
  model->readings = all;
  model->startPaging();
  model->historyTempReadings = model->readings;
  HistoryTemperatureViewModel::sortNewestFirst(model->historyTempReadings);
  model->latestReading = model->tempReadingsList.front();
  return model;
}

std::shared_ptr<HistoryTemperatureCompressedGraphView> graphOf(
    const std::shared_ptr<HistoryTemperatureViewModel>& model) {
  auto graph = HistoryTemperatureCompressedGraphView::create(platform::ui::Rect(0, 0, 375, 224));
  graph->historyTemperatureViewModel = model;
  graph->layoutSubviews();
  return graph;
}

void drawChart(HistoryTemperatureCompressedGraphView& graph) {
  static auto bitmap = platform::graphics::BitmapContext::create({375, 200});
  graph.chartView->draw(**bitmap, graph.chartView->bounds());
}

void BM_OpenToFirstFrame(benchmark::State& state) {
  const auto period = static_cast<ReadingFetchType>(state.range(0));
  for (auto _ : state) {
    auto graph = graphOf(fetched(period));
    graph->reloadKeepingPosition(false);
    graph->chartView->moveViewToX(
        static_cast<double>(graph->historyTemperatureViewModel->dataSourceArray.size()));
    graph->updateVisibleWindow(true);
    graph->refreshGraph();
    drawChart(*graph);
  }
}
BENCHMARK(BM_OpenToFirstFrame)
    ->Name("TemperatureHistoryBench/BM_OpenToFirstFrame")
    ->ArgName("period")
    ->Arg(static_cast<int>(ReadingFetchType::all))
    ->Arg(static_cast<int>(ReadingFetchType::weekly))
    ->Unit(benchmark::kMillisecond);

void BM_DragStepWithYRange(benchmark::State& state) {
  auto graph = graphOf(fetched(ReadingFetchType::weekly));
  graph->reloadKeepingPosition(false);
  const double end =
      static_cast<double>(graph->historyTemperatureViewModel->dataSourceArray.size());
  double x = end;
  for (auto _ : state) {
    x = x <= 8 ? end : x - 1;
    graph->chartView->moveViewToX(x);
    graph->handleChartScrolled();
    benchmark::DoNotOptimize(graph->visibleTemperatureRange());
    drawChart(*graph);
  }
}
BENCHMARK(BM_DragStepWithYRange)
    ->Name("TemperatureHistoryBench/BM_DragStepWithYRange")
    ->Unit(benchmark::kMillisecond);

void BM_PageAtTheLeftEnd(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto graph = graphOf(fetched(ReadingFetchType::weekly));
    graph->reloadKeepingPosition(false);
    graph->chartView->moveViewToX(0);
    state.ResumeTiming();
    graph->historyTemperatureViewModel->loadNextPage();
    graph->reloadKeepingPosition(std::function<void()>());
    drawChart(*graph);
  }
}
BENCHMARK(BM_PageAtTheLeftEnd)
    ->Name("TemperatureHistoryBench/BM_PageAtTheLeftEnd")
    ->Unit(benchmark::kMillisecond);

void BM_UnitToggle(benchmark::State& state) {
  auto graph = graphOf(fetched(ReadingFetchType::weekly));
  graph->reloadKeepingPosition(false);
  for (auto _ : state) {
    auto& model = *graph->historyTemperatureViewModel;
    model.temperatureUnitInCelsius = !model.temperatureUnitInCelsius;
    const double x = graph->chartView->lowestVisibleX();
    graph->refreshGraph();
    graph->chartView->notifyDataSetChanged();
    graph->chartView->moveViewToX(x);
    drawChart(*graph);
  }
}
BENCHMARK(BM_UnitToggle)
    ->Name("TemperatureHistoryBench/BM_UnitToggle")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace temperature_history_bench
