// Weight explanation screen's pages with the shipped content files. Measured, in ms per call:
// the measurements page made (the blocks read from "UnderstandWeightMeasurementsReadings", the
// table set up) and laid out (each block's height fitted, the cells in sight filled with their
// band tables); and the measuring-your-weight guide made and refreshed with its five callouts
// drawn once the main queue runs. Resources come from VANTALINE_RESOURCES (else the folder
// beside the executable).
#include <benchmark/benchmark.h>

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/TableView.h"
#include "shell/AppClasses.h"
#include "vitals/weight/MeasurementView.h"
#include "vitals/weight/MeasuringYourWeightView.h"

namespace weight_explanation_bench {

namespace {

void prepare() {
  static const bool made = [] {
    vantaline::registerAppClasses();
    return true;
  }();
  (void)made;
}

void BM_MeasurementsPage(benchmark::State& state) {
  prepare();
  size_t rows = 0;
  for (auto _ : state) {
    auto page = vantaline::MeasurementView::create(platform::ui::Rect(0, 0, 375, 2400));
    page->layoutIfNeeded();
    page->measurementsTableView->layoutIfNeeded();
    rows = page->understandWeightReadings.size();
    benchmark::DoNotOptimize(page->measurementsTableView->visibleCells().size());
  }
  state.counters["blocks"] = static_cast<double>(rows);
}

void BM_MeasuringGuide(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    auto guide = vantaline::MeasuringYourWeightView::create(platform::ui::Rect(0, 0, 375, 900));
    guide->refresh();
    platform::RunLoop::main().runUntilIdle();
    benchmark::DoNotOptimize(guide->lunchShapeLayer->path.elements().size());
  }
}

}  // namespace

BENCHMARK(BM_MeasurementsPage)
    ->Name("WeightExplanationBench/BM_MeasurementsPage")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasuringGuide)
    ->Name("WeightExplanationBench/BM_MeasuringGuide")
    ->Unit(benchmark::kMillisecond);

}  // namespace weight_explanation_bench
