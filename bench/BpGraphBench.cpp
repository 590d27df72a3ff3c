// The compressed blood-pressure history graph over 9,000 readings (five a day for 1,800 days,
// Berlin time), handed to its view model as one loaded period, for the `all` (hours) and weekly
// periods, in ms per step: reloadChart() (data source, paging until the window is filled, entries,
// data sets, both axes with the grid and the average), one drag step (a move by one position with
// the visible range, the average label and the grid drawn again), and one frame of the chart.
// The x-axis formatter keeps its formatters and calendars between labels.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/DataManager.h"
#include "history/HistoryClasses.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/BitmapContext.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"

namespace bp_graph_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::HistoryBloodPressureCompressedGraphView;
using vantaline::HistoryBloodPressureCompressedViewModel;
using vantaline::ReadingFetchType;

constexpr int64_t kDayMs = 86'400'000;

const std::vector<BloodPressure>& readings() {
  static const std::vector<BloodPressure> made = [] {
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    vantaline::registerHistoryClasses();
    // An empty database of the app's layout: the graph asks it for the goals.
    const auto folder = platform::files::makeTemporaryDirectory("bp-graph-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    const int64_t today = now - now % kDayMs;
    std::vector<BloodPressure> list;
    int index = 0;
    for (int day = 1800; day >= 1; --day)
      for (int hour : {2, 9, 13, 18, 22}) {
        BloodPressure r;
        r.setStartDate(today - day * kDayMs + hour * 3'600'000);
        r.setTimeZone("3600");
        r.updateMeasurementLocalDate();
        r.setSystolic(110 + index % 40);
        r.setDiastolic(70 + index % 20);
        r.setPulse(60 + index % 30);
        list.push_back(r);
        ++index;
      }
    return list;
  }();
  return made;
}

// A view model of the period as a fetch leaves it: the first page loaded.
std::shared_ptr<HistoryBloodPressureCompressedViewModel> fetched(ReadingFetchType period) {
  auto model = HistoryBloodPressureCompressedViewModel::create();
  model->fetchType = period;
  model->readings = readings();
  model->resetPaging();
  model->prepareHistoryReadings();
  return model;
}

std::shared_ptr<HistoryBloodPressureCompressedGraphView> graphOf(ReadingFetchType period) {
  readings();  // the classes and the database first
  auto graph = HistoryBloodPressureCompressedGraphView::create(platform::ui::Rect(0, 0, 375, 260));
  graph->historyBloodPressureViewModel = fetched(period);
  graph->layoutSubviews();
  graph->reloadChart();
  graph->chartView->moveViewToX(
      static_cast<double>(graph->historyBloodPressureViewModel->dataSourceArray.size()));
  return graph;
}

void drawChart(HistoryBloodPressureCompressedGraphView& graph) {
  static auto bitmap = platform::graphics::BitmapContext::create({375, 222});
  graph.chartView->draw(**bitmap, graph.chartView->bounds());
}

void BM_ReloadChart(benchmark::State& state) {
  const auto period = static_cast<ReadingFetchType>(state.range(0));
  auto graph = graphOf(period);
  for (auto _ : state)
    graph->reloadChart();
  state.counters["keys"] =
      static_cast<double>(graph->historyBloodPressureViewModel->dataSourceArray.size());
  state.counters["loaded"] =
      static_cast<double>(graph->historyBloodPressureViewModel->readings.size());
}
BENCHMARK(BM_ReloadChart)
    ->Name("BpGraphBench/BM_ReloadChart")
    ->ArgName("period")
    ->Args({5})
    ->Args({2})
    ->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
  const auto period = static_cast<ReadingFetchType>(state.range(0));
  auto graph = graphOf(period);
  const double end =
      static_cast<double>(graph->historyBloodPressureViewModel->dataSourceArray.size());
  double x = end;
  for (auto _ : state) {
    // Back and forth inside the loaded keys, never at the paging edge.
    x = x <= 40 ? end : x - 1;
    graph->chartView->moveViewToX(x);
    graph->handleChartTranslation();
  }
}
BENCHMARK(BM_DragStep)
    ->Name("BpGraphBench/BM_DragStep")
    ->ArgName("period")
    ->Args({5})
    ->Args({2})
    ->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  const auto period = static_cast<ReadingFetchType>(state.range(0));
  auto graph = graphOf(period);
  for (auto _ : state)
    drawChart(*graph);
}
BENCHMARK(BM_Frame)
    ->Name("BpGraphBench/BM_Frame")
    ->ArgName("period")
    ->Args({5})
    ->Args({2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bp_graph_bench
