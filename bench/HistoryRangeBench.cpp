// The date-range bar's list work: building the week list (5 years back to 2 months ahead) and the
// month list (361 months), extending each towards the past (5 years of weeks, 20 years of
// months), and laying out a strip of 361 month cells measured in their font (milliseconds per
// run; each should stay within a 16 ms frame).
#include <benchmark/benchmark.h>

#include "history/CustomHistoryDateSelectionView.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"

namespace history_range_bench {

namespace {

// Times how the date selection view builds, extends and lays out its lists of weeks and months.
// Each benchmark first fixes the default time zone and then creates its own view, so the calendar
// work does not depend on the machine's zone. The build benchmarks call the builder again on the
// same view, while the extending ones rebuild the list with the timer paused before each load. The
// layout benchmark switches the view to months and then works on its collection view alone.
void inBerlin() {
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
}

void BM_BuildWeekList(benchmark::State& state) {
  inBerlin();
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  // Computed once before the loop, so the calendar step of five years back is not part of the
  // measured time.
  auto from = platform::Calendar::current()
                  .dateByAdding(platform::Calendar::Component::year, -5, platform::Date::now())
                  .value();
  for (auto _ : state) {
    bar->buildWeeklyDateList(from);
    benchmark::DoNotOptimize(bar->weeklyDateList.data());
  }
}
BENCHMARK(BM_BuildWeekList)
    ->Name("HistoryRangeBench/BM_BuildWeekList")
    ->Unit(benchmark::kMillisecond);

void BM_BuildMonthList(benchmark::State& state) {
  inBerlin();
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  for (auto _ : state) {
    bar->buildMonthlyDateList();
    benchmark::DoNotOptimize(bar->monthsYearList.data());
  }
}
BENCHMARK(BM_BuildMonthList)
    ->Name("HistoryRangeBench/BM_BuildMonthList")
    ->Unit(benchmark::kMillisecond);

void BM_LoadMoreWeeks(benchmark::State& state) {
  inBerlin();
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  auto from = platform::Calendar::current()
                  .dateByAdding(platform::Calendar::Component::year, -5, platform::Date::now())
                  .value();
  for (auto _ : state) {
    // Loading extends the list in place, so each pass needs a freshly built one; without the
    // rebuild the list would carry over from pass to pass. The pause keeps that rebuild out of the
    // result.
    state.PauseTiming();
    bar->buildWeeklyDateList(from);
    state.ResumeTiming();
    bar->loadMoreWeeks();
    benchmark::DoNotOptimize(bar->weeklyDateList.data());
  }
}
BENCHMARK(BM_LoadMoreWeeks)
    ->Name("HistoryRangeBench/BM_LoadMoreWeeks")
    ->Unit(benchmark::kMillisecond);

void BM_LoadMoreMonths(benchmark::State& state) {
  inBerlin();
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  for (auto _ : state) {
    // The months need the same untimed rebuild, or a pass would start from the list the previous
    // one had already extended.
    state.PauseTiming();
    bar->buildMonthlyDateList();
    state.ResumeTiming();
    bar->loadMoreMonths();
    benchmark::DoNotOptimize(bar->monthsYearList.data());
  }
}
BENCHMARK(BM_LoadMoreMonths)
    ->Name("HistoryRangeBench/BM_LoadMoreMonths")
    ->Unit(benchmark::kMillisecond);

void BM_MonthStripLayout(benchmark::State& state) {
  inBerlin();
  auto bar = vantaline::CustomHistoryDateSelectionView::create();
  // Puts the view into its monthly mode before the strip is measured.
  bar->selectMonthly();
  auto strip = bar->calendarCollectionView;
  for (auto _ : state) {
    // Invalidating before prepare() discards the earlier layout, so that each pass has to compute
    // the cells again.
    strip->collectionViewLayout()->invalidateLayout();
    strip->collectionViewLayout()->prepare();
    benchmark::DoNotOptimize(strip->collectionViewLayout()->collectionViewContentSize());
  }
  // Reported beside the time so that a change in the number of cells can be told from a change in
  // speed.
  state.counters["cells"] = static_cast<double>(strip->numberOfItemsInSection(0));
}
BENCHMARK(BM_MonthStripLayout)
    ->Name("HistoryRangeBench/BM_MonthStripLayout")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace history_range_bench
