// The historic-insight header's date work: building the week list (5 years back to 2 weeks ahead)
// and the month list (361 months), putting 5 more years of weeks or 20 more years of months in
// front of them, and a header that switches from the day strip (1100 cells) to the weeks and the
// months and back, each strip laid out and centred on its selection (milliseconds per run; a
// switch should stay within a 16 ms frame).
#include <benchmark/benchmark.h>

#include "insights/HistoricInsighHeaderViewModel.h"
#include "insights/HistoricInsightTableHeaderView.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"

namespace historic_insight_header_bench {

namespace {

using Frequency = vantaline::HistoricInsightsFrequency;

vantaline::HistoricInsighHeaderViewModel model() {
  platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
  vantaline::HistoricInsighHeaderViewModel made;
  made.regionName = "EU";
  return made;
}

platform::Date fiveYearsAgo() {
  return platform::Calendar::current()
      .dateByAdding(platform::Calendar::Component::year, -5, platform::Date::now())
      .value();
}

void BM_BuildWeekList(benchmark::State& state) {
  auto header = model();
  for (auto _ : state) {
    header.createWeeklyDateList(fiveYearsAgo());
    benchmark::DoNotOptimize(header.weeklyDateList.data());
  }
}
BENCHMARK(BM_BuildWeekList)
    ->Name("HistoricInsightHeaderBench/BM_BuildWeekList")
    ->Unit(benchmark::kMillisecond);

void BM_BuildMonthList(benchmark::State& state) {
  auto header = model();
  for (auto _ : state) {
    header.createMonthlyDateList();
    benchmark::DoNotOptimize(header.monthsYearList.data());
  }
}
BENCHMARK(BM_BuildMonthList)
    ->Name("HistoricInsightHeaderBench/BM_BuildMonthList")
    ->Unit(benchmark::kMillisecond);

void BM_LoadPreviousWeeks(benchmark::State& state) {
  auto header = model();
  for (auto _ : state) {
    state.PauseTiming();
    header.createWeeklyDateList(fiveYearsAgo());
    state.ResumeTiming();
    header.loadPreviousWeeks();
    benchmark::DoNotOptimize(header.weeklyDateList.data());
  }
}
BENCHMARK(BM_LoadPreviousWeeks)
    ->Name("HistoricInsightHeaderBench/BM_LoadPreviousWeeks")
    ->Unit(benchmark::kMillisecond);

void BM_LoadPreviousMonths(benchmark::State& state) {
  auto header = model();
  for (auto _ : state) {
    state.PauseTiming();
    header.createMonthlyDateList();
    state.ResumeTiming();
    header.loadPreviousMonths();
    benchmark::DoNotOptimize(header.monthsYearList.data());
  }
}
BENCHMARK(BM_LoadPreviousMonths)
    ->Name("HistoricInsightHeaderBench/BM_LoadPreviousMonths")
    ->Unit(benchmark::kMillisecond);

void BM_SwitchFrequencies(benchmark::State& state) {
  model();
  auto header = vantaline::HistoricInsightTableHeaderView::create();
  header->viewModel.regionName = "EU";
  header->setupView();
  header->isInsightAvailable = true;
  header->setupCalendarAppearance();
  for (auto _ : state) {
    for (auto frequency : {Frequency::daily, Frequency::weekly, Frequency::monthly})
      header->setSelectedFrequency(frequency);
    benchmark::DoNotOptimize(header->collectionView->visibleCells().size());
  }
}
BENCHMARK(BM_SwitchFrequencies)
    ->Name("HistoricInsightHeaderBench/BM_SwitchFrequencies")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace historic_insight_header_bench
