// The blood-oxygen history screen's graph and list over 9,000 readings (four a day for 2,250
// days, Tokyo time), in ms per step: opening the graph to its first frame (positions, entries,
// axes and one drawing of the chart) for the day and week views, one drag step (a move by one
// position and the window's dates), a page added at the left end with the rebuild that keeps the
// readings in view, a switch between oxygen and pulse, and 100 list rows configured.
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
#include "vitals/oxygen/HistoryBloodOxygenCompressedGraphView.h"
#include "vitals/oxygen/OxygenReadingCells.h"

namespace oxygen_history_screen_bench {

namespace {

using vantaline::BloodOxygen;
using vantaline::HistoryBloodOxygenCompressedGraphView;
using vantaline::HistoryBloodOxygenViewModel;
using vantaline::OxygenGraphType;
using vantaline::ReadingFetchType;

constexpr int64_t kDayMs = 86400000;

// Besides the list, the first call sets up the surroundings of the screen: time zone, registered
// classes, sandbox and default database configuration. The graphs and the cell are created after
// fetched() has come through here, and a new benchmark should keep that order.
const std::vector<BloodOxygen>& readings() {
  static const std::vector<BloodOxygen> made = [] {
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    vantaline::registerHistoryClasses();
    // An empty database of the app's layout: the graph asks it for the latest reading.
    const auto folder = platform::files::makeTemporaryDirectory("oxygen-screen-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "readings.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    std::vector<BloodOxygen> list;
    const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
    // Midnight in UTC, not in Tokyo: the reading at hour 19 is at 04:00 on the next Tokyo date.
    const int64_t today = now - now % kDayMs;
    int index = 0;
    // Oldest first, as the view model is given them. The readings stay in memory and are not added
    // to the database.
    for (int day = 2250; day >= 1; --day)
      for (int hour : {1, 7, 13, 19}) {
        BloodOxygen r;
        r.setStartDate(today - day * kDayMs + hour * 3600000);
        r.setTimeZone("32400");
        r.updateMeasurementLocalDate();
        r.setOxygenLevel(88 + index % 12);
        r.setPulse(60 + index % 30);
        list.push_back(r);
        ++index;
      }
    return list;
  }();
  return made;
}

// A view model of the period as a fetch leaves it: the first page loaded.
std::shared_ptr<HistoryBloodOxygenViewModel> fetched(ReadingFetchType period) {
  auto model = HistoryBloodOxygenViewModel::create();
  model->fetchType = period;
  model->readings = readings();
  model->resetPaging();
  // front() needs a non-empty list, so the first page must be in place before this line. The
  // benchmarks start from this single page, not from all 9,000 readings.
  model->latestReading = model->boReadingsList.front();
  return model;
}

// The graph is put in no window here, so layout is requested by hand, once the model is attached.
// drawChart later relies on the chart's bounds.
std::shared_ptr<HistoryBloodOxygenCompressedGraphView> graphOf(
    const std::shared_ptr<HistoryBloodOxygenViewModel>& model) {
  auto graph = HistoryBloodOxygenCompressedGraphView::create(platform::ui::Rect(0, 0, 375, 260));
  graph->historyBloodOxygenViewModel = model;
  graph->layoutSubviews();
  return graph;
}

void drawChart(HistoryBloodOxygenCompressedGraphView& graph) {
  // One bitmap serves all benchmarks, so only the first drawing in the process pays for creating
  // it. It is not cleared here between frames.
  static auto bitmap = platform::graphics::BitmapContext::create({375, 236});
  graph.chartView->draw(**bitmap, graph.chartView->bounds());
}

// Creating the model and the graph is timed as well, since opening the screen includes both. The
// reload has to come before the move, because the target x is the number of positions it produced;
// that is the right end, with the newest readings.
void BM_OpenToFirstFrame(benchmark::State& state) {
  const auto period = static_cast<ReadingFetchType>(state.range(0));
  for (auto _ : state) {
    auto graph = graphOf(fetched(period));
    graph->reloadKeepingPosition(false);
    graph->chartView->moveViewToX(
        static_cast<double>(graph->historyBloodOxygenViewModel->dataSourceArray.size()));
    graph->updateVisibleRange(true);
    drawChart(*graph);
  }
}
BENCHMARK(BM_OpenToFirstFrame)
    ->Name("OxygenHistoryScreenBench/BM_OpenToFirstFrame")
    ->ArgName("period")
    ->Arg(static_cast<int>(ReadingFetchType::all))
    ->Arg(static_cast<int>(ReadingFetchType::weekly))
    ->Unit(benchmark::kMillisecond);

// The graph is prepared once and then dragged on, so an iteration holds only the move, the
// translation handler and one drawing.
void BM_DragStep(benchmark::State& state) {
  auto graph = graphOf(fetched(ReadingFetchType::weekly));
  graph->reloadKeepingPosition(false);
  const double end =
      static_cast<double>(graph->historyBloodOxygenViewModel->dataSourceArray.size());
  double x = end;
  for (auto _ : state) {
    // Walks left one position at a time and starts over at the right end. With end = 20 the steps
    // are 19, 18 and so on down to 8, then 20 again. With 8 positions or fewer x would stay at
    // end.
    x = x <= 8 ? end : x - 1;
    graph->chartView->moveViewToX(x);
    // No gesture takes place here, so the handler is called directly after the move.
    graph->handleChartTranslated();
    drawChart(*graph);
  }
}
BENCHMARK(BM_DragStep)->Name("OxygenHistoryScreenBench/BM_DragStep")->Unit(benchmark::kMillisecond);

// Loading a page changes the model, so each iteration needs a fresh graph with just the first
// page; reusing one would measure ever longer lists. Building it and moving to the left end happen
// while the timer is paused.
void BM_PageAtTheLeftEnd(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto graph = graphOf(fetched(ReadingFetchType::weekly));
    graph->reloadKeepingPosition(false);
    graph->chartView->moveViewToX(0);
    state.ResumeTiming();
    auto& model = *graph->historyBloodOxygenViewModel;
    model.loadNextPage();
    graph->reloadAndHideLoading();
    drawChart(*graph);
  }
}
BENCHMARK(BM_PageAtTheLeftEnd)
    ->Name("OxygenHistoryScreenBench/BM_PageAtTheLeftEnd")
    ->Unit(benchmark::kMillisecond);

// Each iteration flips the type once, so the directions alternate and the result averages oxygen
// and pulse. The type has to change before reloadChartData, which rebuilds for the current one.
void BM_OxygenPulseSwitch(benchmark::State& state) {
  auto graph = graphOf(fetched(ReadingFetchType::weekly));
  graph->reloadKeepingPosition(false);
  for (auto _ : state) {
    graph->graphViewType = graph->graphViewType == OxygenGraphType::bloodOxygen
                               ? OxygenGraphType::pulse
                               : OxygenGraphType::bloodOxygen;
    graph->reloadChartData();
    drawChart(*graph);
  }
}
BENCHMARK(BM_OxygenPulseSwitch)
    ->Name("OxygenHistoryScreenBench/BM_OxygenPulseSwitch")
    ->Unit(benchmark::kMillisecond);

void BM_HundredListRows(benchmark::State& state) {
  auto model = fetched(ReadingFetchType::yearly);
  // Only the first page is listed, and it must hold at least 100 readings because the rows below
  // run from 0 to 99.
  model->historyBOReadings = model->boReadingsList;
  // A single cell is refilled for each row, much as a table reuses its cells, so creating cells is
  // not part of the time.
  auto cell = std::make_shared<vantaline::HistoryBloodOxygenTableViewCell>();
  cell->historyBloodOxygenViewModel = model;
  for (auto _ : state)
    for (size_t row = 0; row < 100; ++row) {
      // The reading is set before configure, which fills the cell from it. An iteration covers 100
      // rows: 5 ms in the output would be 0.05 ms a row.
      cell->bloodOxygenReading = model->historyBOReadings[row];
      cell->configure();
      cell->layoutSubviews();
    }
}
BENCHMARK(BM_HundredListRows)
    ->Name("OxygenHistoryScreenBench/BM_HundredListRows")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace oxygen_history_screen_bench
