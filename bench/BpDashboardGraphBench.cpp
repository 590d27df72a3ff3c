// The dashboard's blood-pressure graph over a day of n readings (5, 30 and 300, Berlin time), in
// ms per step: reloadChart() in blood-pressure mode (data sets, highlights, both axes, grid lines,
// the averages asked for and their answers applied) and in pulse mode, and one frame of the chart
// with every value bubble. The averages come from an empty app database, so the figures are the
// graph's own cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/DataManager.h"
#include "history/HistoryClasses.h"
#include "platform/db/Configuration.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/BitmapContext.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppRecords.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"

namespace bp_dashboard_graph_bench {

namespace {

using vantaline::BloodPressure;
using vantaline::BloodPressureGraphView;
using vantaline::GraphType;

void prepareApp() {
  static const bool prepared = [] {
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    vantaline::registerHistoryClasses();
    const auto folder = platform::files::makeTemporaryDirectory("bp-dashboard-graph-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'd'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    return true;
  }();
  (void)prepared;
}

std::vector<BloodPressure> day(int64_t count) {
  const int64_t start = 1'700'438'400'000;  // 2023-11-20 00:00 UTC
  std::vector<BloodPressure> list;
  for (int64_t i = 0; i < count; ++i) {
    BloodPressure r;
    r.setStartDate(start + i * (86'400'000 / count));
    r.setTimeZone("3600");
    r.updateMeasurementLocalDate();
    r.setSystolic(110 + i % 40);
    r.setDiastolic(70 + i % 20);
    r.setPulse(60 + i % 30);
    list.push_back(r);
  }
  return list;
}

std::shared_ptr<BloodPressureGraphView> graphOf(int64_t readings, GraphType type) {
  prepareApp();
  auto graph = BloodPressureGraphView::create(platform::ui::Rect(0, 0, 375, 228));
  auto model = std::make_shared<vantaline::BloodPressureDashboardViewModel>();
  model->readings = day(readings);
  graph->bloodPressureViewModel = model;
  graph->graphViewType = type;
  graph->layoutSubviews();
  graph->reloadChart();
  platform::RunLoop::main().runUntilIdle();
  return graph;
}

void BM_ReloadChart(benchmark::State& state) {
  auto graph = graphOf(state.range(0), static_cast<GraphType>(state.range(1)));
  for (auto _ : state) {
    graph->reloadChart();
    platform::RunLoop::main().runUntilIdle();
  }
}
BENCHMARK(BM_ReloadChart)
    ->Name("BpDashboardGraphBench/BM_ReloadChart")
    ->ArgNames({"readings", "pulse"})
    ->ArgsProduct({{5, 30, 300}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  auto graph = graphOf(state.range(0), GraphType::bloodPressure);
  auto bitmap = platform::graphics::BitmapContext::create({375, 200});
  for (auto _ : state)
    graph->chartView->draw(**bitmap, graph->chartView->bounds());
}
BENCHMARK(BM_Frame)
    ->Name("BpDashboardGraphBench/BM_Frame")
    ->ArgName("readings")
    ->Args({5})
    ->Args({30})
    ->Args({300})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bp_dashboard_graph_bench
