// The rewards history at its sizes after years in the programme, in ms per step: reading a daily
// "/rewards-history" answer of five years (1,826 days, eight categories each, every category
// ordered by the bundled table), a monthly one of five years (60 months with their bonus weeks),
// and the earnings list's first frame over the five years of days (the rows in sight configured
// and laid out).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "rewards/HistoryRewardsEarnings.h"
#include "rewards/HistoryRewardsEarningsView.h"
#include "shell/CompositionRoot.h"

namespace rewards_history_bench {

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr int64_t kDayMs = 86'400'000;
// Midnight UTC is 01:00 in Berlin in winter, so this is 1 January in both zones.
constexpr int64_t kFirstDay = 1'546'300'800'000;  // 2019-01-01 00:00 UTC

// Registration, sandbox and time zone are process-wide, so they are set once, on the first call,
// whichever benchmark runs first. The static's initialiser makes later calls return at once.
void prepare() {
  static const bool made = [] {
    vantaline::registerApplicationClassesAndRecords();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("rewards-history-bench"));
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    return true;
  }();
  (void)made;
}

Dictionary categories() {
  Dictionary map;
  const char* names[] = {"bloodPressure", "weight", "ekg",         "steps",
                         "sleep",         "oxygen", "temperature", "medication"};
  // Points run from 5 to 12 and the measurement count cycles through 1, 2 and 3. With 3 required,
  // only ekg (i = 2) and oxygen (i = 5) reach their count, so the rows mix complete and incomplete
  // categories.
  for (int i = 0; i < 8; ++i)
    map.set(names[i], Value(Dictionary{{"pointsEarned", 5 + i},
                                       {"maxPoints", 20},
                                       {"measurementCount", 1 + i % 3},
                                       {"measurementRequiredCount", 3}}));
  return map;
}

// A single finished category, 250 of 250 points, against a possible 500 overall. Both answers wrap
// it in a one-element array.
Dictionary oneTime() {
  return Dictionary{
      {"oneTimeMaxPoints", 500},
      {"totalPointsEarned", 250},
      {"rewardsMap", Value(Dictionary{{"profile", Value(Dictionary{{"category", "profile"},
                                                                   {"pointsEarned", 250},
                                                                   {"maxPoints", 250},
                                                                   {"sortOrder", 1}})}})}};
}

Dictionary dailyAnswer() {
  Array rows;
  // Built once and used for all rows, so the days differ only in their date.
  const Dictionary map = categories();
  // 1,826 is five years with the leap day of 2020, so the last row is 31 December 2023. The 9
  // hours added to midnight UTC make it 10:00 or 11:00 in Berlin, which keeps a row on its own
  // calendar day in winter and summer.
  for (int day = 0; day < 1826; ++day)
    rows.push_back(Value(Dictionary{{"date", kFirstDay + day * kDayMs + 9 * 3'600'000},
                                    {"timeZone", "3600"},
                                    {"totalPointsEarned", 45},
                                    {"dailyMaxPoints", 60},
                                    {"rewardsMap", Value(map)}}));
  return Dictionary{{"success", true},
                    {"data", Value(Dictionary{{"rewardsOneTime", Value(Array{Value(oneTime())})},
                                              {"rewardsDaily", Value(std::move(rows))}})}};
}

Dictionary monthlyAnswer() {
  Array rows;
  const Dictionary map = categories();
  // A month here is a step of 30 days, not a calendar month: month 1 starts on 31 January 2019,
  // month 2 on 2 March, and month 59 on 6 November 2023.
  for (int month = 0; month < 60; ++month) {
    Array weeks;
    // The weeks start 0, 7, 14 and 21 days after the month's own date, which makes 240 weekly
    // entries over the answer.
    for (int week = 0; week < 4; ++week)
      weeks.push_back(Value(Dictionary{{"date", kFirstDay + (month * 30 + week * 7) * kDayMs},
                                       {"totalPointsEarned", 50}}));
    rows.push_back(Value(Dictionary{{"date", kFirstDay + month * 30 * kDayMs},
                                    {"totalPointsEarned", 900},
                                    {"monthlyMaxPoints", 1800},
                                    {"totalMonthlyBonusEarnedPoints", 30},
                                    {"totalMonthlyBonusMaxPoints", 60},
                                    {"weeklyRewardsData", Value(std::move(weeks))},
                                    {"rewardsMap", Value(map)}}));
  }
  return Dictionary{{"success", true},
                    {"data", Value(Dictionary{{"rewardsOneTime", Value(Array{Value(oneTime())})},
                                              {"rewardsMonthly", Value(std::move(rows))}})}};
}

void BM_ParseFiveYearsOfDays(benchmark::State& state) {
  prepare();
  // The answer is built before the loop, so making the test data is not part of the time.
  const Dictionary answer = dailyAnswer();
  for (auto _ : state) {
    // A new model per pass keeps rows from an earlier parse out of the result. Its construction is
    // inside the timed part.
    auto model = std::make_shared<vantaline::HistoryRewardsEarningsViewModel>();
    model->parseEarnings(answer, false, nullptr);
    benchmark::DoNotOptimize(model->dailyHistoryDataSource.size());
  }
}
BENCHMARK(BM_ParseFiveYearsOfDays)
    ->Name("RewardsHistoryBench/BM_ParseFiveYearsOfDays")
    ->Unit(benchmark::kMillisecond);

void BM_ParseFiveYearsOfMonths(benchmark::State& state) {
  prepare();
  const Dictionary answer = monthlyAnswer();
  for (auto _ : state) {
    auto model = std::make_shared<vantaline::HistoryRewardsEarningsViewModel>();
    // The flag goes with the answer's shape: true is passed for the monthly answer and the monthly
    // source is read afterwards, while the daily benchmark passes false and reads the daily one.
    model->parseEarnings(answer, true, nullptr);
    benchmark::DoNotOptimize(model->monthlyHistoryDataSource.size());
  }
}
BENCHMARK(BM_ParseFiveYearsOfMonths)
    ->Name("RewardsHistoryBench/BM_ParseFiveYearsOfMonths")
    ->Unit(benchmark::kMillisecond);

void BM_ListFirstFrameOverFiveYearsOfDays(benchmark::State& state) {
  prepare();
  auto view =
      std::make_shared<vantaline::HistoryRewardsEarningsView>(platform::ui::Rect(0, 0, 375, 420));
  // Parsing and the first layout happen once before the loop, so the time covers only the table's
  // reload and layout. The frame of 375 by 420 limits how many rows are in sight, and a taller one
  // would raise the cost per pass.
  view->viewModel->parseEarnings(dailyAnswer(), false, nullptr);
  view->layoutIfNeeded();
  for (auto _ : state) {
    // Reload and layout are timed together, since the measured frame needs both: the new data and
    // the cells placed for it.
    view->rewardsEarningsTableView->reloadData();
    view->rewardsEarningsTableView->layoutIfNeeded();
    benchmark::DoNotOptimize(view->rewardsEarningsTableView->visibleCells().size());
  }
}
BENCHMARK(BM_ListFirstFrameOverFiveYearsOfDays)
    ->Name("RewardsHistoryBench/BM_ListFirstFrameOverFiveYearsOfDays")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace rewards_history_bench
