// The history parts a graph uses while a finger moves over it: each marker's content refresh and
// draw (the base tooltip into a bitmap, the compressed marker view with its sizing), the period
// label's configure, and a reading-date lookup among 9,000 keys (microseconds per call; a touch
// redraw should stay far within a 16 ms frame).
#include <benchmark/benchmark.h>

#include <any>
#include <unordered_set>

#include "history/GraphToolTips.h"
#include "history/HistoryClasses.h"
#include "platform/charts/LineChartView.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/BitmapContext.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace history_parts_bench {

namespace {

// Times the small pieces of work behind a graph's touch handling, one benchmark per piece.
// Markers, entries, bitmaps and labels are built before each loop, so a pass covers just the
// refresh, draw, configure or lookup call. The refresh benchmarks hand a chart entry to a marker;
// the draw benchmarks first give the marker its content and then draw it repeatedly into one
// bitmap. The compressed marker's entries also carry a data list, whose text comes from the
// two-line helper.
platform::graphics::AttributedString twoLines() {
  platform::graphics::AttributedString text("Jan 08, 2025\n",
                                            {vantaline::fontNamed("Lato-Bold", 12)});
  text.append("128/82", {vantaline::fontNamed("Lato-Bold", 18)});
  return text;
}

// Both base tooltip benchmarks use this marker, so their refresh and draw figures refer to the
// same font and insets.
std::shared_ptr<vantaline::GraphToolTipBase> baseMarker() {
  return std::make_shared<vantaline::GraphToolTipBase>(
      vantaline::colorFromHexString("#0168B5", 1), vantaline::fontNamed("Lato-Regular", 12),
      vantaline::colorFromHexString("#ffffff", 1), platform::ui::EdgeInsets{4, 6, 10, 6});
}

void BM_BaseTooltipRefresh(benchmark::State& state) {
  auto marker = baseMarker();
  auto entry = std::make_shared<platform::charts::ChartEntry>(3, 36.55);
  for (auto _ : state) {
    marker->refreshContent(entry, {});
    benchmark::DoNotOptimize(marker->label);
  }
}
BENCHMARK(BM_BaseTooltipRefresh)
    ->Name("HistoryPartsBench/BM_BaseTooltipRefresh")
    ->Unit(benchmark::kMicrosecond);

void BM_BaseTooltipDraw(benchmark::State& state) {
  auto marker = baseMarker();
  // The label is set by hand because this benchmark never calls refreshContent().
  marker->setLabel("128");
  // Created once, so allocation is not timed and successive draws land on top of each other.
  auto bitmap = platform::graphics::BitmapContext::create({200, 200});
  for (auto _ : state)
    marker->draw(**bitmap, {100, 150});
}
BENCHMARK(BM_BaseTooltipDraw)
    ->Name("HistoryPartsBench/BM_BaseTooltipDraw")
    ->Unit(benchmark::kMicrosecond);

void BM_CompressedMarkerRefresh(benchmark::State& state) {
  vantaline::registerHistoryClasses();
  auto marker = vantaline::CompressedGraphToolTipView::instantiate();
  using List = platform::charts::ChartEntry::DataList;
  // The list holds text, a number and a flag in that order. std::any keeps the exact type, so 3.0
  // is stored as a double; an int 3 would not match a cast to double.
  auto entry = std::make_shared<platform::charts::ChartEntry>(
      3, 128, List{std::any(twoLines()), std::any(3.0), std::any(true)});
  for (auto _ : state) {
    marker->refreshContent(entry, {});
    benchmark::DoNotOptimize(marker->isInitialReadings);
  }
}
BENCHMARK(BM_CompressedMarkerRefresh)
    ->Name("HistoryPartsBench/BM_CompressedMarkerRefresh")
    ->Unit(benchmark::kMicrosecond);

void BM_CompressedMarkerDraw(benchmark::State& state) {
  vantaline::registerHistoryClasses();
  auto marker = vantaline::CompressedGraphToolTipView::instantiate();
  auto chart =
      std::make_shared<platform::charts::LineChartView>(platform::ui::Rect(0, 0, 375, 300));
  // The local shared pointer keeps the chart alive through the loop, however the marker refers to
  // it. The chart has the same 375 by 300 size as the bitmap below.
  marker->setChartView(chart);
  using List = platform::charts::ChartEntry::DataList;
  // The content is filled once before the loop, which leaves the repeated draw as the timed part.
  marker->refreshContent(std::make_shared<platform::charts::ChartEntry>(
                             3, 128, List{std::any(twoLines()), std::any(9.0), std::any(false)}),
                         {});
  auto bitmap = platform::graphics::BitmapContext::create({375, 300});
  for (auto _ : state)
    marker->draw(**bitmap, {180, 200});
}
BENCHMARK(BM_CompressedMarkerDraw)
    ->Name("HistoryPartsBench/BM_CompressedMarkerDraw")
    ->Unit(benchmark::kMicrosecond);

void BM_GraphDateLabelConfigure(benchmark::State& state) {
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  vantaline::GraphDateLabel label;
  const vantaline::ReadingDate start{platform::Date(1736323200), 3600};
  // Six days after the start, so the range covers seven calendar days when both ends are counted,
  // matching the weekly type passed below.
  const vantaline::ReadingDate end{platform::Date(1736323200 + 6 * 86400), 3600};
  for (auto _ : state) {
    label.configure(start, end, vantaline::ReadingFetchType::weekly);
    benchmark::DoNotOptimize(label.text());
  }
}
BENCHMARK(BM_GraphDateLabelConfigure)
    ->Name("HistoryPartsBench/BM_GraphDateLabelConfigure")
    ->Unit(benchmark::kMicrosecond);

void BM_ReadingDateLookup(benchmark::State& state) {
  std::unordered_set<vantaline::ReadingDate> keys;
  for (int i = 0; i < 9000; ++i)
    keys.insert({platform::Date(1700000000.0 + i * 3600.0), 3600 * (i % 5)});
  // Equals the key inserted for i = 4500, whose offset is 3600 * (4500 % 5) = 0, so the lookup
  // measures a hit.
  const vantaline::ReadingDate probe{platform::Date(1700000000.0 + 4500 * 3600.0), 0};
  for (auto _ : state)
    benchmark::DoNotOptimize(keys.count(probe));
}
BENCHMARK(BM_ReadingDateLookup)
    ->Name("HistoryPartsBench/BM_ReadingDateLookup")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace history_parts_bench
